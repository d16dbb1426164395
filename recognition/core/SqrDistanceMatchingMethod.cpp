#include "recognition/core/SqrDistanceMatchingMethod.h"

#include "recognition/core/Stroke.h"
#include "recognition/core/internal/GreedyWalk.h"

namespace Scrivio::InkMatch
{

namespace
{
// Each step costs the squared distance of the pair it reaches.
struct SqrStep
{
    const Vec2* s;
    const Vec2* t;
    float operator()(int, int, int ni, int nj) const { return Vec2::SqrDistance(s[ni], t[nj]); }
};

/// Steps each walk takes before the first look at the bounds and between two later looks: a
/// look costs about as much as a few steps, a walk is a few dozen steps long, and most pairs
/// are settled at the first look (measured on real digits: 4 then 8 beat 8 throughout, 4 or
/// 12 throughout, and 4 then 16).
constexpr int kStepsBeforeFirstLook = 4;
constexpr int kStepsPerLook = 8;

/// What racing the two walks of a stroke pair found: the cost and pair count of the walk
/// GetStrokeMatch keeps, or bounds on them that were enough for the caller.
struct WalkRace
{
    float cost = 0.0f;
    float weight = 0.0f;
};

// Both walks advance in turn, a few steps at a time. Every step costs a number >= 0, +infinity
// or NaN, and a NaN stays in the sum; so while the final sum of a walk is a number, its sum so
// far plus the cost of its last pair (which its last step must add) is at most that final sum,
// by monotone rounding. The choice of GetStrokeMatch (direct only when strictly cheaper) is
// therefore known as soon as the reversed walk is finished at or below the direct walk's
// bound (a NaN direct sum also leaves the reversed walk), or the direct walk is finished below
// the reversed walk's bound (a finished sum that is a finite number means every point is
// finite, so the other sum cannot turn into NaN). The other walk is then dropped. Between two
// rounds `enough(cost, weight)` is asked whether bounds on the pair (cost at least, weight at
// most) already settle the caller's question; a bound it accepts is returned in place of the
// exact figures. A pair whose cost will be NaN may get any bound: such a pair never takes part
// in a winning match.
template <typename Enough>
WalkRace RaceWalks(const Stroke& s, const Stroke& t, const Enough& enough)
{
    const int n = s.Length();
    const int m = t.Length();
    const SqrStep step{s.points.data(), t.points.data()};
    internal::GreedyWalker direct(n, m, false, Vec2::SqrDistance(s[0], t[0]));
    internal::GreedyWalker reversed(n, m, true, Vec2::SqrDistance(s[n - 1], t[0]));
    const float directEnd = Vec2::SqrDistance(s[n - 1], t[m - 1]);
    const float reversedEnd = Vec2::SqrDistance(s[0], t[m - 1]);
    // The first steps of a pair's walks follow no pattern the processor has learned yet:
    // those are taken branch-free, in turn. A race still open at the first look usually runs
    // on for a while, and there the branches of Advance are the faster (see GreedyWalker).
    for (int k = 0; k < kStepsBeforeFirstLook; ++k)
    {
        if (!direct.Done())
            direct.Step(step);
        if (!reversed.Done())
            reversed.Step(step);
    }
    for (;;)
    {
        const bool directDone = direct.Done();
        const bool reversedDone = reversed.Done();
        if (directDone && reversedDone)
        {
            if (direct.cost < reversed.cost)
                return {direct.cost, static_cast<float>(direct.pairs)};
            return {reversed.cost, static_cast<float>(reversed.pairs)};
        }
        const float directLeast = directDone ? direct.cost : direct.cost + directEnd;
        const float reversedLeast = reversedDone ? reversed.cost : reversed.cost + reversedEnd;
        if (directDone && direct.cost < reversedLeast)
            return {direct.cost, static_cast<float>(direct.pairs)};
        if (reversedDone && reversed.cost <= directLeast)
            return {reversed.cost, static_cast<float>(reversed.pairs)};
        // Either walk may still be the one kept: enough when it is for both (the one more likely
        // to fall short, the cheaper so far, asked first).
        const WalkRace directBound{directLeast, static_cast<float>(direct.MostPairs())};
        const WalkRace reversedBound{reversedLeast, static_cast<float>(reversed.MostPairs())};
        const bool directFirst = directLeast < reversedLeast;
        const WalkRace& first = directFirst ? directBound : reversedBound;
        const WalkRace& second = directFirst ? reversedBound : directBound;
        if (enough(first.cost, first.weight) && enough(second.cost, second.weight))
            return first;

        direct.Advance(kStepsPerLook, step);
        reversed.Advance(kStepsPerLook, step);
    }
}
} // namespace

std::optional<GlyphMatch::StrokeMatch> SqrDistanceMatchingMethod::GetStrokeMatch()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();

    const SqrStep step{s.points.data(), t.points.data()};
    const float directStart = Vec2::SqrDistance(s[0], t[0]);
    const float reversedStart = Vec2::SqrDistance(s[n - 1], t[0]);
    return internal::CheaperGreedyWalk(srcStroke, tgtStroke, directStart, reversedStart, step);
}

// The race of the two walks without recording them: the exact cost and weight of
// GetStrokeMatch, or bounds on them once the limit is reached.
std::optional<StrokeToStrokeMatchingMethod::StrokeCostBound>
SqrDistanceMatchingMethod::BoundStrokeMatch(const CostLimit& limit)
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const WalkRace race = RaceWalks(s, t, [&limit](float cost, float weight) { return limit.Reached(cost, weight); });
    return StrokeCostBound{race.cost, race.weight};
}

// The first pair's cost starts the sum and the last pair's cost is its last term; the terms
// between are >= 0, so by monotone rounding the sum is at least the first plus the last.
float SqrDistanceMatchingMethod::LeastStrokeCost(const Stroke& a, const Stroke& b) const
{
    const int n = a.Length();
    const int m = b.Length();
    if (n < 2 || m < 2)
        return 0.0f;
    return LeastEndsCost({a[0], a[n - 1], n}, {b[0], b[m - 1], m});
}

float SqrDistanceMatchingMethod::LeastEndsCost(const StrokeEnds& a, const StrokeEnds& b) const
{
    if (a.length < 2 || b.length < 2)
        return 0.0f;
    const float direct = Vec2::SqrDistance(a.first, b.first) + Vec2::SqrDistance(a.last, b.last);
    const float reversed = Vec2::SqrDistance(a.last, b.first) + Vec2::SqrDistance(a.first, b.last);
    return direct < reversed ? direct : reversed;
}

float SqrDistanceMatchingMethod::MostStrokeWeight(const Stroke& a, const Stroke& b) const
{
    return static_cast<float>(a.Length() + b.Length() - 1);
}

float SqrDistanceMatchingMethod::MostEndsWeight(const StrokeEnds& a, const StrokeEnds& b) const
{
    return static_cast<float>(a.length + b.length - 1);
}

} // namespace Scrivio::InkMatch
