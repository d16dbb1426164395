#include "recognition/core/StrokeToStrokeMatchingMethod.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "recognition/core/Glyph.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

GlyphMatchPtr StrokeToStrokeMatchingMethod::Match(const GlyphPtr& src, const GlyphPtr& tgt)
{
    if (!src || !tgt)
        return nullptr;
    const std::optional<std::vector<int>> pairing = MatchStrokes(*src, *tgt);
    if (!pairing)
    {
        error.Resize(0, 0);
        matchMatrix.Release();
        return nullptr;
    }

    std::vector<StrokeMatch> matches;
    matches.reserve(pairing->size());
    float costSum = 0.0f;
    float weightSum = 0.0f;
    for (std::size_t i = 0; i < pairing->size(); ++i)
    {
        StrokeMatch& match = *matchMatrix(static_cast<int>(i), (*pairing)[i]);
        costSum += match.cost;
        weightSum += match.weight;
        matches.push_back(std::move(match));
    }
    error.Resize(0, 0);
    matchMatrix.Release();
    const float cost = std::sqrt(costSum / weightSum);
    return std::make_shared<GlyphMatch>(src, tgt, std::move(matches), cost, threshold);
}

bool StrokeToStrokeMatchingMethod::StrokesPairable() const
{
    return srcStroke && tgtStroke && srcStroke->Length() >= 2 && tgtStroke->Length() >= 2;
}

std::optional<GlyphMatch::StrokeMatch> StrokeToStrokeMatchingMethod::PairStrokes()
{
    if (!StrokesPairable())
        return std::nullopt;
    return GetStrokeMatch();
}

std::optional<std::vector<int>> StrokeToStrokeMatchingMethod::MatchStrokes(const Glyph& src, const Glyph& tgt)
{
    if (src.Length() != tgt.Length())
        return std::nullopt;
    const int n = src.Length();
    error.Resize(n, n);
    matchMatrix.Resize(n, n);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            srcStroke = src[i];
            tgtStroke = tgt[j];
            std::optional<StrokeMatch> match = PairStrokes();
            if (!match)
            {
                srcStroke = nullptr;
                tgtStroke = nullptr;
                return std::nullopt;
            }
            error(i, j) = match->cost;
            matchMatrix(i, j) = std::move(match);
        }
    }
    srcStroke = nullptr;
    tgtStroke = nullptr;
    return HungarianMethod(error);
}

// Skipping a template is exact: for every stroke assignment p, the glyph cost of p is computed
// from the bounds with the very float operations of Match (sums in source stroke order, one
// division, one square root). Rounding is monotone, so a cost bound at most a pair's cost and a
// weight bound at least its weight give at most the cost Match would report for p. When that
// is at least the best cost for every p, whatever assignment the Hungarian method picks cannot
// win under the strict comparison. A bound that is not a number proves nothing (comparisons
// with it are false), and a pair whose real cost is not a number makes every assignment
// through it cost NaN, which never wins either. A bound of one of several outcomes of a pair,
// returned once every assignment through the pair is hopeless for each outcome, is sound too:
// those assignments are hopeless whatever the outcome, and the bounds of the other pairs only
// ever change to other true bounds.
struct StrokeToStrokeMatchingMethod::AssignmentBounds
{
    int strokes = 0;
    float best = 0.0f;
    std::array<std::array<float, kMaxBoundedStrokes>, kMaxBoundedStrokes> cost{};
    std::array<std::array<float, kMaxBoundedStrokes>, kMaxBoundedStrokes> weight{};
    const std::vector<std::array<int, kMaxBoundedStrokes>>* assignments = nullptr;

    /// Whether assignment p costs at least the best, with pair (row, p[row]) taken as
    /// (pairCost, pairWeight) when row >= 0.
    bool Hopeless(const std::array<int, kMaxBoundedStrokes>& p, int row, float pairCost, float pairWeight) const
    {
        float costSum = 0.0f;
        float weightSum = 0.0f;
        for (int i = 0; i < strokes; ++i)
        {
            const bool replaced = i == row;
            costSum += replaced ? pairCost : cost[i][p[i]];
            weightSum += replaced ? pairWeight : weight[i][p[i]];
        }
        return std::sqrt(costSum / weightSum) >= best;
    }
    /// Whether every assignment pairing row with col is hopeless with that pair at the given bounds.
    bool HopelessThrough(int row, int col, float pairCost, float pairWeight) const
    {
        for (const auto& p : *assignments)
        {
            if (p[row] == col && !Hopeless(p, row, pairCost, pairWeight))
                return false;
        }
        return true;
    }
    bool AllHopeless() const
    {
        for (const auto& p : *assignments)
        {
            if (!Hopeless(p, -1, 0.0f, 0.0f))
                return false;
        }
        return true;
    }
};

