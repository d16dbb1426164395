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

bool StrokeToStrokeMatchingMethod::BoundsFromEnds() const
{
    return false;
}

float StrokeToStrokeMatchingMethod::LeastEndsCost(const StrokeEnds&, const StrokeEnds&) const
{
    return -std::numeric_limits<float>::infinity();
}

float StrokeToStrokeMatchingMethod::MostEndsWeight(const StrokeEnds&, const StrokeEnds&) const
{
    return std::numeric_limits<float>::infinity();
}

namespace
{
StrokeToStrokeMatchingMethod::StrokeEnds EndsOfStroke(const StrokePtr& stroke)
{
    StrokeToStrokeMatchingMethod::StrokeEnds ends;
    if (!stroke)
        return ends;
    ends.length = stroke->Length();
    if (ends.length > 0)
    {
        ends.first = (*stroke)[0];
        ends.last = (*stroke)[ends.length - 1];
    }
    return ends;
}

// EndPointGuess from the strokes' ends, with the same float operations.
float EndPointGuessOfEnds(const StrokeToStrokeMatchingMethod::StrokeEnds* src,
                          const StrokeToStrokeMatchingMethod::StrokeEnds* tgt, int k)
{
    constexpr float kLast = std::numeric_limits<float>::infinity();
    float sum = 0.0f;
    for (int i = 0; i < k; ++i)
    {
        const auto& a = src[i];
        const auto& b = tgt[i];
        if (a.length <= 0 || b.length <= 0)
            return kLast;
        const float direct = Vec2::SqrDistance(a.first, b.first) + Vec2::SqrDistance(a.last, b.last);
        const float reversed = Vec2::SqrDistance(a.last, b.first) + Vec2::SqrDistance(a.first, b.last);
        sum += direct < reversed ? direct : reversed;
    }
    return sum == sum ? sum : kLast;
}
} // namespace

const StrokeToStrokeMatchingMethod::TemplateEnds& StrokeToStrokeMatchingMethod::EndsOf(const GlyphArrayPtr& targets)
{
    for (std::size_t c = 0; c < endsCache.size(); ++c)
    {
        if (endsCache[c].targets == targets)
        {
            // The most recent first: a cast searches the same few arrays again and again.
            if (c > 0)
                std::rotate(endsCache.begin(), endsCache.begin() + static_cast<std::ptrdiff_t>(c),
                            endsCache.begin() + static_cast<std::ptrdiff_t>(c) + 1);
            return endsCache.front();
        }
    }
    if (endsCache.size() == kCachedArrays)
        endsCache.pop_back();
    TemplateEnds made;
    made.targets = targets;
    made.first.reserve(targets->size());
    made.strokes.reserve(targets->size());
    for (const GlyphPtr& target : *targets)
    {
        made.first.push_back(static_cast<int>(made.ends.size()));
        made.strokes.push_back(target ? target->Length() : -1);
        if (target)
        {
            for (const StrokePtr& stroke : *target)
                made.ends.push_back(EndsOfStroke(stroke));
        }
    }
    endsCache.insert(endsCache.begin(), std::move(made));
    return endsCache.front();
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
    if (!src || !BoundsStrokeMatches())
    {
        const int index = MatchingMethod::MultiMatch(src, targets, bestMatch);
        if (index >= 0 && bestMatch && bestMatch->Cost() < ceiling)
            return index;
        bestMatch = nullptr;
        return -1;
    }
    return Search(src, targets, ceiling, nullptr, bestMatch);
}

