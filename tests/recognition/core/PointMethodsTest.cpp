#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <typeinfo>

#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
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

namespace
{
struct PlainWalk
{
    float cost = 0.0f;
    std::vector<int> a, b;
};

/// Prices the step from pair (i, j) to pair (ni, nj).
using StepPrice = std::function<float(int i, int j, int ni, int nj)>;

// The greedy walk written out plainly, always to its end: the diagonal when it is no worse
// than the better single step, the target step on a tie between the single steps.
PlainWalk Walk(int n, int m, bool reversed, float startCost, const StepPrice& price)
{
    const int di = reversed ? -1 : 1;
    const int iEnd = reversed ? 0 : n - 1;
    int i = reversed ? n - 1 : 0;
    int j = 0;
    PlainWalk walk;
    walk.cost = startCost;
    walk.a.push_back(i);
    walk.b.push_back(j);
    while (i != iEnd || j != m - 1)
    {
        int ni = i, nj = j;
        if (i == iEnd)
            ++nj;
        else if (j == m - 1)
            ni += di;
        else
        {
            const float D = price(i, j, i + di, j + 1), A = price(i, j, i + di, j), B = price(i, j, i, j + 1);
            const float better = A < B ? A : B;
            if (D <= better)
            {
                ni += di;
                ++nj;
            }
            else if (A < B)
                ni += di;
            else
                ++nj;
        }
        walk.cost += price(i, j, ni, nj);
        i = ni;
        j = nj;
        walk.a.push_back(i);
        walk.b.push_back(j);
    }
    return walk;
}

// Strokes of 2 to 70 points: smooth ones, coarse-grid ones full of equal distances, reversed
// copies (both walks tie), and now and then a point that is not a number or infinite, or a
// scale at which squares overflow.
StrokePtr RandomStroke(std::mt19937& rng, const StrokePtr& other)
{
    auto pick = [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(rng); };
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Vec2> p;
    const int kind = pick(10);
    if (kind == 0 && other)
        p.assign(other->points.rbegin(), other->points.rend());
    else
    {
        const int points = 2 + pick(69);
        Vec2 at{uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f)};
        float heading = uniform(0.0f, 6.283f);
        for (int k = 0; k < points; ++k)
        {
            if (kind < 3)
                p.emplace_back(0.25f * static_cast<float>(pick(5)), 0.25f * static_cast<float>(pick(5)));
            else
                p.push_back(at);
            heading += uniform(-0.6f, 0.6f);
            at += Vec2{std::cos(heading), std::sin(heading)} * 0.03f;
        }
    }
    const int oddity = pick(40);
    if (oddity == 0)
        p[static_cast<std::size_t>(pick(static_cast<int>(p.size())))].x = std::nanf("");
    else if (oddity == 1)
        p[static_cast<std::size_t>(pick(static_cast<int>(p.size())))].y = -std::numeric_limits<float>::infinity();
    else if (oddity == 2)
        for (Vec2& v : p)
            v = v * 1e20f;
    return MakeStroke(p);
}

/// Opens the pairing of one stroke pair, which Match only shows when its cost is a number.
template <typename Method>
class Open : public Method
{
public:
    using Method::Method;
    std::optional<GlyphMatch::StrokeMatch> Pair(const StrokePtr& s, const StrokePtr& t)
    {
        this->srcStroke = s;
        this->tgtStroke = t;
        std::optional<GlyphMatch::StrokeMatch> pairing = this->PairStrokes();
        this->srcStroke = nullptr;
        this->tgtStroke = nullptr;
        return pairing;
    }
};

struct WalkCase
{
    const char* name;
    std::function<std::optional<GlyphMatch::StrokeMatch>(const StrokePtr&, const StrokePtr&)> pair;
    /// The walk's first cost and its step prices for the strokes, as the method defines them.
    std::function<float(const Stroke&, const Stroke&, bool reversed)> start;
    std::function<StepPrice(const Stroke&, const Stroke&)> price;
};
} // namespace

