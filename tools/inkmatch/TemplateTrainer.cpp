/*
 * Picks a few representative samples per digit and stroke count to serve as templates.
 * ChooseTemplates groups the samples, thins each group to a pool, and builds a cost matrix that
 * rewards candidates lying far from other digits. KMedoids then selects the columns that serve the
 * pool best, and MakeTemplate turns a chosen sample into a named glyph. Throughout, the row of a
 * cost is the drawn sample and the column the candidate template; the two directions are not
 * assumed to cost the same.
 */
#include "tools/inkmatch/TemplateTrainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "recognition/core/GlyphMatch.h"

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

namespace
{

/// Stand-in for "cannot be matched" that keeps sums finite.
constexpr double kUnmatchedCost = 1.0e6;
/// Separation counts up to this many thresholds of the method.
constexpr double kSeparationCapInThresholds = 4.0;

// A null match and a non-finite cost both become the same large number, because infinities in the
// sums of KMedoids would make candidates impossible to compare.
double PairCost(MatchingMethod& method, const GlyphPtr& src, const GlyphPtr& tgt)
{
    GlyphMatchPtr m = method.Match(src, tgt);
    if (!m || !std::isfinite(m->Cost()))
        return kUnmatchedCost;
    return m->Cost();
}

/// Up to `limit` indices spread evenly over [0, n).
std::vector<size_t> EvenlySpread(size_t n, size_t limit)
{
    std::vector<size_t> out;
    if (n <= limit)
    {
        out.resize(n);
        std::iota(out.begin(), out.end(), size_t{0});
        return out;
    }
    // For n = 10 and limit = 4 the indices are 0, 2, 5, 7. They are distinct because n is greater
    // than limit here, and a limit of 0 gives an empty list.
    for (size_t i = 0; i < limit; ++i)
        out.push_back(i * n / limit);
    return out;
}

} // namespace

