// The stroke-to-stroke methods pass over templates that provably cannot win; the choice must be
// exactly the one of matching every template in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "recognition/core/SqrMemoryMatchingMethod.h"
#include "tests/recognition/core/PruningTestSupport.h"

using namespace Scrivio::InkMatch;
using namespace Scrivio::InkMatch::testing;

namespace
{
struct MethodCase
{
    std::string name;
    std::function<std::unique_ptr<StrokeToStrokeMatchingMethod>()> make;
};

std::vector<MethodCase> Methods()
{
    std::vector<MethodCase> cases = {
        {"DTW", [] { return std::make_unique<Counting<SqrDistanceDTWMatchingMethod>>(0.09f); }},
        {"SqrDistance", [] { return std::make_unique<Counting<SqrDistanceMatchingMethod>>(0.09f); }},
        {"SqrMemory 0.5", [] { return std::make_unique<Counting<SqrMemoryMatchingMethod>>(0.5f, 0.09f); }},
        {"SqrMemory 1", [] { return std::make_unique<Counting<SqrMemoryMatchingMethod>>(1.0f, 0.09f); }},
    };
    // Alphas with a strong bound, a weak one, none at all (1, not a number) and a negative one.
    for (float alpha : {0.0f, 0.5f, 0.9f, 0.999f, 1.0f, -0.5f, 1.5f, std::nanf("")})
    {
        cases.push_back({"DTW memory " + std::to_string(alpha), [alpha] {
                             return std::make_unique<Counting<SqrDTWMatchingMemoryCostMethod>>(alpha, 0.09f);
                         }});
    }
    return cases;
}

long MatchCount(StrokeToStrokeMatchingMethod& method)
{
    if (auto* m = dynamic_cast<Counting<SqrDistanceDTWMatchingMethod>*>(&method))
        return m->matches;
    if (auto* m = dynamic_cast<Counting<SqrDTWMatchingMemoryCostMethod>*>(&method))
        return m->matches;
    if (auto* m = dynamic_cast<Counting<SqrDistanceMatchingMethod>*>(&method))
        return m->matches;
    if (auto* m = dynamic_cast<Counting<SqrMemoryMatchingMethod>*>(&method))
        return m->matches;
    return 0;
}

/// Random ink in the normalised frame: smooth walks, coarse-grid strokes full of equal costs,
/// and now and then a stroke too short to pair, a point that is not a number or infinite, or
/// a scale at which squares overflow or underflow.
class InkMaker : public RandomInk
{
public:
    /// Strokes of up to `longest` points (except the few of 0 or 1 point and the many short ones).
    explicit InkMaker(unsigned seed, int longest = 25) : RandomInk(seed), longestStroke(longest) {}

    StrokePtr RandomStroke() override
    {
        const int kind = Pick(100);
        // A few of 0 or 1 point; many short ones, whose path lengths and costs the bounds
        // nearly reach (there a bound that is slightly too high shows).
        const int points = kind < 3 ? Pick(2) : (kind < 50 ? 2 + Pick(3) : 2 + Pick(longestStroke - 1));
        std::vector<Vec2> p;
        if (kind < 30)
        {
            AddGridPoints(p, points);
        }
        else
        {
            Vec2 at{Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f)};
            float heading = Uniform(0.0f, 6.283f);
            for (int k = 0; k < points; ++k)
            {
                p.push_back(at);
                heading += Uniform(-0.6f, 0.6f);
                at += Vec2{std::cos(heading), std::sin(heading)} * 0.05f;
            }
        }
        Spoil(p, 200, 4);
        return MakeStroke(p);
    }

    /// Variant draws about half the strokes the other way round: then the reversed walk is the
    /// close one and the direct walk far off.
    void ReverseSome() { reverseOneIn = 2; }

private:
    int longestStroke = 25;
};

