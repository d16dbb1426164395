// The warping methods build a stroke pair's tables only as far as needed: they stop once the
// pair cannot win, leave a table whose bound already decides the choice, and continue earlier
// work on the same points. Every choice and match must still be exactly that of matching every
// template in turn with both tables of every stroke pair built in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <type_traits>

#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "tests/recognition/core/PruningTestSupport.h"

using namespace Scrivio::InkMatch;
using namespace Scrivio::InkMatch::testing;

namespace
{
/// The reference: each stroke pair's two tables built in full, the direct one's path taken when
/// its last cell costs strictly less.
template <typename Method>
class FullTables : public Method
{
public:
    using Method::Method;

protected:
    std::optional<GlyphMatch::StrokeMatch> GetStrokeMatch() override
    {
        const int n = this->srcStroke->Length();
        const int m = this->tgtStroke->Length();
        this->BuildDTW();
        const float directCost = this->directDTW(n - 1, m - 1).cost;
        const float inverseCost = this->inverseDTW(n - 1, m - 1).cost;
        const bool direct = directCost < inverseCost;
        std::vector<int> a, b;
        this->BacktrackPath(direct, a, b);
        float cost = direct ? directCost : inverseCost;
        if constexpr (std::is_same_v<Method, SqrDTWMatchingMemoryCostMethod>)
            cost = this->PricePath(a, b);
        const auto pairs = static_cast<float>(a.size());
        return GlyphMatch::StrokeMatch(cost, pairs, this->srcStroke, this->tgtStroke, std::move(a), std::move(b));
    }
};

struct MethodCase
{
    std::string name;
    std::function<std::unique_ptr<MatchingMethod>()> make;
    std::function<std::unique_ptr<MatchingMethod>()> reference;
    std::function<long(const MatchingMethod&)> matches;
};

template <typename Method, typename... Args>
MethodCase Case(std::string name, Args... args)
{
    return {std::move(name), [=] { return std::make_unique<Counting<Method>>(args...); },
            [=] { return std::make_unique<FullTables<Method>>(args...); },
            [](const MatchingMethod& m) { return dynamic_cast<const Counting<Method>&>(m).matches; }};
}

std::vector<MethodCase> Methods()
{
    return {
        Case<SqrDistanceDTWMatchingMethod>("DTW", 0.128f),
        Case<SqrDTWMatchingMemoryCostMethod>("DTW memory 0.3", 0.3f, 0.096f),
        Case<SqrDTWMatchingMemoryCostMethod>("DTW memory 0.9", 0.9f, 0.096f),
        Case<SqrDTWMatchingMemoryCostMethod>("DTW memory 1 (no bound)", 1.0f, 0.096f),
    };
}

/// Random digit-like ink in the normalised frame: smooth walks (some closed, so that both
/// directions stay close), coarse-grid strokes full of equal costs (some the same both ways
/// round), and now and then a stroke
/// too short to pair, a coordinate that is infinite or not a number, or a scale at which
/// squares overflow or underflow.
class Ink : public RandomInk
{
public:
    Ink(unsigned seed, int shortest, int longest) : RandomInk(seed), fewest(shortest), most(longest)
    {
        reverseOneIn = 4;
        reverseOnlyMoved = true;
    }

    StrokePtr RandomStroke() override
    {
        const int kind = Pick(100);
        const int points = kind < 3 ? Pick(2) : fewest + Pick(most - fewest + 1);
        std::vector<Vec2> p;
        if (kind < 25)
        {
            AddGridPoints(p, points);
            // Now and then the same read both ways: both tables cost the same.
            if (kind < 8)
                p.insert(p.end(), p.rbegin(), p.rend());
        }
        else
        {
            // A walk, or a loop that comes back to where it started.
            const bool loop = kind < 45;
            Vec2 at{Uniform(-0.4f, 0.4f), Uniform(-0.4f, 0.4f)};
            float heading = Uniform(0.0f, 6.283f);
            const float step = 2.0f / static_cast<float>(points > 0 ? points : 1);
            for (int k = 0; k < points; ++k)
            {
                p.push_back(at);
                heading += loop ? 6.283f / static_cast<float>(points) : Uniform(-0.3f, 0.3f);
                at += Vec2{std::cos(heading), std::sin(heading)} * step;
            }
        }
        Spoil(p, 300, 3);
        return MakeStroke(p);
    }

private:
    int fewest = 2;
    int most = 25;
};

/// A set like the game's: near variants of a few shapes, the same template twice, equal copies,
/// empty slots and templates of other stroke counts.
GlyphArray RandomSet(Ink& ink, int strokes)
{
    GlyphArray targets;
    const int count = 1 + ink.Pick(40);
    for (int t = 0; t < count; ++t)
    {
        const int roll = ink.Pick(100);
        if (roll < 5)
            targets.push_back(nullptr);
        else if (roll < 12 && !targets.empty() && targets.back())
            targets.push_back(targets.back());
        else if (roll < 20 && !targets.empty() && targets.back())
            targets.push_back(ink.Variant(*targets.back(), 0.0f));
        else if (roll < 45 && !targets.empty() && targets.back())
            targets.push_back(ink.Variant(*targets.back(), 0.01f * static_cast<float>(1 + ink.Pick(5))));
        else if (roll < 55)
            targets.push_back(ink.RandomGlyph(1 + ink.Pick(3)));
        else
            targets.push_back(ink.RandomGlyph(strokes));
    }
    return targets;
}

struct InkCase
{
    std::string name;
    unsigned seed;
    int shortest;
    int longest;
    int trials;
};
} // namespace

