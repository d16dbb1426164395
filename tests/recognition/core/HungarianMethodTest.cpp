/*
 * Checks MatchingMethod::HungarianMethod, which takes a cost matrix and yields an optional vector
 * with the chosen column for each row. Apart from the trivial shapes, no exact vector is expected:
 * a result must be a permutation of the columns, and its total must equal the smallest one found
 * by trying all permutations. The permutation check comes before the total, because Total uses the
 * entries as column indices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "recognition/core/MatchingMethod.h"

using namespace Scrivio::InkMatch;

namespace
{
// Takes both dimensions from the number of rows, so it builds square matrices only and each row
// must hold at least that many values.
Matrix<float> FromRows(const std::vector<std::vector<float>>& rows)
{
    Matrix<float> m(static_cast<int>(rows.size()), static_cast<int>(rows.size()));
    for (int i = 0; i < m.Rows(); ++i)
        for (int j = 0; j < m.Cols(); ++j)
            m(i, j) = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    return m;
}

double Total(const Matrix<float>& c, const std::vector<int>& assignment)
{
    double sum = 0;
    for (int i = 0; i < c.Rows(); ++i)
        sum += c(i, assignment[static_cast<std::size_t>(i)]);
    return sum;
}

// Comparing the sorted copy with 0..n-1 catches a wrong length, a repeated column and an index out
// of range at once: {2, 0, 1} sorts to {0, 1, 2}, while {0, 0, 2} differs.
bool IsPermutation(const std::vector<int>& assignment, int n)
{
    std::vector<int> sorted = assignment;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(static_cast<std::size_t>(n));
    std::iota(expected.begin(), expected.end(), 0);
    return sorted == expected;
}

double BruteForceMinimum(const Matrix<float>& c)
{
    std::vector<int> p(static_cast<std::size_t>(c.Rows()));
    // next_permutation stops after the last order in sorted sequence, so the walk must begin with
    // the ascending one to visit all n! orders.
    std::iota(p.begin(), p.end(), 0);
    double best = INFINITY;
    do
        best = std::min(best, Total(c, p));
    while (std::next_permutation(p.begin(), p.end()));
    return best;
}
} // namespace

TEST(HungarianMethod, RowMinimaInOneColumnStillGiveAPermutation)
{
    // Each row is cheapest in column 0 (1, 2, 3), so picking per row would use that column three
    // times. The runner-up permutation costs 5 + 2 + 6 = 13.
    const Matrix<float> c = FromRows({{1, 5, 9}, {2, 4, 8}, {3, 7, 6}});
    const auto result = MatchingMethod::HungarianMethod(c);
    ASSERT_TRUE(result);
    EXPECT_TRUE(IsPermutation(*result, 3));
    EXPECT_DOUBLE_EQ(Total(c, *result), BruteForceMinimum(c)); // 1 + 4 + 6 = 11
    EXPECT_DOUBLE_EQ(Total(c, *result), 11.0);
}

TEST(HungarianMethod, EdgeShapes)
{
    const auto empty = MatchingMethod::HungarianMethod(Matrix<float>(0, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    const auto one = MatchingMethod::HungarianMethod(FromRows({{7}}));
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, std::vector<int>{0});
    // Costs that are not square give no value, unlike the 0 by 0 matrix, which gives an empty
    // assignment.
    EXPECT_FALSE(MatchingMethod::HungarianMethod(Matrix<float>(2, 3)));
}

TEST(HungarianMethod, OptimalAgainstBruteForceOnRandomMatrices)
{
    std::mt19937 rng(20261223);
    for (int n = 1; n <= 6; ++n)
    {
        for (int trial = 0; trial < 300; ++trial)
        {
            // Small integer costs give many ties; real costs a few exact ones.
            const bool ties = trial % 2 == 0;
            std::uniform_int_distribution<int> small(0, 3);
            std::uniform_real_distribution<float> real(0.0f, 10.0f);
            Matrix<float> c(n, n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    c(i, j) = ties ? static_cast<float>(small(rng)) : real(rng);
            SCOPED_TRACE("n " + std::to_string(n) + " trial " + std::to_string(trial));
            const auto result = MatchingMethod::HungarianMethod(c);
            ASSERT_TRUE(result);
            // Fatal, since the next line indexes the matrix with these entries.
            ASSERT_TRUE(IsPermutation(*result, n));
            // Ties allow several optimal permutations, so totals are compared, not vectors.
            EXPECT_NEAR(Total(c, *result), BruteForceMinimum(c), 1e-4);
        }
    }
}

TEST(HungarianMethod, NaNCostsGiveNoneOrAPermutationNeverACrash)
{
    std::mt19937 rng(7);
    int refused = 0;
    for (int n = 1; n <= 6; ++n)
    {
        for (int trial = 0; trial < 200; ++trial)
        {
            std::uniform_real_distribution<float> real(0.0f, 10.0f);
            // About one cell in five is NaN, so for n = 1 roughly 40 of the 200 matrices are a
            // single NaN row.
            std::bernoulli_distribution nan(0.2);
            Matrix<float> c(n, n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    c(i, j) = nan(rng) ? std::nanf("") : real(rng);
            const auto result = MatchingMethod::HungarianMethod(c);
            if (!result)
            {
                // Either outcome is allowed here. A returned result is checked for its form only,
                // as a minimum over NaN costs means nothing.
                ++refused;
                continue;
            }
            SCOPED_TRACE("n " + std::to_string(n) + " trial " + std::to_string(trial));
            EXPECT_TRUE(IsPermutation(*result, n));
        }
    }
    EXPECT_GT(refused, 0); // a NaN row does leave no column to pick
    Matrix<float> allNaN(2, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            allNaN(i, j) = std::nanf("");
    EXPECT_FALSE(MatchingMethod::HungarianMethod(allNaN));
}