// Returns sample indices, larger clusters first. Expects a square matrix of finite costs, which
// may be negative. k is cut to the number of samples, and k <= 0 or an empty matrix gives an empty
// list.
std::vector<int> KMedoids(const std::vector<std::vector<double>>& cost, int k, int maxIterations)
{
    const int n = static_cast<int>(cost.size());
    k = std::min(k, n);
    std::vector<int> medoids;
    if (k <= 0)
        return medoids;

    // Greedy build: each new medoid lowers the total cost the most.
    std::vector<double> nearest(static_cast<size_t>(n), std::numeric_limits<double>::infinity());
    std::vector<bool> isMedoid(static_cast<size_t>(n), false);
    // Example with samples at 0, 1 and 10 and distance as cost: the column sums are 11, 10 and 19,
    // so index 1 comes first. The nearest costs are then 1, 0 and 9; index 0 would gain 1 and
    // index 2 would gain 9, so index 2 follows.
    while (static_cast<int>(medoids.size()) < k)
    {
        int bestJ = -1;
        double bestGain = -std::numeric_limits<double>::infinity();
        for (int j = 0; j < n; ++j)
        {
            if (isMedoid[static_cast<size_t>(j)])
                continue;
            double gain = 0.0;
            for (int i = 0; i < n; ++i)
            {
                double c = cost[static_cast<size_t>(i)][static_cast<size_t>(j)];
                double current = nearest[static_cast<size_t>(i)];
                // In the first round nearest is infinite and every gain would be infinite too.
                // Using -c instead makes the smallest column sum win.
                gain += std::isinf(current) ? -c : std::max(0.0, current - c);
            }
            if (gain > bestGain)
                bestGain = gain, bestJ = j;
        }
        // bestJ is a real index here: k <= n leaves a candidate in each round, and finite costs
        // give it a gain above -infinity. Ties go to the lower index.
        medoids.push_back(bestJ);
        isMedoid[static_cast<size_t>(bestJ)] = true;
        for (int i = 0; i < n; ++i)
            nearest[static_cast<size_t>(i)] =
                std::min(nearest[static_cast<size_t>(i)], cost[static_cast<size_t>(i)][static_cast<size_t>(bestJ)]);
    }

    // Alternate: assign every sample to its nearest medoid, then move each medoid to the
    // member that serves its cluster best.
    std::vector<int> owner(static_cast<size_t>(n), 0);
    // With maxIterations of 0 the greedy choice stands. Otherwise the rounds end early once no
    // medoid moves.
    for (int round = 0; round < maxIterations; ++round)
    {
        for (int i = 0; i < n; ++i)
        {
            int best = 0;
            for (int m = 1; m < k; ++m)
                if (cost[static_cast<size_t>(i)][static_cast<size_t>(medoids[static_cast<size_t>(m)])] <
                    cost[static_cast<size_t>(i)][static_cast<size_t>(medoids[static_cast<size_t>(best)])])
                    best = m;
            // owner holds a position in medoids, not a sample index. It stays fixed while the
            // medoids move below, so every cluster is judged on the same assignment.
            owner[static_cast<size_t>(i)] = best;
        }
        bool changed = false;
        for (int m = 0; m < k; ++m)
        {
            // Starting from the present medoid means that a cluster without members keeps it.
            int bestJ = medoids[static_cast<size_t>(m)];
            double bestSum = std::numeric_limits<double>::infinity();
            for (int j = 0; j < n; ++j)
            {
                if (owner[static_cast<size_t>(j)] != m)
                    continue;
                double sum = 0.0;
                for (int i = 0; i < n; ++i)
                    if (owner[static_cast<size_t>(i)] == m)
                        sum += cost[static_cast<size_t>(i)][static_cast<size_t>(j)];
                if (sum < bestSum)
                    bestSum = sum, bestJ = j;
            }
            if (bestJ != medoids[static_cast<size_t>(m)])
            {
                medoids[static_cast<size_t>(m)] = bestJ;
                changed = true;
            }
        }
        if (!changed)
            break;
    }

    // Larger clusters first, so the set lists the most typical shape of a group first.
    std::vector<int> members(static_cast<size_t>(k), 0);
    // Counts again instead of using owner, which may predate the last move of the medoids and is
    // never filled when no round ran.
    for (int i = 0; i < n; ++i)
    {
        int best = 0;
        for (int m = 1; m < k; ++m)
            if (cost[static_cast<size_t>(i)][static_cast<size_t>(medoids[static_cast<size_t>(m)])] <
                cost[static_cast<size_t>(i)][static_cast<size_t>(medoids[static_cast<size_t>(best)])])
                best = m;
        ++members[static_cast<size_t>(best)];
    }
    std::vector<int> order(static_cast<size_t>(k));
    std::iota(order.begin(), order.end(), 0);
    // Sorts cluster positions, not samples: member counts 2, 5, 5 give the order 1, 2, 0. Being
    // stable, it leaves equal clusters in their earlier order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return members[static_cast<size_t>(a)] > members[static_cast<size_t>(b)]; });
    std::vector<int> sorted;
    for (int m : order)
        sorted.push_back(medoids[static_cast<size_t>(m)]);
    return sorted;
}

