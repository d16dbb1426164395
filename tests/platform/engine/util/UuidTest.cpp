/*
 * Checks that generated ids are random version 4 UUIDs in lowercase text, that a seeded source
 * reproduces them, and which texts are accepted. The form is tested by a separate pattern matcher
 * as well as by IsVersion4Text, so the class is not judged by its own check alone.
 */
#include "platform/engine/util/Uuid.h"

#include "platform/engine/util/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The pattern xxxxxxxx-xxxx-4xxx-Vxxx-xxxxxxxxxxxx with lowercase hex x and
// V one of 8, 9, a, b, checked character by character.
bool HasVersion4Form(const std::string& text)
{
    const std::string pattern = "xxxxxxxx-xxxx-4xxx-Vxxx-xxxxxxxxxxxx";
    // Must come first: the loop indexes both strings with the same position.
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        bool ok = false;
        switch (pattern[i])
        {
        case 'x': ok = hex; break;
        case 'V': ok = c == '8' || c == '9' || c == 'a' || c == 'b'; break;
        // Dashes and the version digit 4 stand for themselves in the pattern.
        default: ok = c == pattern[i]; break;
        }
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

TEST(Uuid, GeneratedTextHasTheVersion4Form)
{
    RandomSource source(99);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        // Odd rounds use NewText and even rounds the seeded source; all 200 go into one set, so
        // repeats across the two count as well.
        std::string text = i % 2 ? Uuid::NewText() : Uuid::Generate(source).ToString();
        SCOPED_TRACE(text);
        EXPECT_TRUE(HasVersion4Form(text));
        EXPECT_TRUE(Uuid::IsVersion4Text(text));
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u) << "ids do not repeat";
}

TEST(Uuid, SeededGenerationIsReproducible)
{
    RandomSource a(5), b(5);
    EXPECT_EQ(Uuid::Generate(a), Uuid::Generate(b));
    // Both calls draw from a, so the second continues where the first stopped; their order does
    // not matter here.
    EXPECT_NE(Uuid::Generate(a), Uuid::Generate(a));
}

TEST(Uuid, ParseAcceptsOnlyTheGroupedHexForm)
{
    const std::string text = "3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b9c";
    std::optional<Uuid> id = Uuid::Parse(text);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->ToString(), text);
    // The version is the first digit of the third group, 4b7e.
    EXPECT_EQ(id->Version(), 4);
    EXPECT_EQ(id->Bytes()[0], 0x3f);
    EXPECT_EQ(id->Bytes()[15], 0x9c);
    // Reading is more lenient than the version 4 check: Parse takes either case, the check only
    // lowercase.
    EXPECT_EQ(Uuid::Parse("3F2B6C1E-9A4D-4B7E-8C21-0D5E6F7A8B9C"), id) << "upper case reads the same";
    EXPECT_FALSE(Uuid::IsVersion4Text("3F2B6C1E-9A4D-4B7E-8C21-0D5E6F7A8B9C")) << "the written form is lowercase";
    EXPECT_EQ(Uuid().ToString(), "00000000-0000-0000-0000-000000000000");

    // Missing dashes, one digit too few, one too many, a wrong separator, a g, and braces. The
    // braced text has exactly 36 characters, so a length check alone would let it through.
    const char* bad[] = {"", "3f2b6c1e9a4d4b7e8c210d5e6f7a8b9c", "3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b9", "3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b9c0",
        "3f2b6c1e-9a4d-4b7e-8c21_0d5e6f7a8b9c", "3f2b6c1g-9a4d-4b7e-8c21-0d5e6f7a8b9c", "{3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b}"};
    for (const char* t : bad)
    {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Uuid::Parse(t).has_value());
        EXPECT_FALSE(Uuid::IsVersion4Text(t));
    }
    EXPECT_FALSE(Uuid::IsVersion4Text("3f2b6c1e-9a4d-1b7e-8c21-0d5e6f7a8b9c")) << "version 1";
    // The fourth group must begin with 8, 9, a or b; here it begins with c.
    EXPECT_FALSE(Uuid::IsVersion4Text("3f2b6c1e-9a4d-4b7e-cc21-0d5e6f7a8b9c")) << "wrong variant";
}