// Every template of a number that costs less than the best cost times (1 + margin) must be
// matched: the search passes over a template only when it provably costs at least that much
// for the best so far (or the ceiling, before there is one), which is at least as much for the
// final best (rounding is monotone).
int StrokeToStrokeMatchingMethod::MultiMatchByNumber(const GlyphPtr& src, const GlyphArrayPtr& targets, float ceiling,
                                                     NumberCosts& numbers, GlyphMatchPtr& bestMatch)
{
    numbers.least.fill(std::numeric_limits<float>::infinity());
    if (!src || !BoundsStrokeMatches())
    {
        bestMatch = nullptr;
        int bestIndex = -1;
        if (!targets)
            return -1;
        for (std::size_t i = 0; i < targets->size(); ++i)
        {
            GlyphMatchPtr match = (*targets)[i] ? Match(src, (*targets)[i]) : nullptr;
            if (!match)
                continue;
            numbers.Record(i, match->Cost());
            if (match->Cost() < (bestMatch ? bestMatch->Cost() : std::numeric_limits<float>::infinity()))
            {
                bestIndex = static_cast<int>(i);
                bestMatch = std::move(match);
            }
        }
        if (bestIndex >= 0 && bestMatch->Cost() < ceiling)
            return bestIndex;
        bestMatch = nullptr;
        return -1;
    }
    return Search(src, targets, ceiling, &numbers, bestMatch);
}

void StrokeToStrokeMatchingMethod::NumberCosts::Record(std::size_t slot, float cost)
{
    if (slot >= numberOfSlot.size())
        return;
    const int number = numberOfSlot[slot];
    if (number >= 0 && number < kNumbers && cost < least[static_cast<std::size_t>(number)])
        least[static_cast<std::size_t>(number)] = cost;
}

float StrokeToStrokeMatchingMethod::NumberCosts::LeastOtherThan(int number, float ceiling) const
{
    float found = std::numeric_limits<float>::infinity();
    for (int other = 0; other < kNumbers; ++other)
    {
        const float cost = least[static_cast<std::size_t>(other)];
        if (other != number && cost < ceiling && cost < found)
            found = cost;
    }
    return found;
}

int StrokeToStrokeMatchingMethod::Search(const GlyphPtr& src, const GlyphArrayPtr& targets, float ceiling,
                                         NumberCosts* numbers, GlyphMatchPtr& bestMatch)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    bestMatch = nullptr;
    if (!targets)
        return -1;
    // A guess is >= 0 or +infinity, so its bits sort as its value; the slot below them breaks
    // ties. Templates of another stroke count are only visited after the others.
    searchOrder.clear();
    otherSlots.clear();
    floorCost.assign(targets->size(), std::numeric_limits<float>::quiet_NaN());
    if (BoundsFromEnds())
    {
        const TemplateEnds& templates = EndsOf(targets);
        const int k = src->Length();
        std::array<StrokeEnds, kMaxBoundedStrokes> srcEnds{};
        for (int s = 0; s < k && s < kMaxBoundedStrokes; ++s)
            srcEnds[static_cast<std::size_t>(s)] = EndsOfStroke((*src)[s]);
        for (std::size_t i = 0; i < targets->size(); ++i)
        {
            const int strokes = templates.strokes[i];
            if (strokes < 0)
                continue;
            if (strokes != k)
            {
                otherSlots.push_back(static_cast<int>(i));
                continue;
            }
            if (k > kMaxBoundedStrokes)
            {
                const GlyphPtr& target = (*targets)[i];
                searchOrder.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(EndPointGuess(*src, *target))} << 32 |
                                      static_cast<std::uint32_t>(i));
                continue;
            }
            const StrokeEnds* ends = templates.ends.data() + templates.first[i];
            const std::uint64_t guessBits = std::bit_cast<std::uint32_t>(EndPointGuessOfEnds(srcEnds.data(), ends, k));
            searchOrder.push_back(guessBits << 32 | static_cast<std::uint32_t>(i));
            floorCost[i] = FloorCostOfEnds(srcEnds.data(), ends, k);
        }
    }
    for (std::size_t i = 0; i < targets->size() && !BoundsFromEnds(); ++i)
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
        floorCost[i] = FloorCost(*src, *target);
    }
    // Only the closest guesses need their order: once one of them has set a low best cost,
    // the rest are mostly passed over on their floors, in whatever order they come.
    const auto sorted = searchOrder.begin() + static_cast<std::ptrdiff_t>(std::min(searchOrder.size(), kSortedGuesses));
    std::nth_element(searchOrder.begin(), sorted, searchOrder.end());
    std::sort(searchOrder.begin(), sorted);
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
            float limit = bestIndex >= 0 && i < bestIndex ? std::nextafter(bestCost, kInfinity) : bestCost;
            if (numbers)
            {
                const float widened = bestCost * (1.0f + numbers->margin);
                limit = widened > limit ? widened : limit;
            }
            // The floor is CannotBeat's first test, taken without its set-up.
            if (floorCost[static_cast<std::size_t>(i)] >= limit || CannotBeat(*src, *target, limit))
                continue;
        }
        GlyphMatchPtr match = Match(src, target);
        if (!match)
            continue;
        // NaN and +infinity never win (bestCost is finite once there is a best).
        const float cost = match->Cost();
        if (numbers)
            numbers->Record(static_cast<std::size_t>(i), cost);
        if (cost < bestCost || (bestIndex >= 0 && cost == bestCost && i < bestIndex))
        {
            bestIndex = i;
            bestCost = cost;
            bestMatch = std::move(match);
        }
    }
    return bestIndex;
}

