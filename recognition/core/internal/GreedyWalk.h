#pragma once
// Greedy point walk shared by the squared-distance and memory-cost methods.

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "recognition/core/GlyphMatch.h"

namespace Scrivio::InkMatch::internal
{

/// Walks from the first pair to the last: the source from its start (or from its end when
/// `reversed`), the target forwards. The diagonal step is taken whenever it is no worse than the
/// better single step; between the single steps a target step wins a tie. stepCost(i, j, ni, nj)
/// prices the step from pair (i, j) to pair (ni, nj); visit(i, j) sees every pair in path order.
/// Returns the accumulated cost.
template <typename StepCost, typename Visit>
float GreedyWalkVisit(int n, int m, bool reversed, float startCost, const StepCost& stepCost, Visit&& visit)
{
    const int di = reversed ? -1 : 1;
    const int iEnd = reversed ? 0 : n - 1;
    int i = reversed ? n - 1 : 0;
    int j = 0;
    visit(i, j);
    float cost = startCost;

    while (i != iEnd && j < m - 1)
    {
        const float D = stepCost(i, j, i + di, j + 1);
        const float A = stepCost(i, j, i + di, j);
        const float B = stepCost(i, j, i, j + 1);
        if (A < B)
        {
            if (D <= A)
            {
                i += di;
                ++j;
                cost += D;
            }
            else
            {
                i += di;
                cost += A;
            }
        }
        else if (D <= B)
        {
            i += di;
            ++j;
            cost += D;
        }
        else
        {
            ++j;
            cost += B;
        }
        visit(i, j);
    }
    while (i != iEnd)
    {
        cost += stepCost(i, j, i + di, j);
        i += di;
        visit(i, j);
    }
    while (j < m - 1)
    {
        cost += stepCost(i, j, i, j + 1);
        ++j;
        visit(i, j);
    }
    return cost;
}

/// GreedyWalkVisit recording the path's source and target indices.
template <typename StepCost>
float GreedyWalk(int n, int m, bool reversed, float startCost, const StepCost& stepCost,
                 std::vector<int>& aIndices, std::vector<int>& bIndices)
{
    aIndices.clear();
    bIndices.clear();
    aIndices.reserve(static_cast<std::size_t>(n + m));
    bIndices.reserve(static_cast<std::size_t>(n + m));
    return GreedyWalkVisit(n, m, reversed, startCost, stepCost, [&](int i, int j) {
        aIndices.push_back(i);
        bIndices.push_back(j);
    });
}

/// The bits of `a` when `pick`, else those of `b`, chosen with masks: compilers turn a plain
/// conditional between floats into a branch.
inline float SelectBits(bool pick, float a, float b)
{
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(pick);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

/// The walk of GreedyWalkVisit taken a step or a stretch at a time, without recording its
/// path: the same choices and the same float sum.
struct GreedyWalker
{
    GreedyWalker(int n, int m, bool reversed, float startCost)
        : i(reversed ? n - 1 : 0), di(reversed ? -1 : 1), iEnd(reversed ? 0 : n - 1), jEnd(m - 1), cost(startCost)
    {
    }

    /// Whether the walk has reached its last pair.
    bool Done() const { return i == iEnd && j == jEnd; }
    /// Most pairs the finished walk can have: every further step advances at least one index.
    int MostPairs() const { return pairs + (i > iEnd ? i - iEnd : iEnd - i) + (jEnd - j); }

    /// Takes the next step, choosing with selects instead of branches; the walk must not be
    /// done. Always inlined, as is Advance: the walk is the inner loop of a cast, and a call per
    /// step would cost as much as the step.
    template <typename StepCost>
    [[gnu::always_inline]] inline void Step(const StepCost& stepCost)
    {
        if (i != iEnd && j != jEnd)
        {
            const float D = stepCost(i, j, i + di, j + 1);
            const float A = stepCost(i, j, i + di, j);
            const float B = stepCost(i, j, i, j + 1);
            // GreedyWalkVisit's rule: diagonal when D is no worse than the better single step,
            // the source step only when it is strictly better than the target step.
            const bool sourceStep = A < B;
            const float single = SelectBits(sourceStep, A, B);
            const bool diagonal = D <= single;
            cost += SelectBits(diagonal, D, single);
            i += di * static_cast<int>(diagonal | sourceStep);
            j += static_cast<int>(diagonal | !sourceStep);
        }
        else if (i != iEnd)
        {
            cost += stepCost(i, j, i + di, j);
            i += di;
        }
        else
        {
            cost += stepCost(i, j, i, j + 1);
            ++j;
        }
        ++pairs;
    }

    /// Takes up to `steps` further steps (fewer when the walk ends), with the branches of
    /// GreedyWalkVisit on local copies of the state. For a long stretch of one walk this beats
    /// Step about threefold: its choices come in runs the processor predicts, while Step's
    /// selects make every step wait for the one before. Step wins for the few steps of two
    /// walks taken in turn, which the processor overlaps.
    template <typename StepCost>
    [[gnu::always_inline]] inline void Advance(int steps, const StepCost& stepCost)
    {
        int ci = i;
        int cj = j;
        float sum = cost;
        int left = steps;
        while (left > 0 && ci != iEnd && cj != jEnd)
        {
            const float D = stepCost(ci, cj, ci + di, cj + 1);
            const float A = stepCost(ci, cj, ci + di, cj);
            const float B = stepCost(ci, cj, ci, cj + 1);
            if (A < B)
            {
                if (D <= A)
                {
                    ci += di;
                    ++cj;
                    sum += D;
                }
                else
                {
                    ci += di;
                    sum += A;
                }
            }
            else if (D <= B)
            {
                ci += di;
                ++cj;
                sum += D;
            }
            else
            {
                ++cj;
                sum += B;
            }
            --left;
        }
        for (; left > 0 && ci != iEnd; --left)
        {
            sum += stepCost(ci, cj, ci + di, cj);
            ci += di;
        }
        for (; left > 0 && cj != jEnd; --left)
        {
            sum += stepCost(ci, cj, ci, cj + 1);
            ++cj;
        }
        i = ci;
        j = cj;
        cost = sum;
        pairs += steps - left;
    }

    int i = 0;
    int j = 0;
    int di = 1;
    int iEnd = 0;
    int jEnd = 0;
    float cost = 0.0f; ///< sum so far, accumulated in path order
    int pairs = 1;     ///< pairs visited so far
};

/// Runs both walks of a stroke pair to their ends, one after the other (see Advance).
template <typename StepCost>
void FinishBothWalks(GreedyWalker& direct, GreedyWalker& reversed, const StepCost& stepCost)
{
    constexpr int kAllSteps = std::numeric_limits<int>::max();
    direct.Advance(kAllSteps, stepCost);
    reversed.Advance(kAllSteps, stepCost);
}

/// Both walks of a stroke pair (source read forwards, then backwards) and the pairing of the
/// cheaper one; the reversed walk wins a tie. Weight = number of point pairs.
template <typename StepCost>
GlyphMatch::StrokeMatch CheaperGreedyWalk(const StrokePtr& source, const StrokePtr& target, float directStart,
                                          float reversedStart, const StepCost& stepCost)
{
    const int n = source->Length();
    const int m = target->Length();
    std::vector<int> a, b, ra, rb;
    const float direct = GreedyWalk(n, m, false, directStart, stepCost, a, b);
    const float reversed = GreedyWalk(n, m, true, reversedStart, stepCost, ra, rb);
    if (direct < reversed)
    {
        const auto pairs = static_cast<float>(a.size());
        return GlyphMatch::StrokeMatch(direct, pairs, source, target, std::move(a), std::move(b));
    }
    const auto pairs = static_cast<float>(ra.size());
    return GlyphMatch::StrokeMatch(reversed, pairs, source, target, std::move(ra), std::move(rb));
}

} // namespace Scrivio::InkMatch::internal