namespace
{
// Every permutation of 0 .. k-1 (identity first), for k up to the bounded stroke count.
const std::vector<std::array<int, StrokeToStrokeMatchingMethod::kMaxBoundedStrokes>>& Assignments(int k)
{
    constexpr int kMax = StrokeToStrokeMatchingMethod::kMaxBoundedStrokes;
    static const auto table = [] {
        std::array<std::vector<std::array<int, kMax>>, kMax + 1> all;
        for (int n = 1; n <= kMax; ++n)
        {
            std::array<int, kMax> p{};
            for (int i = 0; i < kMax; ++i)
                p[i] = i;
            do
                all[n].push_back(p);
            while (std::next_permutation(p.begin(), p.begin() + n));
        }
        return all;
    }();
    return table[static_cast<std::size_t>(k)];
}
} // namespace

bool StrokeToStrokeMatchingMethod::CostLimit::Reached(float cost, float weight) const
{
    return bounds->HopelessThrough(row, col, cost, weight);
}

std::optional<StrokeToStrokeMatchingMethod::StrokeCostBound>
StrokeToStrokeMatchingMethod::BoundStrokeMatch(const CostLimit&)
{
    return std::nullopt;
}

float StrokeToStrokeMatchingMethod::LeastStrokeCost(const Stroke&, const Stroke&) const
{
    return -std::numeric_limits<float>::infinity();
}

float StrokeToStrokeMatchingMethod::MostStrokeWeight(const Stroke&, const Stroke&) const
{
    return std::numeric_limits<float>::infinity();
}

bool StrokeToStrokeMatchingMethod::BoundsStrokeMatches() const
{
    return false;
}

namespace
{
// A cheap guess at how close a template is, used only to order the search: the squared
// distances of the strokes' end points (either way round), strokes paired in order. Templates
// that cannot be paired this way come last.
float EndPointGuess(const Glyph& src, const Glyph& tgt)
{
    constexpr float kLast = std::numeric_limits<float>::infinity();
    if (src.Length() != tgt.Length())
        return kLast;
    float sum = 0.0f;
    for (int i = 0; i < src.Length(); ++i)
    {
        const StrokePtr& a = src[i];
        const StrokePtr& b = tgt[i];
        if (!a || !b || a->Length() == 0 || b->Length() == 0)
            return kLast;
        const Vec2 a0 = (*a)[0], a1 = (*a)[a->Length() - 1];
        const Vec2 b0 = (*b)[0], b1 = (*b)[b->Length() - 1];
        const float direct = Vec2::SqrDistance(a0, b0) + Vec2::SqrDistance(a1, b1);
        const float reversed = Vec2::SqrDistance(a1, b0) + Vec2::SqrDistance(a0, b1);
        sum += direct < reversed ? direct : reversed;
    }
    return sum == sum ? sum : kLast; // not a number: last
}
} // namespace

// The templates are visited in the order of a cheap guess, so that a close one sets a low best
// cost early and the bounds pass over more of the rest. The outcome is still that of the plain
// loop: the lowest cost, and among equal costs the lowest index. A visited template therefore
// wins on a lower cost, or on an equal cost with a lower index than the best so far; and one
// before the best's index is passed over only when its cost is provably above the best
// (bounded against the next float up), one after it when provably at least the best.
int StrokeToStrokeMatchingMethod::MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targets,
                                             GlyphMatchPtr& bestMatch)
{
    if (!src || !BoundsStrokeMatches())
        return MatchingMethod::MultiMatch(src, targets, bestMatch);
    return MultiMatchBelow(src, targets, std::numeric_limits<float>::infinity(), bestMatch);
}

