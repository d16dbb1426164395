#pragma once
// Greedy point walk shared by the squared-distance and memory-cost methods.

#include <vector>

namespace Scrivio::InkMatch::internal
{

/// Walks from the first pair to the last: the source from its start (or from its end when
/// `reversed`), the target forwards. The diagonal step is taken whenever it is no worse than the
/// better single step; between the single steps a target step wins a tie. stepCost(i, j, ni, nj)
/// prices the step from pair (i, j) to pair (ni, nj). Returns the accumulated cost.
template <typename StepCost>
float GreedyWalk(int n, int m, bool reversed, float startCost, const StepCost& stepCost,
                 std::vector<int>& aIndices, std::vector<int>& bIndices)
{
    const int di = reversed ? -1 : 1;
    const int iEnd = reversed ? 0 : n - 1;
    int i = reversed ? n - 1 : 0;
    int j = 0;
    aIndices.clear();
    bIndices.clear();
    aIndices.reserve(static_cast<std::size_t>(n + m));
    bIndices.reserve(static_cast<std::size_t>(n + m));
    aIndices.push_back(i);
    bIndices.push_back(j);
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
        aIndices.push_back(i);
        bIndices.push_back(j);
    }
    while (i != iEnd)
    {
        cost += stepCost(i, j, i + di, j);
        i += di;
        aIndices.push_back(i);
        bIndices.push_back(j);
    }
    while (j < m - 1)
    {
        cost += stepCost(i, j, i, j + 1);
        ++j;
        aIndices.push_back(i);
        bIndices.push_back(j);
    }
    return cost;
}

} // namespace Scrivio::InkMatch::internal