TEST(WarpPruning, SameChoiceAndMatchAsMatchingEveryTemplate)
{
    const InkCase inks[] = {
        {"short strokes", 7u, 2, 12, 250},
        {"strokes as long as written digits", 2027u, 20, 80, 120},
    };
    for (const MethodCase& c : Methods())
    {
        for (const InkCase& inkCase : inks)
        {
            SCOPED_TRACE(c.name + ", " + inkCase.name);
            Ink ink(inkCase.seed, inkCase.shortest, inkCase.longest);
            // One method object for all trials, so that work kept from earlier pairs is met.
            std::unique_ptr<MatchingMethod> method = c.make();
            std::unique_ptr<MatchingMethod> reference = c.reference();
            long passedOver = 0;
            for (int trial = 0; trial < inkCase.trials; ++trial)
            {
                SCOPED_TRACE("trial " + std::to_string(trial));
                const int strokes = trial % 20 == 19 ? 5 : 1 + ink.Pick(2); // 5: more than are bounded
                const GlyphArray targets = RandomSet(ink, strokes);
                const GlyphPtr model = targets[static_cast<std::size_t>(ink.Pick(static_cast<int>(targets.size())))];
                const int sourceKind = ink.Pick(4);
                const GlyphPtr src = sourceKind == 0 || !model
                                         ? ink.RandomGlyph(strokes)
                                         : ink.Variant(*model, sourceKind == 1 ? 0.0f : 0.02f);

                GlyphMatchPtr expected;
                const int expectedIndex = MatchEveryTemplate(*reference, src, targets, expected);
                const long before = c.matches(*method);
                GlyphMatchPtr actual;
                const int actualIndex = method->MultiMatch(src, std::make_shared<const GlyphArray>(targets), actual);
                EXPECT_EQ(actualIndex, expectedIndex);
                ExpectSameMatch(actual, expected);
                const auto present = std::count_if(targets.begin(), targets.end(), [](const GlyphPtr& g) { return g; });
                passedOver += static_cast<long>(present) - (c.matches(*method) - before);
            }
            // The search must really pass templates over, or the comparison proves nothing about
            // the bounds. (With alpha 1 only exact pair costs pass templates over.)
            EXPECT_GT(passedOver, 0) << "no template was passed over";
        }
    }
}

TEST(WarpPruning, MatchAfterASearchOrAChangeOfPointsEqualsAFreshMatch)
{
    // A search leaves the working tables of its last pair part-built; matching a template
    // afterwards continues that work only for the very same points: a stroke changed in place
    // (resampled, reversed, one point moved) must be matched from scratch.
    const std::function<void(Stroke&)> changes[] = {
        [](Stroke& s) { s.Resample(0.1f); },
        [](Stroke& s) { std::reverse(s.points.begin(), s.points.end()); },
        [](Stroke& s) { s.points[s.points.size() / 2].x += 1e-6f; },
        [](Stroke& s) { s.points.pop_back(); },
    };
    for (const MethodCase& c : Methods())
    {
        SCOPED_TRACE(c.name);
        Ink ink(99u, 20, 60);
        std::unique_ptr<MatchingMethod> method = c.make();
        std::unique_ptr<MatchingMethod> reference = c.reference();
        for (int trial = 0; trial < 40; ++trial)
        {
            SCOPED_TRACE("trial " + std::to_string(trial));
            GlyphArray targets;
            for (int t = 0; t < 30; ++t)
                targets.push_back(ink.RandomGlyph(1));
            const GlyphPtr src = ink.Variant(*targets[static_cast<std::size_t>(ink.Pick(30))], 0.03f);
            GlyphMatchPtr best;
            method->MultiMatch(src, std::make_shared<const GlyphArray>(targets), best);
            for (const GlyphPtr& target : targets)
                ExpectSameMatch(method->Match(src, target), reference->Match(src, target));

            const GlyphPtr& changed = targets[static_cast<std::size_t>(ink.Pick(30))];
            if (!(*changed)[0] || (*changed)[0]->Length() < 3)
                continue;
            method->Match(src, changed); // the working state is now this pair's
            changes[trial % 4](*(*changed)[0]);
            ExpectSameMatch(method->Match(src, changed), reference->Match(src, changed));
        }
    }
}