// Every stroke count and digit pair is clustered on its own and yields at most perDigit templates,
// fewer if its pool is smaller.
std::vector<ChosenTemplate> ChooseTemplates(const std::vector<LabelledGlyph>& samples, MatchingMethod& method,
                                            const TrainerSettings& settings)
{
    // Group by (stroke count, digit); std::map keeps both ascending.
    std::map<int, std::map<int, std::vector<GlyphPtr>>> groups;
    // Missing and strokeless glyphs are dropped, so each group that exists has at least one
    // sample.
    for (const LabelledGlyph& s : samples)
        if (s.glyph && s.glyph->Length() > 0)
            groups[s.glyph->Length()][s.digit].push_back(s.glyph);

    std::vector<ChosenTemplate> chosen;
    for (auto& [strokeCount, byDigit] : groups)
    {
        for (auto& [digit, glyphs] : byDigit)
        {
            std::vector<GlyphPtr> pool;
            // The pool bounds the work, as the matrix needs n * (n - 1) matches: 9900 for 100
            // candidates. The lower limit of 1 keeps the pool from being empty.
            for (size_t i : EvenlySpread(glyphs.size(), static_cast<size_t>(std::max(settings.poolLimit, 1))))
                pool.push_back(glyphs[i]);
            std::vector<GlyphPtr> intruders;
            for (auto& [otherDigit, others] : byDigit)
                if (otherDigit != digit)
                    for (size_t i : EvenlySpread(others.size(), static_cast<size_t>(std::max(settings.intrudersPerDigit, 0))))
                        intruders.push_back(others[i]);

            // Separation of each candidate: mean cost of the nearest other-digit samples.
            const size_t n = pool.size();
            std::vector<double> separation(n, 0.0);
            if (!intruders.empty() && settings.nearestIntruders > 0)
                for (size_t j = 0; j < n; ++j)
                {
                    std::vector<double> costs;
                    for (const GlyphPtr& o : intruders)
                        costs.push_back(PairCost(method, o, pool[j]));
                    // take is at least 1 here, so the division below is defined. Only the lowest
                    // costs need sorting: from 0.5, 0.1 and 0.3 with two nearest, the mean is 0.2.
                    size_t take = std::min(costs.size(), static_cast<size_t>(settings.nearestIntruders));
                    std::partial_sort(costs.begin(), costs.begin() + static_cast<std::ptrdiff_t>(take), costs.end());
                    double mean = std::accumulate(costs.begin(), costs.begin() + static_cast<std::ptrdiff_t>(take), 0.0) /
                                  static_cast<double>(take);
                    // Far beyond the threshold every intruder is equally harmless.
                    separation[j] = std::min(mean, kSeparationCapInThresholds * static_cast<double>(method.threshold));
                }

            std::vector<std::vector<double>> cost(n, std::vector<double>(n, 0.0));
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j < n; ++j)
                    cost[i][j] = (i == j ? 0.0 : PairCost(method, pool[i], pool[j])) -
                                 static_cast<double>(settings.separationWeight) * separation[j];

            std::vector<int> medoids = KMedoids(cost, settings.perDigit, settings.maxIterations);
            // The medoids index the pool, not the full group, whereas the recorded sample count is
            // that of the full group. Ranks start at 1 for the largest cluster.
            for (size_t r = 0; r < medoids.size(); ++r)
                chosen.push_back({digit, strokeCount, static_cast<int>(r) + 1, static_cast<int>(glyphs.size()),
                                  pool[static_cast<size_t>(medoids[r])]});
        }
    }
    // The loops ran by stroke count first; this puts the digit first, so all templates of a digit
    // stand together.
    std::stable_sort(chosen.begin(), chosen.end(), [](const ChosenTemplate& a, const ChosenTemplate& b) {
        if (a.digit != b.digit)
            return a.digit < b.digit;
        if (a.strokeCount != b.strokeCount)
            return a.strokeCount < b.strokeCount;
        return a.rank < b.rank;
    });
    return chosen;
}

std::shared_ptr<GlyphNumberExtension> MakeTemplate(const ChosenTemplate& chosen)
{
    StrokeArray strokes;
    // Copies the points into new strokes, so the template shares none with the sample. A null
    // stroke becomes an empty one, which keeps the stroke count unchanged. The chosen glyph itself
    // must not be null.
    for (const StrokePtr& s : *chosen.glyph)
        strokes.push_back(std::make_shared<Stroke>(s ? s->points : std::vector<Vec2>{}));
    // Digit 4 with 2 strokes and rank 1 is named "d4-s2-1".
    std::string name = "d" + std::to_string(chosen.digit) + "-s" + std::to_string(chosen.strokeCount) + "-" +
                       std::to_string(chosen.rank);
    return std::make_shared<GlyphNumberExtension>(std::move(strokes), std::move(name), chosen.digit);
}

} // namespace InkMatchTool
