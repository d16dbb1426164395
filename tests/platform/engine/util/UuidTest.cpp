#include "platform/engine/util/Uuid.h"

#include "platform/engine/util/Random.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(Uuid, GeneratedTextHasTheVersion4Form)
{
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    RandomSource source(99);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        std::string text = i % 2 ? Uuid::NewText() : Uuid::Generate(source).ToString();
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::regex_match(text, form));
        EXPECT_TRUE(Uuid::IsVersion4Text(text));
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u) << "ids do not repeat";
}

TEST(Uuid, SeededGenerationIsReproducible)
{
    RandomSource a(5), b(5);
    EXPECT_EQ(Uuid::Generate(a), Uuid::Generate(b));
    EXPECT_NE(Uuid::Generate(a), Uuid::Generate(a));
}

TEST(Uuid, ParseAcceptsOnlyTheGroupedHexForm)
{
    const std::string text = "3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b9c";
    std::optional<Uuid> id = Uuid::Parse(text);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->ToString(), text);
    EXPECT_EQ(id->Version(), 4);
    EXPECT_EQ(id->Bytes()[0], 0x3f);
    EXPECT_EQ(id->Bytes()[15], 0x9c);
    EXPECT_EQ(Uuid::Parse("3F2B6C1E-9A4D-4B7E-8C21-0D5E6F7A8B9C"), id) << "upper case reads the same";
    EXPECT_FALSE(Uuid::IsVersion4Text("3F2B6C1E-9A4D-4B7E-8C21-0D5E6F7A8B9C")) << "the written form is lowercase";
    EXPECT_EQ(Uuid().ToString(), "00000000-0000-0000-0000-000000000000");

    const char* bad[] = {"", "3f2b6c1e9a4d4b7e8c210d5e6f7a8b9c", "3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b9", "3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b9c0",
        "3f2b6c1e-9a4d-4b7e-8c21_0d5e6f7a8b9c", "3f2b6c1g-9a4d-4b7e-8c21-0d5e6f7a8b9c", "{3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b}"};
    for (const char* t : bad)
    {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Uuid::Parse(t).has_value());
        EXPECT_FALSE(Uuid::IsVersion4Text(t));
    }
    EXPECT_FALSE(Uuid::IsVersion4Text("3f2b6c1e-9a4d-1b7e-8c21-0d5e6f7a8b9c")) << "version 1";
    EXPECT_FALSE(Uuid::IsVersion4Text("3f2b6c1e-9a4d-4b7e-cc21-0d5e6f7a8b9c")) << "wrong variant";
}