// Below a ceiling the search is the one above with the ceiling as the best cost before any
// template is matched: a template is passed over when it provably costs at least the
// ceiling, and matched templates must cost strictly less to become the best.
int StrokeToStrokeMatchingMethod::MultiMatchBelow(const GlyphPtr& src, const GlyphArrayPtr& targets, float ceiling,
                                                  GlyphMatchPtr& bestMatch)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (!src || !BoundsStrokeMatches())
    {
        const int index = MatchingMethod::MultiMatch(src, targets, bestMatch);
        if (index >= 0 && bestMatch && bestMatch->Cost() < ceiling)
            return index;
        bestMatch = nullptr;
        return -1;
    }
    bestMatch = nullptr;
    if (!targets)
        return -1;
    // A guess is >= 0 or +infinity, so its bits sort as its value; the slot below them breaks
    // ties. Templates of another stroke count are only visited after the others.
    searchOrder.clear();
    otherSlots.clear();
    for (std::size_t i = 0; i < targets->size(); ++i)
    {
        const GlyphPtr& target = (*targets)[i];
        if (!target)
            continue;
        if (target->Length() != src->Length())
        {
            otherSlots.push_back(static_cast<int>(i));
            continue;
        }
        const std::uint64_t guessBits = std::bit_cast<std::uint32_t>(EndPointGuess(*src, *target));
        searchOrder.push_back(guessBits << 32 | static_cast<std::uint32_t>(i));
    }
    std::sort(searchOrder.begin(), searchOrder.end());
    for (int i : otherSlots)
        searchOrder.push_back(static_cast<std::uint32_t>(i));

    int bestIndex = -1;
    float bestCost = ceiling == ceiling ? ceiling : kInfinity; // a NaN ceiling bounds nothing
    for (const std::uint64_t key : searchOrder)
    {
        const int i = static_cast<int>(key & 0xffffffffu);
        const GlyphPtr& target = (*targets)[static_cast<std::size_t>(i)];
        if (bestIndex >= 0 || bestCost < kInfinity)
        {
            const float limit = bestIndex >= 0 && i < bestIndex ? std::nextafter(bestCost, kInfinity) : bestCost;
            if (CannotBeat(*src, *target, limit))
                continue;
        }
        GlyphMatchPtr match = Match(src, target);
        if (!match)
            continue;
        // NaN and +infinity never win (bestCost is finite once there is a best).
        const float cost = match->Cost();
        if (cost < bestCost || (bestIndex >= 0 && cost == bestCost && i < bestIndex))
        {
            bestIndex = i;
            bestCost = cost;
            bestMatch = std::move(match);
        }
    }
    return bestIndex;
}

bool StrokeToStrokeMatchingMethod::CannotBeat(const Glyph& src, const Glyph& tgt, float bestCost)
{
    const int k = src.Length();
    if (k != tgt.Length() || k == 0 || k > kMaxBoundedStrokes)
        return false;
    AssignmentBounds bounds;
    bounds.strokes = k;
    bounds.best = bestCost;
    bounds.assignments = &Assignments(k);
    std::array<std::array<bool, kMaxBoundedStrokes>, kMaxBoundedStrokes> bounded{};
    for (int i = 0; i < k; ++i)
    {
        for (int j = 0; j < k; ++j)
        {
            const bool present = src[i] && tgt[j];
            bounds.cost[i][j] = present ? LeastStrokeCost(*src[i], *tgt[j]) : -std::numeric_limits<float>::infinity();
            bounds.weight[i][j] = present ? MostStrokeWeight(*src[i], *tgt[j]) : std::numeric_limits<float>::infinity();
        }
    }

    bool proven = false;
    // Pairs in the order of the assignments, so that the identity (strokes written in the
    // template's order) is bounded first; a pair all of whose assignments are already
    // hopeless is not bounded at all.
    for (const auto& p : *bounds.assignments)
    {
        for (int i = 0; i < k && !proven; ++i)
        {
            const int j = p[i];
            if (bounded[i][j])
                continue;
            bounded[i][j] = true;
            if (bounds.HopelessThrough(i, j, bounds.cost[i][j], bounds.weight[i][j]))
                continue;
            srcStroke = src[i];
            tgtStroke = tgt[j];
            std::optional<StrokeCostBound> bound;
            if (StrokesPairable())
            {
                CostLimit limit;
                limit.bounds = &bounds;
                limit.row = i;
                limit.col = j;
                bound = BoundStrokeMatch(limit);
            }
            if (!bound)
            {
                srcStroke = nullptr;
                tgtStroke = nullptr;
                return false;
            }
            bounds.cost[i][j] = bound->cost;
            bounds.weight[i][j] = bound->weight;
            proven = bounds.AllHopeless();
        }
        if (proven)
            break;
    }
    srcStroke = nullptr;
    tgtStroke = nullptr;
    return proven || bounds.AllHopeless();
}

} // namespace Scrivio::InkMatch
