/*
 * Supplies two building blocks for matching methods: a linear search for the cheapest template and
 * an optimal one-to-one assignment on a square cost matrix. The search relies on the virtual
 * Match, so a subclass that defines only the pairwise comparison gets it without further work. The
 * assignment solver depends on nothing but its matrix; it starts from a cheap greedy pairing and
 * repairs it one row at a time, reporting failure as nullopt.
 */
#include "recognition/core/MatchingMethod.h"

#include <limits>

#include "recognition/core/Glyph.h"

namespace Scrivio::InkMatch
{

int MatchingMethod::MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targets, GlyphMatchPtr& bestMatch)
{
    // Cleared before the null check, so a result of -1 comes with a null bestMatch. The threshold
    // plays no part here: the cheapest match is returned even when it costs more.
    bestMatch = nullptr;
    int bestIndex = -1;
    float bestCost = std::numeric_limits<float>::infinity();
    if (!targets)
        return -1;
    for (std::size_t i = 0; i < targets->size(); ++i)
    {
        const GlyphPtr& target = (*targets)[i];
        // Empty slots are skipped but still counted, so the returned index fits the caller's
        // array.
        if (!target)
            continue;
        GlyphMatchPtr match = Match(src, target);
        // Strictly lower: the first of equal costs wins; NaN and +infinity never win.
        if (match && match->Cost() < bestCost)
        {
            bestIndex = static_cast<int>(i);
            bestCost = match->Cost();
            bestMatch = std::move(match);
        }
    }
    return bestIndex;
}

// Hungarian method with row potentials u, column potentials v and slack values: one
// augmenting-path phase per unassigned row, each O(n^2), O(n^3) in all.
std::optional<std::vector<int>> MatchingMethod::HungarianMethod(const Matrix<float>& C)
{
    const int n = C.Rows();
    // Only square matrices are solved. An empty one yields an empty assignment, returned before
    // the code below reads column 0.
    if (C.Cols() != n)
        return std::nullopt;
    std::vector<int> L(static_cast<std::size_t>(n), -1); // row -> column
    std::vector<int> R(static_cast<std::size_t>(n), -1); // column -> row
    if (n == 0)
        return L;

    std::vector<float> u(static_cast<std::size_t>(n)), v(static_cast<std::size_t>(n));
    // u takes each row's minimum, then v each column's minimum of what remains, so that u[i] +
    // v[j] <= C(i, j) up to rounding. For rows (1, 2) and (1, 4) this gives u = (1, 1) and v = (0,
    // 1).
    for (int i = 0; i < n; ++i)
    {
        float m = C(i, 0);
        for (int j = 1; j < n; ++j)
            m = C(i, j) < m ? C(i, j) : m;
        u[i] = m;
    }
    for (int j = 0; j < n; ++j)
    {
        float m = C(0, j) - u[0];
        for (int i = 1; i < n; ++i)
        {
            const float s = C(i, j) - u[i];
            m = s < m ? s : m;
        }
        v[j] = m;
    }

    // Greedy start on the tight cells.
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            // The comparison is exact on purpose of a start only: a tight cell missed through
            // rounding is left to the phases below. In the example row 0 takes column 0, and row 1
            // finds its one tight cell occupied.
            if (C(i, j) == u[i] + v[j] && L[i] == -1 && R[j] == -1)
            {
                L[i] = j;
                R[j] = i;
            }
        }
    }

    auto lowestUnassignedRow = [&]() {
        for (int i = 0; i < n; ++i)
        {
            if (L[i] == -1)
                return i;
        }
        return -1;
    };

    std::vector<float> slack(static_cast<std::size_t>(n));
    std::vector<int> slackRow(static_cast<std::size_t>(n));
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::vector<char> treeRow(static_cast<std::size_t>(n));

    int root = lowestUnassignedRow();
    while (root != -1)
    {
        for (int j = 0; j < n; ++j)
        {
            // slack[j] is the least reduced cost from a tree row to column j, and slackRow[j] is
            // the row that gives it. A parent of -1 marks a column outside the tree.
            slack[j] = C(root, j) - u[root] - v[j];
            slackRow[j] = root;
            parent[j] = -1;
        }
        std::fill(treeRow.begin(), treeRow.end(), 0);
        treeRow[root] = 1;

        for (int iteration = 0; iteration < n; ++iteration)
        {
            // Smallest slack outside the tree, lowest index on ties; NaN is never picked.
            int j = -1;
            float best = std::numeric_limits<float>::infinity();
            for (int k = 0; k < n; ++k)
            {
                if (parent[k] == -1 && slack[k] < best)
                {
                    j = k;
                    best = slack[k];
                }
            }
            // No column outside the tree has a slack below +infinity, so the tree cannot grow and
            // no assignment is given.
            if (j == -1)
                return std::nullopt;

            const float delta = slack[j];
            if (delta > 0.0f)
            {
                // Raising tree rows and lowering tree columns by delta keeps tree cells tight and
                // makes column j tight too. Column j must still count as outside here, which is
                // why its parent is set only afterwards.
                for (int i = 0; i < n; ++i)
                {
                    if (treeRow[i])
                        u[i] += delta;
                }
                for (int k = 0; k < n; ++k)
                {
                    if (parent[k] != -1)
                        v[k] -= delta;
                    else
                        slack[k] -= delta;
                }
            }
            parent[j] = slackRow[j];

            if (R[j] == -1)
            {
                // A free column ends the phase. Walking back to the root, each row takes the new
                // column and hands its old one to the row before. In the example row 0 moves to
                // column 1 and row 1 gets column 0, for a total of 3 instead of 5.
                int row = parent[j];
                int col = j;
                for (int step = 0; step < n; ++step)
                {
                    const int old = L[row];
                    L[row] = col;
                    R[col] = row;
                    if (old == -1)
                        break;
                    col = old;
                    row = parent[old];
                }
                break;
            }

            // Column j is taken, so its row joins the tree and may offer cheaper ways to the
            // remaining columns.
            const int r = R[j];
            treeRow[r] = 1;
            for (int k = 0; k < n; ++k)
            {
                if (parent[k] != -1)
                    continue;
                const float s = C(r, k) - u[r] - v[k];
                if (s < slack[k])
                {
                    slack[k] = s;
                    slackRow[k] = r;
                }
            }
        }

        // Augmenting never unassigns a row, so the lowest free row must move up after each phase;
        // without the check below, a phase that made no progress would repeat forever.
        const int next = lowestUnassignedRow();
        if (next == -1)
            return L;
        if (next <= root)
            return std::nullopt; // the phase left its root unassigned
        root = next;
    }
    return L;
}

} // namespace Scrivio::InkMatch
