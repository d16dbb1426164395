#include <gtest/gtest.h>

#include <cmath>

#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "recognition/core/SqrMemoryMatchingMethod.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using Scrivio::InkMatch::testing::MakeGlyph;
using Scrivio::InkMatch::testing::MakeStroke;

TEST(SqrDistanceMatchingMethod, NamesAndThresholds)
{
    EXPECT_EQ(SqrDistanceMatchingMethod(0.09f).Name(), "SqrDistance");
    EXPECT_EQ(SqrMemoryMatchingMethod(0.5f, 0.09f).Name(), "SqrMemory");
    EXPECT_FLOAT_EQ(StrokeToStrokeMatchingMethod::defaultThreshold, 0.09f);
}

TEST(SqrDistanceMatchingMethod, GreedyWalkTakesTheDiagonalWhenNoWorse)
{
    // Source two points, target five: the walk advances in the target, the diagonal when it is
    // no worse than the better single step.
    SqrDistanceMatchingMethod method(0.09f);
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}})});
    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    const auto& pairing = m->StrokeMatches().at(0);
    // From (0,0): D = d(1,1) = 0.5625, A = d(1,0) = 1, B = d(0,1) = 0.0625: B < A and D > B, so (0,1);
    // from (0,1): D = d(1,2) = 0.25, A = d(1,1) = 0.5625, B = d(0,2) = 0.25: D <= B, diagonal (1,2).
    EXPECT_EQ(pairing.aIndices, (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(pairing.bIndices, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(pairing.cost, 0.0625f + 0.25f + 0.0625f);
    EXPECT_FLOAT_EQ(pairing.weight, 5.0f);
    EXPECT_FLOAT_EQ(m->Cost(), std::sqrt(0.375f / 5.0f));
}

TEST(SqrDistanceMatchingMethod, ReversedStrokeMatchesThroughTheReversedWalk)
{
    SqrDistanceMatchingMethod method(0.09f);
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {0.5f, 0.2f}, {1, 0}, {1, 1}})});
    GlyphPtr src = MakeGlyph({MakeStroke({{1, 1}, {1, 0}, {0.5f, 0.2f}, {0, 0}})});
    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->Cost(), 0.0f);
    EXPECT_EQ(m->StrokeMatches()[0].aIndices, (std::vector<int>{3, 2, 1, 0}));
}

TEST(SqrMemoryMatchingMethod, ShiftedStrokeWithAlphaOneCostsOnlyTheEndPairs)
{
    // With alpha = 1 a step costs |e - e'|^2: a pure shift leaves only the starting term
    // (|shift|^2 + |shift|^2) / 2.
    SqrMemoryMatchingMethod method(1.0f, 0.09f);
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {2, 0}})});
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0.1f}, {1, 0.1f}, {2, 0.1f}})});
    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->StrokeMatches()[0].cost, 0.01f, 1e-7f);
    EXPECT_NEAR(m->Cost(), std::sqrt(0.01f / 3.0f), 1e-6f);

    // With alpha = 0 every step costs the mean of the two squared distances.
    SqrMemoryMatchingMethod trapezoid(0.0f, 0.09f);
    GlyphMatchPtr t = trapezoid.Match(src, tgt);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->StrokeMatches()[0].cost, 0.01f + 2 * 0.01f, 1e-7f);
}

TEST(SqrMemoryMatchingMethod, FeatureDistanceIsTheSymmetricMemoryCost)
{
    const SqrMemoryMatchingMethod method(0.5f, 0.09f);
    const Vec2 x(1, 2), y(-0.5f, 3);
    const float expected = 0.5f * ((x - y * 0.5f).SqrLength() + (y - x * 0.5f).SqrLength());
    EXPECT_NEAR(method.FeatureDistance(x, y), expected, 1e-5f);
}

TEST(StrokeToStrokeMatchingMethod, StrokesShorterThanTwoPointsGiveNoMatch)
{
    SqrDistanceMatchingMethod method(0.09f);
    GlyphPtr good = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    GlyphPtr single = MakeGlyph({MakeStroke({{0, 0}})});
    GlyphPtr absentStroke = MakeGlyph({nullptr});
    EXPECT_FALSE(method.Match(good, single));
    EXPECT_FALSE(method.Match(single, good));
    EXPECT_FALSE(method.Match(good, absentStroke));
    EXPECT_FALSE(method.Match(good, nullptr));
}

TEST(MatchingMethod, MultiMatchPrefersTheLowerSlotOnEqualCostsAndSkipsEmptySlots)
{
    SqrDistanceMatchingMethod method(0.09f);
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    GlyphPtr twin1 = MakeGlyph({MakeStroke({{0, 0.1f}, {1, 0.1f}})});
    GlyphPtr twin2 = MakeGlyph({MakeStroke({{0, -0.1f}, {1, -0.1f}})});
    GlyphPtr two = MakeGlyph({MakeStroke({{0, 0}, {1, 0}}), MakeStroke({{0, 1}, {1, 1}})});
    GlyphMatchPtr best;
    auto targets = std::make_shared<const GlyphArray>(GlyphArray{nullptr, two, twin1, twin2});
    EXPECT_EQ(method.MultiMatch(src, targets, best), 2);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->target, twin1);
    EXPECT_EQ(best->source, src);

    auto others = std::make_shared<const GlyphArray>(GlyphArray{two, nullptr});
    EXPECT_EQ(method.MultiMatch(src, others, best), -1);
    EXPECT_FALSE(best);
    EXPECT_EQ(method.MultiMatch(src, nullptr, best), -1);
}