/// The search by number gives MultiMatch's choice, and each number's least cost exactly where
/// it is below the best cost times (1 + margin), at least that elsewhere; below a ceiling the
/// same, or nothing when the best is not below it. Slots get numbers 0 to 9 at random, a few
/// none.
void ExpectSameNumberCosts(StrokeToStrokeMatchingMethod& method, InkMaker& ink, const GlyphPtr& src,
                           const GlyphArrayPtr& array, int expectedIndex, const GlyphMatchPtr& expected)
{
    constexpr float kMargin = 0.12f;
    StrokeToStrokeMatchingMethod::NumberCosts numbers;
    numbers.margin = kMargin;
    std::array<float, 10> least;
    least.fill(std::numeric_limits<float>::infinity());
    for (const GlyphPtr& target : *array)
    {
        const int number = ink.Pick(11) - 1;
        numbers.numberOfSlot.push_back(number);
        const GlyphMatchPtr m = target && number >= 0 ? method.Match(src, target) : nullptr;
        if (m && m->Cost() < least[static_cast<std::size_t>(number)])
            least[static_cast<std::size_t>(number)] = m->Cost();
    }
    const float kInfinity = std::numeric_limits<float>::infinity();
    // No ceiling, one just above the best cost, and one at it (nothing below).
    std::vector<float> ceilings{kInfinity};
    if (expected && std::isfinite(expected->Cost()))
        ceilings.insert(ceilings.end(), {std::nextafter(expected->Cost(), kInfinity), expected->Cost()});
    for (const float ceiling : ceilings)
    {
        SCOPED_TRACE("ceiling " + std::to_string(ceiling));
        GlyphMatchPtr best;
        const int index = method.MultiMatchByNumber(src, array, ceiling, numbers, best);
        const bool below = expected && expected->Cost() < ceiling;
        EXPECT_EQ(index, below ? expectedIndex : -1);
        ExpectSameMatch(best, below ? expected : nullptr);
        if (!below)
            continue;
        const float wanted = expected->Cost() * (1.0f + kMargin);
        for (std::size_t d = 0; d < least.size(); ++d)
        {
            if (least[d] < wanted)
                EXPECT_EQ(Bits(numbers.least[d]), Bits(least[d])) << "number " << d;
            else
                EXPECT_FALSE(numbers.least[d] < wanted) << "number " << d << ": " << numbers.least[d];
        }
    }
}

/// Runs the trials of random sources and template arrays; every choice and match must be that
/// of matching every template. Returns how many templates were passed over.
long ExpectSameChoices(StrokeToStrokeMatchingMethod& method, InkMaker& ink, int trials, int mostTemplates = 30)
{
    long passedOver = 0;
    for (int trial = 0; trial < trials; ++trial)
    {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int strokes = trial % 25 == 24 ? 5 : 1 + ink.Pick(3); // 5: more than are bounded
        GlyphArray targets;
        const int count = 1 + ink.Pick(mostTemplates);
        // Every third trial a family: all templates are variants of one glyph, so costs lie
        // close together and a bound that is slightly too high would pass over the winner.
        const GlyphPtr family = trial % 3 == 0 ? ink.RandomGlyph(strokes) : nullptr;
        for (int t = 0; t < count; ++t)
        {
            if (family)
            {
                targets.push_back(ink.Variant(*family, 0.005f * static_cast<float>(1 + ink.Pick(8))));
                continue;
            }
            const int roll = ink.Pick(100);
            if (roll < 5)
                targets.push_back(nullptr); // empty slot
            else if (roll < 15 && !targets.empty() && targets.back())
                targets.push_back(targets.back()); // the same template twice
            else if (roll < 25 && !targets.empty() && targets.back())
                targets.push_back(ink.Variant(*targets.back(), 0.0f)); // an equal copy
            else if (roll < 35)
                targets.push_back(ink.RandomGlyph(1 + ink.Pick(3))); // any stroke count
            else
                targets.push_back(ink.RandomGlyph(strokes));
        }
        GlyphPtr src;
        const int sourceKind = ink.Pick(4);
        const GlyphPtr model = targets[static_cast<std::size_t>(ink.Pick(count))];
        if (family)
            src = ink.Variant(*family, 0.02f);
        else if (sourceKind == 0 || !model)
            src = ink.RandomGlyph(strokes);
        else
            src = ink.Variant(*model, sourceKind == 1 ? 0.0f : 0.02f);
        const auto array = std::make_shared<const GlyphArray>(targets);

        GlyphMatchPtr expected;
        const int expectedIndex = MatchEveryTemplate(method, src, targets, expected);
        const long before = MatchCount(method);
        GlyphMatchPtr actual = std::make_shared<GlyphMatch>(src, src, std::vector<GlyphMatch::StrokeMatch>{}, 0.0f, 0.0f);
        const int actualIndex = method.MultiMatch(src, array, actual);
        EXPECT_EQ(actualIndex, expectedIndex);
        ExpectSameMatch(actual, expected);
        const long present = static_cast<long>(std::count_if(targets.begin(), targets.end(),
                                                               [](const GlyphPtr& g) { return g != nullptr; }));
        passedOver += present - (MatchCount(method) - before);

        // Below a ceiling just above the best cost the choice is the same; at the best cost
        // itself nothing is strictly below it.
        if (expected && std::isfinite(expected->Cost()))
        {
            GlyphMatchPtr below;
            const float above = std::nextafter(expected->Cost(), std::numeric_limits<float>::infinity());
            EXPECT_EQ(method.MultiMatchBelow(src, array, above, below), expectedIndex);
            ExpectSameMatch(below, expected);
            EXPECT_EQ(method.MultiMatchBelow(src, array, expected->Cost(), below), -1);
            EXPECT_EQ(below, nullptr);
        }
        ExpectSameNumberCosts(method, ink, src, array, expectedIndex, expected);
    }
    return passedOver;
}
} // namespace

