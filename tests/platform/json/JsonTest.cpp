/*
 * Covers ParseJson, which gives a tree or a one-line error, and the Json readers, which hand back
 * the caller's default when a member is absent or of another kind. The defaults differ from the
 * stored values, so a test can tell a default from a value that was read or converted.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(ParseJson, ParsesAValidDocument)
{
    Expected<JsonValue> parsed = ParseJson(R"({"name": "exam", "count": 3, "items": [1.5, null]})", "exam.json");
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed.Value()["name"], "exam");
    EXPECT_EQ(parsed.Value()["items"].size(), 2u);
}

TEST(ParseJson, ErrorIsOneLineNamingSourceAndLine)
{
    struct Row
    {
        const char* name;
        const char* text;
        // The start of the expected error, up to the line number at least, so a row also fails
        // when the error points at the wrong line.
        const char* prefix;
    };
    const Row rows[] = {
        {"empty text", "", "glyphs/two.json:1: "},
        {"missing value, found on line 4", "{\n  \"a\": 1,\n  \"b\": \n}", "glyphs/two.json:4: "},
        {"bad literal on line 2", "[1,\ntrue, nope]", "glyphs/two.json:2: "},
        {"unterminated string", "{\"a\": \"open", "glyphs/two.json:1: "},
        {"trailing garbage", "{} x", "glyphs/two.json:1: "},
        {"invalid UTF-8", "\"\xff\"", "glyphs/two.json:1: "},
    };
    std::vector<Row> all(std::begin(rows), std::end(rows));
    // Deep nesting is refused at the line where it passes the bound.
    const std::string deep = "{\"a\": \"[[[[\",\n\"b\":" + std::string(300, '[') + std::string(300, ']') + "}";
    all.push_back({"nested too deep", deep.c_str(), "glyphs/two.json:2: nested deeper than 256"});
    const std::string deeper = std::string(1000000, '[') + std::string(1000000, ']');
    all.push_back({"a million levels", deeper.c_str(), "glyphs/two.json:1: nested deeper than 256"});
    // Exactly at the bound: 256 levels parse, while the rows above go past it.
    const std::string atBound = std::string(256, '[') + std::string(256, ']');
    ASSERT_TRUE(ParseJson(atBound, "ok.json")) << "256 levels are allowed";
    for (const Row& row : all)
    {
        SCOPED_TRACE(row.name);
        Expected<JsonValue> parsed = ParseJson(row.text, "glyphs/two.json");
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.Error().rfind(row.prefix, 0), 0u) << parsed.Error();
        EXPECT_EQ(parsed.Error().find('\n'), std::string::npos) << parsed.Error();
        // "[json.exception" is how the JSON library starts its own messages; that prefix must not
        // reach the caller.
        EXPECT_EQ(parsed.Error().find("[json.exception"), std::string::npos) << parsed.Error();
    }
}

TEST(Json, ReadersGiveTheDefaultOnAWrongKind)
{
    const JsonValue doc = JsonValue::parse(R"({
        "int": 3, "negative": -4, "float": 2.5, "integralFloat": 2.0, "huge": 10000000000,
        "text": "007", "yes": true, "one": 1, "null": null, "list": [1], "object": {"a": 1}
    })");
    // GetInt
    EXPECT_EQ(Json::GetInt(doc, "int", -1), 3);
    EXPECT_EQ(Json::GetInt(doc, "negative", -1), -4);
    // No conversion is made, however harmless it looks: 2.0 is refused although it has no
    // fraction, "007" is not parsed and true does not become 1. 10000000000 is an integer but lies
    // above the int maximum of 2147483647.
    for (const char* key : {"float", "integralFloat", "huge", "text", "yes", "null", "list", "object", "absent"})
    {
        SCOPED_TRACE(std::string("GetInt ") + key);
        EXPECT_EQ(Json::GetInt(doc, key, -1), -1);
    }
    // GetFloat / GetDouble accept any number
    EXPECT_EQ(Json::GetFloat(doc, "float", -1.0f), 2.5f);
    EXPECT_EQ(Json::GetFloat(doc, "int", -1.0f), 3.0f);
    EXPECT_EQ(Json::GetDouble(doc, "huge", -1.0), 1e10);
    for (const char* key : {"text", "yes", "null", "list", "absent"})
    {
        SCOPED_TRACE(std::string("GetFloat ") + key);
        EXPECT_EQ(Json::GetFloat(doc, key, -1.0f), -1.0f);
    }
    // GetBool / GetString take only their own kind
    EXPECT_TRUE(Json::GetBool(doc, "yes", false));
    // The number 1 is not taken for true; the false here is the default.
    EXPECT_FALSE(Json::GetBool(doc, "one", false));
    EXPECT_EQ(Json::GetString(doc, "text", "d"), "007");
    EXPECT_EQ(Json::GetString(doc, "int", "d"), "d");
    EXPECT_EQ(Json::GetString(doc, "null", "d"), "d");
    // A non-object container has no members
    for (const JsonValue& notObject : {JsonValue::array({1}), JsonValue(5), JsonValue(nullptr)})
    {
        SCOPED_TRACE(notObject.dump());
        // Find answers with a null pointer when the container is not an object, so callers can
        // test the result without checking the kind first.
        EXPECT_EQ(Json::Find(notObject, "a"), nullptr);
        EXPECT_EQ(Json::GetInt(notObject, "a", 7), 7);
        EXPECT_EQ(Json::GetString(notObject, "a", "d"), "d");
    }
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(Json::Find(doc, "object"), nullptr);
    EXPECT_EQ(Json::GetInt(*Json::Find(doc, "object"), "a", 0), 1);
}

TEST(Json, IntReaderKeepsTheIntRange)
{
    // The limits themselves are kept, and one step past either gives the default -9. Those steps
    // are computed in 64 bits because int would overflow. The largest unsigned 64-bit value would
    // turn into -1 if it were simply cast, and 7u shows that unsigned storage alone is no reason
    // to refuse.
    const std::pair<JsonValue, int> rows[] = {
        {JsonValue(std::numeric_limits<int>::max()), std::numeric_limits<int>::max()},
        {JsonValue(std::numeric_limits<int>::min()), std::numeric_limits<int>::min()},
        {JsonValue(static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1), -9},
        {JsonValue(static_cast<std::int64_t>(std::numeric_limits<int>::min()) - 1), -9},
        {JsonValue(std::numeric_limits<std::uint64_t>::max()), -9},
        {JsonValue(7u), 7},
    };
    for (const auto& [value, expected] : rows)
    {
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(Json::AsInt(value, -9), expected);
    }
}