namespace
{
using BoundMatrix = std::array<std::array<float, StrokeToStrokeMatchingMethod::kMaxBoundedStrokes>,
                               StrokeToStrokeMatchingMethod::kMaxBoundedStrokes>;

// The least over the assignments of AssignmentBounds::Hopeless's cost, or NaN when one of them
// is not a number.
float LeastOverAssignments(const BoundMatrix& cost, const BoundMatrix& weight, int k)
{
    float floor = std::numeric_limits<float>::infinity();
    for (const auto& p : Assignments(k))
    {
        float costSum = 0.0f;
        float weightSum = 0.0f;
        for (int i = 0; i < k; ++i)
        {
            costSum += cost[i][p[i]];
            weightSum += weight[i][p[i]];
        }
        const float least = std::sqrt(costSum / weightSum);
        if (!(least == least))
            return std::numeric_limits<float>::quiet_NaN();
        floor = least < floor ? least : floor;
    }
    return floor;
}
} // namespace

// The least glyph cost the unrefined bounds allow, with the float operations of
// AssignmentBounds::Hopeless: every assignment is hopeless against a best cost b exactly when
// this is >= b. NaN (never >= anything) when the bounds prove nothing for some assignment (a
// bound that is not a number) or CannotBeat bounds nothing for the pair of glyphs.
float StrokeToStrokeMatchingMethod::FloorCost(const Glyph& src, const Glyph& tgt) const
{
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    const int k = src.Length();
    if (k != tgt.Length() || k == 0 || k > kMaxBoundedStrokes)
        return kNone;
    BoundMatrix cost{};
    BoundMatrix weight{};
    for (int i = 0; i < k; ++i)
    {
        for (int j = 0; j < k; ++j)
        {
            const bool present = src[i] && tgt[j];
            cost[i][j] = present ? LeastStrokeCost(*src[i], *tgt[j]) : -std::numeric_limits<float>::infinity();
            weight[i][j] = present ? MostStrokeWeight(*src[i], *tgt[j]) : std::numeric_limits<float>::infinity();
        }
    }
    return LeastOverAssignments(cost, weight, k);
}

float StrokeToStrokeMatchingMethod::FloorCostOfEnds(const StrokeEnds* src, const StrokeEnds* tgt, int k) const
{
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    if (k == 0 || k > kMaxBoundedStrokes)
        return kNone;
    BoundMatrix cost{};
    BoundMatrix weight{};
    for (int i = 0; i < k; ++i)
    {
        for (int j = 0; j < k; ++j)
        {
            const bool present = src[i].length >= 0 && tgt[j].length >= 0;
            cost[i][j] = present ? LeastEndsCost(src[i], tgt[j]) : -std::numeric_limits<float>::infinity();
            weight[i][j] = present ? MostEndsWeight(src[i], tgt[j]) : std::numeric_limits<float>::infinity();
        }
    }
    return LeastOverAssignments(cost, weight, k);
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
