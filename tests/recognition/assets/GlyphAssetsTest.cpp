/*
 * Exercises the JSON loading and saving of glyphs and glyph sets inside the fixture's temporary
 * folder. Loading tests write a small file, load it and check either the resulting objects or the
 * error message; saving tests write a set built in memory and load it back. Sets refer to glyphs
 * by name, so much of the checking concerns how names are resolved: from glyph files, from the
 * inline library, to shared objects, or to an error. A refused save must leave the earlier file
 * loadable.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "recognition/assets/GlyphAssets.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "tests/recognition/assets/AssetDir.h"

using namespace Scrivio::InkMatch;

namespace
{
class GlyphAssets : public Scrivio::InkMatch::testing::AssetDir
{
};

// Two strokes of three and two points; other tests look this glyph up under the name four_open, so
// changing the name breaks their sets and messages.
const char* kFourOpen = R"({"name": "four_open", "kind": "number", "numberRepresentation": 4,
  "strokes": [[[-0.1, 0.5], [-0.4, -0.1], [0.3, -0.1]], [[0.1, 0.2], [0.1, -0.5]]]})";
} // namespace

TEST_F(GlyphAssets, LoadsOneGlyphAndAListOfGlyphs)
{
    Expected<GlyphPtr> one = LoadGlyph(Write("four.json", kFourOpen));
    ASSERT_TRUE(one) << one.Error();
    // The kind decides the class: a number glyph carries its value in the derived type, and the
    // cast gives null for a plain one.
    auto* number = dynamic_cast<GlyphNumberExtension*>(one.Value().get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->numberRepresentation, 4);
    EXPECT_EQ(number->name, "four_open");
    ASSERT_EQ(number->Length(), 2);
    EXPECT_EQ((*(*number)[0])[1], Vec2(-0.4f, -0.1f));

    // The first entry leaves out kind and the second says plain; the first is checked to load as a
    // glyph without a number value.
    Expected<GlyphArray> list = LoadGlyphs(Write(
        "list.json", R"({"glyphs": [{"name": "dash", "strokes": [[[0, 0], [1, 0]]]},
                                    {"name": "dot", "kind": "plain", "strokes": [[]]}]})"));
    ASSERT_TRUE(list) << list.Error();
    ASSERT_EQ(list.Value().size(), 2u);
    EXPECT_EQ(dynamic_cast<GlyphNumberExtension*>(list.Value()[0].get()), nullptr); // a plain glyph
    EXPECT_EQ(list.Value()[1]->name, "dot");
    EXPECT_EQ((*list.Value()[1])[0]->Length(), 0); // an empty stroke is allowed

    // LoadGlyph takes one glyph, so this two-entry list is refused with its count instead of
    // returning the first entry.
    Expected<GlyphPtr> notOne = LoadGlyph(dir / "list.json");
    EXPECT_FALSE(notOne);
    EXPECT_EQ(notOne.Error(), "list.json: the file holds 2 glyphs, expected one");
}

TEST_F(GlyphAssets, SetResolvesGlyphFilesLibraryAndEmptySlots)
{
    Write("glyphs/digits.json", std::string(R"({"glyphs": [)") + kFourOpen + "]}");
    // The glyph file path is resolved from the sets folder, not the working directory. Slots draw
    // on both sources: four_open comes from the file, one from the library, and null leaves a slot
    // empty.
    const auto path = Write("sets/digits.json", R"({"name": "digits", "glyphFiles": ["../glyphs/digits.json"],
        "library": [{"name": "one", "kind": "number", "numberRepresentation": 1, "strokes": [[[0, -0.5], [0, 0.5]]]}],
        "glyphs": ["four_open", null, "one", "four_open"]})");
    Expected<std::shared_ptr<GlyphSet>> set = LoadGlyphSet(path);
    ASSERT_TRUE(set) << set.Error();
    const GlyphSet& s = *set.Value();
    EXPECT_EQ(s.name, "digits");
    ASSERT_EQ(s.Length(), 4);
    EXPECT_EQ(s[0]->name, "four_open");
    EXPECT_EQ(s[1], nullptr);
    EXPECT_EQ(s[2]->name, "one");
    // Compares pointers: two slots with the same name share the object, so a change made through
    // one slot shows in the other.
    EXPECT_EQ(s[3], s[0]); // one glyph object for one name
}

TEST_F(GlyphAssets, MalformedFilesGiveOneLineErrorsNamingTheFile)
{
    // These serve later rows: good.json supplies the first four_open for the duplicate name case,
    // and sub is the folder that is no regular file. The loop replaces x.json for its rows but
    // leaves these two alone.
    Write("good.json", kFourOpen);
    std::filesystem::create_directories(dir / "sub");
    struct Case
    {
        const char* name;
        const char* text;     // written as x.json (nullptr: no file)
        bool isSet;
        const char* expected; // the whole message
    };
    // Positions in messages count differently: glyphs and strokes from 1, slots from 0. So the 3
    // in a glyph file's list is glyph 1, while the 1 in a set's list is slot 0.
    const Case cases[] = {
        {"missing file", nullptr, true, "x.json: file not found"},
        {"empty file", "", false, "x.json: line 1: JSON parse error: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"syntax error on line 3", "{\n  \"name\": \"a\",\n  \"strokes\": [[[0, 0]],]\n}", false, nullptr},
        {"top level array", "[1, 2]", false, "x.json: the file holds an array, not a glyph object or {\"glyphs\": [...]}"},
        {"glyph without name", R"({"strokes": []})", false, "x.json: the glyph has no \"name\" (a non-empty string)"},
        {"unknown glyph key", R"({"name": "a", "stroke": []})", false, "x.json: the glyph has an unknown key 'stroke'"},
        {"unknown kind", R"({"name": "a", "kind": "letter", "strokes": []})", false, "x.json: glyph 'a' has the unknown kind 'letter' (plain or number)"},
        {"number without value", R"({"name": "a", "kind": "number", "strokes": []})", false, "x.json: glyph 'a' is of kind number but has no \"numberRepresentation\""},
        {"number not integer", R"({"name": "a", "kind": "number", "numberRepresentation": 1.5, "strokes": []})", false, "x.json: glyph 'a' has a \"numberRepresentation\" that is not an integer"},
        {"number too large", R"({"name": "a", "kind": "number", "numberRepresentation": 3000000000, "strokes": []})", false, "x.json: glyph 'a' has a \"numberRepresentation\" outside the 32-bit range"},
        {"strokes not array", R"({"name": "a", "strokes": 5})", false, "x.json: glyph 'a' has no \"strokes\" array"},
        {"stroke not array", R"({"name": "a", "strokes": [[[0, 0]], 7]})", false, "x.json: stroke 2 of glyph 'a' is not an array of points"},
        {"point with three values", R"({"name": "a", "strokes": [[[0, 0]], [[0, 0, 1]]]})", false, "x.json: stroke 2 of glyph 'a' has a point that is not [x, y]"},
        {"point with a string", R"({"name": "a", "strokes": [[["0", 0]]]})", false, "x.json: stroke 1 of glyph 'a' has a point that is not [x, y]"},
        {"point too far out", R"({"name": "a", "strokes": [[[1e300, 0]]]})", false, "x.json: stroke 1 of glyph 'a' has a point that is not [x, y]"},
        {"list entry not object", R"({"glyphs": [3]})", false, "x.json: glyph 1 is a number, not an object"},
        {"key beside glyphs", R"({"glyphs": [], "extra": 1})", false, "x.json: unknown key 'extra' beside \"glyphs\""},
        {"set: undefined glyph", R"({"name": "d", "glyphs": ["four_x"]})", true, "x.json: glyph 'four_x' is not defined"},
        {"set: no slots", R"({"name": "d"})", true, "x.json: no \"glyphs\" array of slots"},
        {"set: slot a number", R"({"glyphs": [1]})", true, "x.json: slot 0 is a number, not a glyph name or null"},
        {"set: unknown key", R"({"glyphs": [], "glyph": []})", true, "x.json: unknown key 'glyph'"},
        {"set: absolute glyph file", R"({"glyphFiles": ["/etc/passwd"], "glyphs": []})", true, "x.json: \"glyphFiles\": path '/etc/passwd' is absolute; paths are relative to the file"},
        {"set: NUL in path", "{\"glyphFiles\": [\"good.json\\u0000.txt\"], \"glyphs\": []}", true, "x.json: \"glyphFiles\": path 'good.json...' holds a NUL character"},
        {"set: missing glyph file", R"({"glyphFiles": ["nowhere.json"], "glyphs": []})", true, "nowhere.json: file not found"},
        {"set: glyph file is a folder", R"({"glyphFiles": ["sub/"], "glyphs": []})", true, "sub: not a regular file"},
        {"set: duplicate name", R"({"glyphFiles": ["good.json"], "library": [{"name": "four_open", "strokes": []}], "glyphs": []})", true, "x.json: glyph 'four_open' is defined twice"},
        {"set: library not array", R"({"library": {}, "glyphs": []})", true, "x.json: \"library\" is an object, not an array"},
        {"set: top level string", R"("digits")", true, "x.json: the file holds a string, not a glyph set object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removing the previous row's file keeps a row without text from reading it, wherever that
        // row stands in the table.
        std::filesystem::remove(dir / "x.json");
        if (c.text)
            Write("x.json", c.text);
        const std::string error = c.isSet ? LoadGlyphSet(dir / "x.json").Error() : LoadGlyphs(dir / "x.json").Error();
        if (c.expected)
            EXPECT_EQ(error, c.expected);
        else
            EXPECT_EQ(error.rfind("x.json: line 3: JSON parse error: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(GlyphAssets, DeeplyNestedOrHugeInputIsRefusedWithoutCrashing)
{
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The brackets balance, so the text is well-formed JSON and fails on its shape, not its
    // syntax. A parser that recursed once per level could run out of stack at 200,000 levels.
    const Expected<GlyphArray> nested = LoadGlyphs(Write("deep.json", deep));
    EXPECT_EQ(nested.Error(), "deep.json: the file holds an array, not a glyph object or {\"glyphs\": [...]}");

    const auto big = dir / "big.json";
    {
        std::ofstream out(big, std::ios::binary);
        // Seeking past the end and writing one byte yields a file of kMaxAssetFileBytes + 2 bytes
        // without filling a buffer of that size.
        out.seekp(static_cast<std::streamoff>(kMaxAssetFileBytes) + 1);
        out.put(' ');
    }
    EXPECT_EQ(LoadGlyphs(big).Error().rfind("big.json: file is larger than", 0), 0u);
}

TEST_F(GlyphAssets, SaveAndLoadRoundTripExactly)
{
    // One third and 2e-7 have no exact short decimal form, so they come back equal only if enough
    // digits are written.
    auto four = std::make_shared<GlyphNumberExtension>(
        StrokeArray{std::make_shared<Stroke>(std::vector<Vec2>{{0.1f, -0.3f}, {1.0f / 3.0f, 2e-7f}})}, "four", 4);
    // An empty name and a null stroke: the glyph comes back as glyph_2, which matches its slot
    // index, and still has two strokes.
    auto plain = std::make_shared<Glyph>(StrokeArray{std::make_shared<Stroke>(), nullptr}, "");
    // A different glyph with a name already taken. Since slots refer to names, it has to be saved
    // under another one, four_2, or slot 4 would load as the first four.
    auto clash = std::make_shared<Glyph>(StrokeArray{}, "four");
    GlyphSet set({four, nullptr, plain, four, clash}, "mine");

    // The embedded layout goes first: the check that separate-glyphs.json does not exist would
    // fail if the other layout had already written it.
    for (bool embed : {true, false})
    {
        SCOPED_TRACE(embed ? "embedded" : "separate glyph file");
        const auto path = dir / (embed ? "embedded.json" : "separate.json");
        const Status saved = SaveGlyphSet(path, set, embed);
        ASSERT_TRUE(saved) << saved.Error();
        EXPECT_EQ(std::filesystem::exists(dir / "separate-glyphs.json"), !embed);
        Expected<std::shared_ptr<GlyphSet>> loaded = LoadGlyphSet(path);
        ASSERT_TRUE(loaded) << loaded.Error();
        const GlyphSet& back = *loaded.Value();
        EXPECT_EQ(back.name, "mine");
        ASSERT_EQ(back.Length(), 5);
        EXPECT_EQ(back[1], nullptr);
        EXPECT_EQ(back[0], back[3]);
        auto* number = dynamic_cast<GlyphNumberExtension*>(back[0].get());
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->numberRepresentation, 4);
        EXPECT_EQ((*(*number)[0]).points[1].x, 1.0f / 3.0f); // bit-exact floats
        EXPECT_EQ((*(*number)[0]).points[1].y, 2e-7f);
        EXPECT_EQ(back[2]->name, "glyph_2");
        EXPECT_EQ(back[2]->Length(), 2);
        EXPECT_EQ(back[4]->name, "four_2");
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    }
}

TEST_F(GlyphAssets, FailedSaveReportsAndKeepsTheOldFile)
{
    GlyphSet set({std::make_shared<Glyph>(StrokeArray{}, "a")}, "s");
    const Status noFolder = SaveGlyphSet(dir / "missing" / "s.json", set);
    EXPECT_FALSE(noFolder);
    EXPECT_EQ(noFolder.Error().rfind("s.json: the folder ", 0), 0u) << noFolder.Error();

    const auto path = dir / "keep.json";
    ASSERT_TRUE(SaveGlyphSet(path, set));
    // JSON has no NaN, so the save is refused, and the set written just before must still load.
    auto bad = std::make_shared<Glyph>(
        StrokeArray{std::make_shared<Stroke>(std::vector<Vec2>{{std::nanf(""), 0}})}, "bad");
    const Status refused = SaveGlyphSet(path, GlyphSet({bad}, "s"));
    EXPECT_EQ(refused.Error(), "keep.json: glyph 'bad' has a point that is not a finite number");
    Expected<std::shared_ptr<GlyphSet>> still = LoadGlyphSet(path);
    ASSERT_TRUE(still) << still.Error();
    EXPECT_EQ((*still.Value())[0]->name, "a");
}
