/*
 * Loads drawing settings from JSON files and checks three things: the values read and their
 * transfer to a GlyphDrawCore, the defaults kept for absent keys, and the error text for bad
 * input. The files are written into the fixture's folder, then LoadDrawInputSettings returns an
 * Expected that holds either the settings or a message. A missing glyph set path is not a loading
 * error; it comes out later, from LoadGlyphSetAsset.
 */
#include <gtest/gtest.h>

#include "recognition/assets/DrawInputSettings.h"
#include "tests/recognition/assets/AssetDir.h"

using namespace Scrivio::InkMatch;

namespace
{
class DrawInputSettingsTest : public Scrivio::InkMatch::testing::AssetDir
{
};
} // namespace

TEST_F(DrawInputSettingsTest, ReadsEveryFieldAndAppliesItToAField)
{
    Write("sets/digits.json", R"({"name": "digits", "library": [{"name": "one", "kind": "number",
        "numberRepresentation": 1, "strokes": [[[0, -0.5], [0, 0.5]]]}], "glyphs": ["one"]})");
    // The method is given by name and the generator by number, as the loader takes both forms. The
    // glyph set path is relative to this file's folder, so fields/../sets/digits.json becomes
    // sets/digits.json under the test folder.
    const auto path = Write("fields/answer.json", R"({"glyphSet": "../sets/digits.json",
        "matchingMethod": "SqrDTWMatchingMemoryCostMethod", "generator": 1, "alpha": 0.25, "sf": 2,
        "overrideThreshold": true, "threshold": 0.12, "sampleDistance": 0.04, "normalizedGlyphSize": 0.7,
        "castOnTap": false, "margin": 0.2, "readReversed": true})");
    Expected<DrawInputSettings> loaded = LoadDrawInputSettings(path);
    ASSERT_TRUE(loaded) << loaded.Error();
    const DrawInputSettings& s = loaded.Value();
    EXPECT_EQ(s.matchingMethod, Matching_Method::SqrDTWMatchingMemoryCostMethod);
    EXPECT_EQ(s.generator, Series_Generator::LegendreSobolevSeries);
    EXPECT_EQ(s.GlyphSetPath(), (dir / "sets/digits.json").lexically_normal());

    GlyphDrawCore field;
    // Starting with another method than the file's makes the name check below prove that ApplyTo
    // replaced the built method, not just the setting.
    field.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
    field.Start(); // a built method must be rebuilt with the new values
    s.ApplyTo(field);
    EXPECT_FLOAT_EQ(field.alpha, 0.25f);
    EXPECT_FLOAT_EQ(field.sf, 2.0f);
    EXPECT_FLOAT_EQ(field.margin, 0.2f);
    EXPECT_TRUE(field.readReversed);
    EXPECT_TRUE(field.overrideThreshold);
    EXPECT_FLOAT_EQ(field.sampleDistance, 0.04f);
    EXPECT_FLOAT_EQ(field.normalizedGlyphSize, 0.7f);
    EXPECT_FALSE(field.castOnTap);
    ASSERT_NE(field.CurrentMethod(), nullptr);
    EXPECT_EQ(field.CurrentMethod()->Name(), "SqrDistance DTW Matching - SqrMemory Cost");
    // The file sets overrideThreshold, so its 0.12 has to reach the rebuilt method.
    EXPECT_FLOAT_EQ(field.CurrentMethod()->threshold, 0.12f);

    Expected<std::shared_ptr<GlyphSet>> set = s.LoadGlyphSetAsset();
    ASSERT_TRUE(set) << set.Error();
    EXPECT_EQ(set.Value()->Length(), 1);
}

TEST_F(DrawInputSettingsTest, MissingKeysKeepTheFieldDefaults)
{
    Expected<DrawInputSettings> loaded = LoadDrawInputSettings(Write("empty.json", "{}"));
    ASSERT_TRUE(loaded) << loaded.Error();
    // A fresh core supplies the expected values, so a changed default needs no edit here, but the
    // settings' defaults must change along with the core's.
    const GlyphDrawCore defaults;
    const DrawInputSettings& s = loaded.Value();
    EXPECT_EQ(s.matchingMethod, defaults.matchingMethod);
    EXPECT_EQ(s.generator, defaults.generator);
    EXPECT_EQ(s.alpha, defaults.alpha);
    EXPECT_EQ(s.sf, defaults.sf);
    EXPECT_EQ(s.threshold, defaults.threshold);
    EXPECT_EQ(s.sampleDistance, defaults.sampleDistance);
    EXPECT_EQ(s.normalizedGlyphSize, defaults.normalizedGlyphSize);
    EXPECT_EQ(s.castOnTap, defaults.castOnTap);
    EXPECT_EQ(s.overrideThreshold, defaults.overrideThreshold);
    EXPECT_EQ(s.LoadGlyphSetAsset().Error(), "settings: no \"glyphSet\" is given");
}

TEST_F(DrawInputSettingsTest, BadValuesNameTheKey)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Several rows break a bound: alpha 2 is above 1, margin -0.1 is below 0, and
    // normalizedGlyphSize 0 fails because that bound is exclusive.
    const Case cases[] = {
        {R"({"matchingMethd": 2})", "s.json: unknown key 'matchingMethd'"},
        {R"({"matchingMethod": 7})", "s.json: \"matchingMethod\" must lie between -1 and 6"},
        {R"({"margin": -0.1})", "s.json: \"margin\" must be at least 0"},
        {R"({"readReversed": "yes"})", "s.json: \"readReversed\" is a string, not true or false"},
        {R"({"matchingMethod": "Fast"})", "s.json: \"matchingMethod\" 'Fast' is not one of its names"},
        {R"({"generator": 1.5})", "s.json: \"generator\" is a number, not an integer or a name"},
        {R"({"alpha": 2})", "s.json: \"alpha\" must be at least 0 and at most 1"},
        {R"({"sf": -1})", "s.json: \"sf\" must be at least 0"},
        {R"({"normalizedGlyphSize": 0})", "s.json: \"normalizedGlyphSize\" must be above 0"},
        {R"({"castOnTap": 1})", "s.json: \"castOnTap\" is a number, not true or false"},
        {R"({"threshold": "0.1"})", "s.json: \"threshold\" is a string, not a number"},
        {R"({"glyphSet": "/abs/digits.json"})", "s.json: \"glyphSet\" path '/abs/digits.json' is absolute; paths are relative to the file"},
        {R"([])", "s.json: the file holds an array, not a settings object"},
        {"{\"alpha\": }", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string error = LoadDrawInputSettings(Write("s.json", c.text)).Error();
        // A null expectation marks the syntax error row: rfind with position 0 tests for a prefix,
        // which leaves the parser's own wording open.
        if (c.expected)
            EXPECT_EQ(error, c.expected);
        else
            EXPECT_EQ(error.rfind("s.json: line 1: JSON parse error: ", 0), 0u) << error;
    }
    EXPECT_EQ(LoadDrawInputSettings(dir / "none.json").Error(), "none.json: file not found");
}