TEST(StrokeToStrokeMatchingMethod, PairingIsTheCheaperOfTheTwoPlainWalks)
{
    // The methods race or interleave the two walks and may stop the dearer one early: the
    // pairing must still be the cheaper complete walk (the reversed one on a tie or when the
    // direct one is not a number), bit for bit.
    auto distance = std::make_shared<Open<SqrDistanceMatchingMethod>>(0.09f);
    auto memory = std::make_shared<Open<SqrMemoryMatchingMethod>>(0.5f, 0.09f);
    const WalkCase cases[] = {
        {"SqrDistance", [distance](const StrokePtr& s, const StrokePtr& t) { return distance->Pair(s, t); },
         [](const Stroke& s, const Stroke& t, bool reversed) {
             return Vec2::SqrDistance(s[reversed ? s.Length() - 1 : 0], t[0]);
         },
         [](const Stroke& s, const Stroke& t) -> StepPrice {
             return [&s, &t](int, int, int ni, int nj) { return Vec2::SqrDistance(s[ni], t[nj]); };
         }},
        {"SqrMemory 0.5", [memory](const StrokePtr& s, const StrokePtr& t) { return memory->Pair(s, t); },
         [](const Stroke& s, const Stroke& t, bool reversed) {
             const int n = s.Length(), m = t.Length();
             const Vec2 first = s[reversed ? n - 1 : 0] - t[0], last = s[reversed ? 0 : n - 1] - t[m - 1];
             return (first.SqrLength() + last.SqrLength()) / 2.0f;
         },
         [memory](const Stroke& s, const Stroke& t) -> StepPrice {
             return [&s, &t, memory](int i, int j, int ni, int nj) {
                 return memory->FeatureDistance(s[i] - t[j], s[ni] - t[nj]);
             };
         }},
    };
    for (const WalkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(424242u);
        for (int trial = 0; trial < 2000; ++trial)
        {
            SCOPED_TRACE("trial " + std::to_string(trial));
            const StrokePtr t = RandomStroke(rng, nullptr);
            const StrokePtr s = RandomStroke(rng, t);
            const StepPrice price = c.price(*s, *t);
            const int n = s->Length(), m = t->Length();
            const PlainWalk direct = Walk(n, m, false, c.start(*s, *t, false), price);
            const PlainWalk reversed = Walk(n, m, true, c.start(*s, *t, true), price);
            const PlainWalk& expected = direct.cost < reversed.cost ? direct : reversed;

            const std::optional<GlyphMatch::StrokeMatch> pairing = c.pair(s, t);
            ASSERT_TRUE(pairing);
            // A NaN's sign and payload depend on the order the compiler gives an operation's
            // operands, so only NaN-ness is compared for those.
            if (std::isnan(expected.cost))
                EXPECT_TRUE(std::isnan(pairing->cost)) << pairing->cost;
            else
                EXPECT_EQ(std::bit_cast<std::uint32_t>(pairing->cost), std::bit_cast<std::uint32_t>(expected.cost));
            EXPECT_EQ(pairing->weight, static_cast<float>(expected.a.size()));
            EXPECT_EQ(pairing->aIndices, expected.a);
            EXPECT_EQ(pairing->bIndices, expected.b);
        }
    }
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
    SqrDistanceMatchingMethod sqr(0.09f);
    SqrMemoryMatchingMethod memory(0.5f, 0.09f);
    SqrDistanceDTWMatchingMethod dtw(0.09f);
    SqrDTWMatchingMemoryCostMethod dtwMemory(0.5f, 0.09f);
    GlyphPtr good = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    GlyphPtr single = MakeGlyph({MakeStroke({{0, 0}})});
    GlyphPtr empty = MakeGlyph({MakeStroke(std::vector<Vec2>{})});
    GlyphPtr absentStroke = MakeGlyph({nullptr});
    for (StrokeToStrokeMatchingMethod* method : std::initializer_list<StrokeToStrokeMatchingMethod*>{&sqr, &memory, &dtw, &dtwMemory})
    {
        SCOPED_TRACE(typeid(*method).name());
        EXPECT_FALSE(method->Match(good, single));
        EXPECT_FALSE(method->Match(single, good));
        EXPECT_FALSE(method->Match(empty, good));
        EXPECT_FALSE(method->Match(good, absentStroke));
        EXPECT_FALSE(method->Match(good, nullptr));
        // The bounded search passes over the short templates the same way.
        GlyphMatchPtr best;
        const auto targets = std::make_shared<const GlyphArray>(GlyphArray{single, empty, good, single});
        EXPECT_EQ(method->MultiMatch(good, targets, best), 2);
        EXPECT_EQ(method->MultiMatch(single, targets, best), -1);
    }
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