TEST(MultiMatchPruning, SameChoiceAndMatchAsMatchingEveryTemplate)
{
    constexpr int kTrials = 300;
    for (const MethodCase& c : Methods())
    {
        SCOPED_TRACE(c.name);
        InkMaker ink(2026u);
        std::unique_ptr<StrokeToStrokeMatchingMethod> method = c.make();
        const long passedOver = ExpectSameChoices(*method, ink, kTrials);
        // Unless templates really are passed over, this test proves nothing. (With alpha not a
        // number every cost is NaN and nothing ever becomes the best.)
        if (c.name.find("nan") == std::string::npos)
        {
            EXPECT_GT(passedOver, 0) << "no template was passed over";
        }
    }
}

TEST(MultiMatchPruning, SameChoiceAmongManyTemplatesVisitedPartlyUnordered)
{
    // Only the closest guesses are visited in order: with a hundred templates or more, most
    // are passed over on their floors in slot order, and a winner among them must still win.
    constexpr int kTrials = 60;
    for (const MethodCase& c : Methods())
    {
        SCOPED_TRACE(c.name);
        InkMaker ink(77u);
        std::unique_ptr<StrokeToStrokeMatchingMethod> method = c.make();
        ExpectSameChoices(*method, ink, kTrials, 160);
    }
}

TEST(MultiMatchPruning, SameChoiceWithStrokesAsLongAsWrittenDigits)
{
    // A drawn digit's strokes have 20 to 80 points: walks long enough to be given up part way
    // once their bounds already pass a template over. Some strokes are drawn the other way
    // round, so that a far-off walk of a pair must not pass over a template whose other walk
    // is close.
    constexpr int kTrials = 200;
    for (const MethodCase& c : Methods())
    {
        if (c.name != "SqrDistance" && c.name != "SqrMemory 0.5")
            continue;
        SCOPED_TRACE(c.name);
        InkMaker ink(1223u, 80);
        ink.ReverseSome();
        std::unique_ptr<StrokeToStrokeMatchingMethod> method = c.make();
        EXPECT_GT(ExpectSameChoices(*method, ink, kTrials), 0) << "no template was passed over";
    }
}

TEST(MultiMatchPruning, AFarWalkDoesNotPassOverATemplateWhoseOtherWalkIsClose)
{
    // The source is an arc. Slot 0 has the arc's end points but a bulge in between: it is
    // visited first (its end points guess it as close as the exact copy, and its slot is lower)
    // and sets a modest best cost. Slot 1 is an exact copy: its walk as drawn costs 0, the
    // reversed one starts and ends far off. The reversed walk's bound passes the copy over, the
    // direct one must not.
    constexpr int kPoints = 40;
    std::vector<Vec2> arc, bulge;
    for (int k = 0; k < kPoints; ++k)
    {
        const float a = 3.14159f * static_cast<float>(k) / (kPoints - 1);
        const float radius = 0.5f + 0.08f * std::sin(a);
        arc.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
        bulge.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    bulge.back() = arc.back(); // the same end points exactly, whatever sin(pi) rounds to
    const GlyphPtr src = MakeGlyph({MakeStroke(arc)});
    const auto targets = std::make_shared<const GlyphArray>(GlyphArray{MakeGlyph({MakeStroke(bulge)}), MakeGlyph({MakeStroke(arc)})});
    for (const MethodCase& c : Methods())
    {
        if (c.name != "SqrDistance" && c.name != "SqrMemory 0.5")
            continue;
        SCOPED_TRACE(c.name);
        std::unique_ptr<StrokeToStrokeMatchingMethod> method = c.make();
        GlyphMatchPtr best;
        EXPECT_EQ(method->MultiMatch(src, targets, best), 1);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->Cost(), 0.0f);
    }
}

TEST(MultiMatchPruning, AbsentSourceOrArrayGivesNoMatch)
{
    Counting<SqrDistanceDTWMatchingMethod> method(0.09f);
    const GlyphPtr g = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {1, 1}})});
    const auto array = std::make_shared<const GlyphArray>(GlyphArray{g, g});
    GlyphMatchPtr best = std::make_shared<GlyphMatch>(g, g, std::vector<GlyphMatch::StrokeMatch>{}, 0.0f, 0.0f);
    EXPECT_EQ(method.MultiMatch(nullptr, array, best), -1);
    EXPECT_EQ(best, nullptr);
    best = std::make_shared<GlyphMatch>(g, g, std::vector<GlyphMatch::StrokeMatch>{}, 0.0f, 0.0f);
    EXPECT_EQ(method.MultiMatch(g, nullptr, best), -1);
    EXPECT_EQ(best, nullptr);
    // Two equal templates: the first wins, and the second is not matched at all.
    method.matches = 0;
    EXPECT_EQ(method.MultiMatch(g, array, best), 0);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Cost(), 0.0f);
    EXPECT_EQ(method.matches, 1);
}
