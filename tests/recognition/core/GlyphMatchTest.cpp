/*
 * Checks the result objects of a match: pairings of points between two strokes, and the glyph
 * match that gathers them with a cost and a threshold. A pairing validates its index lists on
 * construction, and interpolation later walks those lists to blend each source point with its
 * target point. The remaining tests cover how the blended strokes are written into storage the
 * caller already has, and when new storage is made.
 */
#include <gtest/gtest.h>

#include "recognition/core/ArgumentError.h"
#include "recognition/core/GlyphMatch.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using Scrivio::InkMatch::testing::MakeGlyph;
using Scrivio::InkMatch::testing::MakeStroke;
using StrokeMatch = GlyphMatch::StrokeMatch;

TEST(StrokeMatch, ConstructorRefusesIndicesThatDoNotFit)
{
    const StrokePtr a = MakeStroke({{0, 0}, {1, 0}});
    const StrokePtr b = MakeStroke({{0, 1}, {1, 1}, {2, 1}});
    struct Case
    {
        const char* name;
        StrokePtr a;
        std::vector<int> aIndices;
        std::vector<int> bIndices;
        const char* message;
    };
    // Stroke a has the valid indices 0 and 1, stroke b 0 to 2. A null stroke counts as having no
    // points, so even index 0 is out of bounds.
    const Case cases[] = {
        {"lengths differ", a, {0, 1}, {0}, "StrokeMatch: Indices arrays lengths do not match."},
        {"a index past the end", a, {0, 2}, {0, 1}, "StrokeMatch: Indices in arrays are out of bounds."},
        {"b index past the end", a, {0, 1}, {0, 3}, "StrokeMatch: Indices in arrays are out of bounds."},
        {"negative index", a, {-1, 1}, {0, 1}, "StrokeMatch: Indices in arrays are out of bounds."},
        {"absent stroke has no points", nullptr, {0}, {0}, "StrokeMatch: Indices in arrays are out of bounds."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            StrokeMatch(1.0f, 2.0f, c.a, b, c.aIndices, c.bIndices);
            // Reached only if the constructor accepted the bad indices.
            ADD_FAILURE() << "no error raised";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Repeated indices are allowed, and Length counts the pairs, not the points of either stroke.
    const StrokeMatch ok(1.0f, 2.0f, a, b, {0, 1, 1}, {0, 1, 2});
    EXPECT_EQ(ok.Length(), 3);
    EXPECT_FLOAT_EQ(ok.cost, 1.0f);
    EXPECT_FLOAT_EQ(ok.weight, 2.0f);
}

TEST(StrokeMatch, InterpolationClampsItsParameter)
{
    const StrokeMatch m(0, 2, MakeStroke({{0, 0}, {1, 0}}), MakeStroke({{0, 2}, {3, 2}}), {0, 1}, {0, 1});
    // The parameter is held within 0 to 1, so -0.5 gives the source point itself and 1.5 the
    // target point.
    EXPECT_EQ(m(1, -0.5f), Vec2(1, 0));
    EXPECT_EQ(m(1, 1.5f), Vec2(3, 2));
    EXPECT_EQ(m(0, 0.5f), Vec2(0, 1));
    const StrokePtr mid = m.Lerp(0.5f);
    ASSERT_EQ(mid->Length(), 2);
    // Halfway between (1, 0) and (3, 2).
    EXPECT_EQ((*mid)[1], Vec2(2, 1));
}

TEST(GlyphMatch, ValidityIsCostAtMostThreshold)
{
    GlyphPtr g = MakeGlyph({});
    EXPECT_TRUE(GlyphMatch(g, g, {}, 0.09f, 0.09f).Valid());
    EXPECT_FALSE(GlyphMatch(g, g, {}, 0.0901f, 0.09f).Valid());
    // A NaN cost is invalid, because comparing it with the threshold is false.
    EXPECT_FALSE(GlyphMatch(g, g, {}, std::nanf(""), 0.09f).Valid());
    const GlyphMatch m(g, g, {}, 0.5f, 0.7f);
    EXPECT_FLOAT_EQ(m.Cost(), 0.5f);
    EXPECT_FLOAT_EQ(m.Threshold(), 0.7f);
}

TEST(GlyphMatch, SetLerpStrokesReusesAnArrayOfTheRightLength)
{
    const StrokeMatch pairing(0, 2, MakeStroke({{0, 0}, {1, 0}}), MakeStroke({{0, 2}, {1, 2}}), {0, 1}, {0, 1});
    // The glyphs may be null here; interpolation needs only the pairings.
    const GlyphMatch match(nullptr, nullptr, {pairing}, 0, 1);

    // The array fits the single pairing and its stroke has the right number of points, so array,
    // stroke and point buffer all survive and only the 9s are overwritten.
    auto fitting = std::make_shared<StrokeArray>(StrokeArray{MakeStroke({{9, 9}, {9, 9}})});
    const auto* arrayBefore = fitting.get();
    const StrokePtr strokeBefore = (*fitting)[0];
    const Vec2* pointsBefore = strokeBefore->points.data();
    match.SetLerpStrokes(0.5f, fitting);
    EXPECT_EQ(fitting.get(), arrayBefore);
    EXPECT_EQ((*fitting)[0], strokeBefore);
    EXPECT_EQ((*fitting)[0]->points.data(), pointsBefore); // same length: the point array is reused
    EXPECT_EQ((*(*fitting)[0])[1], Vec2(1, 1));

    std::shared_ptr<StrokeArray> absent;
    // The pointer is taken by reference, so a null one is replaced with a new array; at 1.0 it
    // holds the target's points.
    match.SetLerpStrokes(1.0f, absent);
    ASSERT_TRUE(absent);
    ASSERT_EQ(absent->size(), 1u);
    EXPECT_EQ((*(*absent)[0])[0], Vec2(0, 2));

    // Two strokes against one pairing: the caller's pointer is moved to a new array of the right
    // length.
    auto wrongLength = std::make_shared<StrokeArray>(StrokeArray{MakeStroke({}), MakeStroke({})});
    const auto* wrongBefore = wrongLength.get();
    match.SetLerpStrokes(0.0f, wrongLength);
    EXPECT_NE(wrongLength.get(), wrongBefore);
    EXPECT_EQ(wrongLength->size(), 1u);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Still covered although deprecated, which is why the warning is silenced around the call.
    const StrokeArray fresh = match.GetLerpStrokes(0.5f);
#pragma GCC diagnostic pop
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ((*fresh[0])[0], Vec2(0, 1));
}

TEST(Stroke, SetToMatchLerpResizesOnlyWhenTheLengthDiffers)
{
    const StrokeMatch pairing(0, 3, MakeStroke({{0, 0}, {2, 0}}), MakeStroke({{0, 4}, {1, 4}, {2, 4}}), {0, 1, 1},
                              {0, 1, 2});
    // Starts with one point and has to grow to the three pairs.
    Stroke s({{5, 5}});
    s.SetToMatchLerp(pairing, 0.25f);
    ASSERT_EQ(s.Length(), 3);
    EXPECT_EQ(s[0], Vec2(0, 1));
    // Pair 1 joins (2, 0) and (1, 4); a quarter of the way is (2 - 0.25, 0 + 1).
    EXPECT_EQ(s[1], Vec2(1.75f, 1));
    EXPECT_EQ(s[2], Vec2(2, 1));
}
