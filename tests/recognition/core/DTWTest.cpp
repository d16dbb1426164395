/*
 * Checks the DTW matching methods from the single node up to whole glyph matches. The match tests
 * go through Match and compare the index pairs, cost and weight of the resulting stroke pairing
 * with values worked out by hand. The table test goes below that level: a subclass sets the two
 * strokes, builds the direct and reversed tables, and each cell is compared with a plain
 * recurrence written out here. Tie-breaking runs through all of it, because two paths of equal
 * cost yield different index pairs and the expected ones depend on which step wins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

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
    // Expected costs are the minimum of the three inputs; the rows differ in which step gets the
    // credit. With 2, 1, 1 the diagonal and PrevJ both cost 1, and the single step wins because
    // the diagonal has to be strictly cheaper.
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
    // Adding a distance raises the cost and leaves the step alone: 1.5 + 2 = 3.5, still PrevI.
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
    // Target 2 at x = 0.5 is 0.25 (squared) from both source points. The path reaches it by the
    // diagonal at 0.0625 + 0.25 = 0.3125. At target 3 staying on source 1 ties with the diagonal
    // at 0.3125, and the tie goes to PrevJ, so source 1 takes targets 2 to 4.
    EXPECT_EQ(pairing.aIndices, (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(pairing.bIndices, (std::vector<int>{0, 1, 2, 3, 4}));
    // The cost is the plain sum along the path, 0 + 0.0625 + 0.25 + 0.0625 + 0, not divided by the
    // weight of 5.
    EXPECT_FLOAT_EQ(pairing.cost, 0.375f);
    EXPECT_FLOAT_EQ(pairing.weight, 5.0f);
}

TEST(SqrDistanceDTWMatchingMethod, IdenticalStrokeFollowsTheDiagonal)
{
    SqrDistanceDTWMatchingMethod method(0.09f);
    // No two points coincide, so only the diagonal pairs cost nothing and the path cannot leave
    // it.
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
    // This stroke reads the same from both ends, so the direct and the reversed table both end at
    // cost 0. The falling indices below pin down that the reversed one is taken on a tie.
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
    // The target is walked forwards while the source runs backwards: row i of the reversed table
    // stands for point n - 1 - i, so with five points row 0 is point 4.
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
    // The leading 0 is the end pairs' term, since both ends coincide. The steps add 0.03125 +
    // 0.15625 + 0.15625 + 0.03125 = 0.375.
    EXPECT_NEAR(pairing.cost, 0.0f + steps, 1e-6f);
    EXPECT_FLOAT_EQ(pairing.weight, 5.0f);

    // alpha = 1 and a pure shift: only the end pairs' term remains.
    SqrDTWMatchingMemoryCostMethod shift(1.0f, 0.09f);
    GlyphPtr up = MakeGlyph({MakeStroke({{0, 0.2f}, {1, 0.2f}, {2, 0.2f}})});
    GlyphPtr flat = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {2, 0}})});
    GlyphMatchPtr s = shift.Match(up, flat);
    ASSERT_TRUE(s);
    // Both end pairs are 0.2 apart, so the mean of their squared distances is 0.04.
    EXPECT_NEAR(s->StrokeMatches()[0].cost, 0.04f, 1e-6f);
}

namespace
{
// Opens the tables of one stroke pair to the test.
class OpenDTW : public SqrDistanceDTWMatchingMethod
{
public:
    OpenDTW() : SqrDistanceDTWMatchingMethod(0.09f) {}
    // The strokes have to be in place before BuildDTW runs. One object serves strokes of changing
    // sizes, so a table left at the previous size would show up in the row and column checks.
    void Build(StrokePtr s, StrokePtr t)
    {
        srcStroke = std::move(s);
        tgtStroke = std::move(t);
        BuildDTW();
    }
    const Matrix<DTWNode>& Direct() const { return directDTW; }
    const Matrix<DTWNode>& Inverse() const { return inverseDTW; }
};

// The recurrence cell by cell in its plain order (target outer, source inner).
Matrix<DTWNode> ReferenceTable(const Stroke& s, const Stroke& t, bool inverse)
{
    // Cell (i, j) holds the cheapest sum of squared distances that pairs the first i + 1 source
    // points with the first j + 1 target points. Both strokes need at least one point, because
    // cell (0, 0) is filled unconditionally.
    const int n = s.Length(), m = t.Length();
    auto d = [&](int i, int j) { return Vec2::SqrDistance(s[inverse ? n - 1 - i : i], t[j]); };
    Matrix<DTWNode> x(n, m);
    x(0, 0) = DTWNode(d(0, 0), DTWPrev::None);
    // The borders have a single possible predecessor, so their step is fixed without a comparison.
    for (int i = 1; i < n; ++i)
        x(i, 0) = DTWNode(x(i - 1, 0).cost + d(i, 0), DTWPrev::PrevI);
    for (int j = 1; j < m; ++j)
        x(0, j) = DTWNode(x(0, j - 1).cost + d(0, j), DTWPrev::PrevJ);
    for (int j = 1; j < m; ++j)
    {
        for (int i = 1; i < n; ++i)
        {
            const float pi = x(i - 1, j).cost, pj = x(i, j - 1).cost, pij = x(i - 1, j - 1).cost;
            DTWPrev step;
            float best;
            // The smaller single step (costPJ on a tie, costPI when the comparison fails), then
            // the diagonal only when strictly cheaper.
            const float single = pj <= pi ? pj : pi;
            if (pij < single)
            {
                step = DTWPrev::PrevIJ;
                best = pij;
            }
            else
            {
                // Repeats the comparison that chose the single cost, so step and cost agree even
                // with NaN: if pj is NaN, both fall to pi.
                step = pj <= pi ? DTWPrev::PrevJ : DTWPrev::PrevI;
                best = single;
            }
            x(i, j) = DTWNode(best + d(i, j), step);
        }
    }
    return x;
}

void ExpectSameTable(const Matrix<DTWNode>& actual, const Matrix<DTWNode>& expected)
{
    // A size mismatch ends this helper before any cell is indexed; the calling test carries on.
    ASSERT_EQ(actual.Rows(), expected.Rows());
    ASSERT_EQ(actual.Cols(), expected.Cols());
    for (int i = 0; i < actual.Rows(); ++i)
    {
        for (int j = 0; j < actual.Cols(); ++j)
        {
            SCOPED_TRACE("cell " + std::to_string(i) + ", " + std::to_string(j));
            const float a = actual(i, j).cost, e = expected(i, j).cost;
            // Costs must match exactly, without a tolerance. NaN never equals itself, so a pair of
            // NaNs is accepted separately.
            EXPECT_TRUE(a == e || (std::isnan(a) && std::isnan(e))) << a << " vs " << e;
            EXPECT_EQ(actual(i, j).prevNode, expected(i, j).prevNode);
        }
    }
}
} // namespace

TEST(SqrDistanceDTWMatchingMethod, TablesEqualThePlainRecurrence)
{
    std::mt19937 rng(11);
    // Size 1 is included so that tables of one row or one column, which are all border, get tested
    // too.
    std::uniform_int_distribution<int> size(1, 9);
    std::uniform_int_distribution<int> coordinate(0, 3); // a coarse grid: many equal costs
    OpenDTW method;
    for (int trial = 0; trial < 400; ++trial)
    {
        auto randomStroke = [&](int points) {
            std::vector<Vec2> p;
            for (int k = 0; k < points; ++k)
                p.emplace_back(static_cast<float>(coordinate(rng)), static_cast<float>(coordinate(rng)));
            // Holds for trials 49, 99 and so on, 8 of the 400, and for both strokes of such a
            // trial. With a single point the index is 1 / 2 = 0, still in range.
            if (trial % 50 == 49)
                p[static_cast<std::size_t>(points / 2)].x = std::nanf(""); // a NaN distance row
            return MakeStroke(p);
        };
        const StrokePtr s = randomStroke(size(rng));
        const StrokePtr t = randomStroke(size(rng));
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(s->Length()) + " x " +
                     std::to_string(t->Length()));
        method.Build(s, t);
        ExpectSameTable(method.Direct(), ReferenceTable(*s, *t, false));
        ExpectSameTable(method.Inverse(), ReferenceTable(*s, *t, true));
    }
}
