#include <gtest/gtest.h>

#include <cmath>

#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using Scrivio::InkMatch::testing::MakeGlyph;
using Scrivio::InkMatch::testing::MakeStroke;

TEST(DTWNode, PredecessorChoiceAndTies)
{
    struct Case
    {
        const char* name;
        float pi, pj, pij;
        DTWPrev step;
        float cost;
    };
    const Case cases[] = {
        {"all equal: PrevJ", 1, 1, 1, DTWPrev::PrevJ, 1},
        {"PI below PJ = PIJ: PrevI", 1, 2, 2, DTWPrev::PrevI, 1},
        {"diagonal strictly cheapest", 3, 2, 1, DTWPrev::PrevIJ, 1},
        {"diagonal tying the best single step loses", 2, 1, 1, DTWPrev::PrevJ, 1},
        {"PJ cheapest", 3, 1, 2, DTWPrev::PrevJ, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DTWNode node(c.pi, c.pj, c.pij);
        EXPECT_EQ(node.prevNode, c.step);
        EXPECT_FLOAT_EQ(node.cost, c.cost);
    }
    const DTWNode sum = DTWNode(1.5f, DTWPrev::PrevI) + 2.0f;
    EXPECT_FLOAT_EQ(static_cast<float>(sum), 3.5f);
    EXPECT_EQ(sum.prevNode, DTWPrev::PrevI);
}

TEST(SqrDistanceDTWMatchingMethod, NamesOfBothMethods)
{
    EXPECT_EQ(SqrDistanceDTWMatchingMethod(0.09f).Name(), "DTW SqrDistance");
    EXPECT_EQ(SqrDTWMatchingMemoryCostMethod(0.5f, 0.09f).Name(), "SqrDistance DTW Matching - SqrMemory Cost");
}

TEST(SqrDistanceDTWMatchingMethod, TwoPointSourceAgainstFivePointTarget)
{
    SqrDistanceDTWMatchingMethod method(0.09f);
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}})});
    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    const auto& pairing = m->StrokeMatches().at(0);
    EXPECT_EQ(pairing.aIndices, (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(pairing.bIndices, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(pairing.cost, 0.375f);
    EXPECT_FLOAT_EQ(pairing.weight, 5.0f);
}

TEST(SqrDistanceDTWMatchingMethod, IdenticalStrokeFollowsTheDiagonal)
{
    SqrDistanceDTWMatchingMethod method(0.09f);
    GlyphPtr g = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {1, 1}, {2, 2}})});
    GlyphMatchPtr m = method.Match(g, g);
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->Cost(), 0.0f);
    EXPECT_EQ(m->StrokeMatches()[0].aIndices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m->StrokeMatches()[0].bIndices, (std::vector<int>{0, 1, 2, 3}));
}

TEST(SqrDistanceDTWMatchingMethod, SymmetricStrokeTieSelectsTheReversedTable)
{
    SqrDistanceDTWMatchingMethod method(0.09f);
    GlyphPtr g = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {0, 0}})});
    GlyphMatchPtr m = method.Match(g, g);
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->Cost(), 0.0f);
    EXPECT_EQ(m->StrokeMatches()[0].aIndices, (std::vector<int>{2, 1, 0}));
}

TEST(SqrDistanceDTWMatchingMethod, OppositeDirectionUsesFallingSourceIndices)
{
    SqrDistanceDTWMatchingMethod method(0.09f);
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}})});
    GlyphPtr src = MakeGlyph({MakeStroke({{1, 1}, {1, 0.5f}, {1, 0}, {0.5f, 0}, {0, 0}})});
    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->Cost(), 0.0f);
    EXPECT_EQ(m->StrokeMatches()[0].aIndices, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(m->StrokeMatches()[0].bIndices, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SqrDTWMatchingMemoryCostMethod, RepricesTheSquaredDistancePath)
{
    // Same path as the plain method; alpha = 0 prices each step as the mean of the two squared
    // distances and adds the mean of the end pairs' squared distances.
    SqrDTWMatchingMemoryCostMethod method(0.0f, 0.09f);
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}})});
    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    const auto& pairing = m->StrokeMatches().at(0);
    EXPECT_EQ(pairing.aIndices, (std::vector<int>{0, 0, 1, 1, 1}));
    // Pair distances along the path: 0, 0.0625, 0.25, 0.0625, 0.
    const float steps = 0.5f * (0 + 0.0625f) + 0.5f * (0.0625f + 0.25f) + 0.5f * (0.25f + 0.0625f) + 0.5f * (0.0625f + 0);
    EXPECT_NEAR(pairing.cost, 0.0f + steps, 1e-6f);
    EXPECT_FLOAT_EQ(pairing.weight, 5.0f);

    // alpha = 1 and a pure shift: only the end pairs' term remains.
    SqrDTWMatchingMemoryCostMethod shift(1.0f, 0.09f);
    GlyphPtr up = MakeGlyph({MakeStroke({{0, 0.2f}, {1, 0.2f}, {2, 0.2f}})});
    GlyphPtr flat = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {2, 0}})});
    GlyphMatchPtr s = shift.Match(up, flat);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->StrokeMatches()[0].cost, 0.04f, 1e-6f);
}
