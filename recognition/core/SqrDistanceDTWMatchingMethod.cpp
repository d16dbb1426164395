#include "recognition/core/SqrDistanceDTWMatchingMethod.h"

#include <algorithm>

#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

namespace
{
// One interior cell of the warping recurrence: the cheapest predecessor plus the distance.
inline void Cell(DTWNode* row, const DTWNode* above, const float* distances, int j)
{
    row[j] = DTWNode(above[j].cost, row[j - 1].cost, above[j - 1].cost) + distances[j];
}

// Rows i and i + 1 of both tables, each second row one cell behind its first. Each row is a
// serial chain of cell costs; four chains side by side let the processor overlap them. The
// cells see exactly the same inputs as in a row-by-row fill.
struct RowPairs
{
    const DTWNode* above;
    DTWNode* first;
    DTWNode* second;
    const float* dFirst;
    const float* dSecond;

    RowPairs(Matrix<DTWNode>& table, int i, const float* distancesFirst, const float* distancesSecond)
        : above(table.Row(i - 1)), first(table.Row(i)), second(table.Row(i + 1)), dFirst(distancesFirst),
          dSecond(distancesSecond)
    {
        first[0] = DTWNode(above[0].cost + dFirst[0], DTWPrev::PrevI);
        second[0] = DTWNode(first[0].cost + dSecond[0], DTWPrev::PrevI);
    }
    void Step(int j) const
    {
        Cell(first, above, dFirst, j);
        Cell(second, first, dSecond, j - 1);
    }
};

void FillRowPairs(const RowPairs& a, const RowPairs& b, int m)
{
    if (m < 2)
        return;
    Cell(a.first, a.above, a.dFirst, 1);
    Cell(b.first, b.above, b.dFirst, 1);
    for (int j = 2; j < m; ++j)
    {
        a.Step(j);
        b.Step(j);
    }
    Cell(a.second, a.first, a.dSecond, m - 1);
    Cell(b.second, b.first, b.dSecond, m - 1);
}

void SingleRow(Matrix<DTWNode>& table, int i, const float* d)
{
    const DTWNode* above = table.Row(i - 1);
    DTWNode* row = table.Row(i);
    row[0] = DTWNode(above[0].cost + d[0], DTWPrev::PrevI);
    for (int j = 1; j < table.Cols(); ++j)
        Cell(row, above, d, j);
}
} // namespace

// Classic dynamic-time-warping recurrence, O(n m) per table. Cell (i, j) of the inverse table
// pairs source point n - 1 - i with target point j. Both tables read one matrix of squared
// distances. Every cell needs only the cells above and to its left, so the fill order (two
// rows at a time, both tables side by side) does not change the result.
void SqrDistanceDTWMatchingMethod::BuildDTW()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    directDTW.ResizeForOverwrite(n, m);
    inverseDTW.ResizeForOverwrite(n, m);
    if (n == 0 || m == 0)
        return;
    sqrDistances.ResizeForOverwrite(n, m);
    for (int i = 0; i < n; ++i)
    {
        float* row = sqrDistances.Row(i);
        const Vec2 p = s[i];
        for (int j = 0; j < m; ++j)
            row[j] = Vec2::SqrDistance(p, t[j]);
    }
    auto inverseRow = [&](int i) { return sqrDistances.Row(n - 1 - i); };

    // First row: only target steps.
    {
        const float* dDirect = sqrDistances.Row(0);
        const float* dInverse = inverseRow(0);
        DTWNode* direct = directDTW.Row(0);
        DTWNode* inverse = inverseDTW.Row(0);
        direct[0] = DTWNode(dDirect[0], DTWPrev::None);
        inverse[0] = DTWNode(dInverse[0], DTWPrev::None);
        for (int j = 1; j < m; ++j)
        {
            direct[j] = DTWNode(direct[j - 1].cost + dDirect[j], DTWPrev::PrevJ);
            inverse[j] = DTWNode(inverse[j - 1].cost + dInverse[j], DTWPrev::PrevJ);
        }
    }
    int i = 1;
    for (; i + 1 < n; i += 2)
    {
        const RowPairs direct(directDTW, i, sqrDistances.Row(i), sqrDistances.Row(i + 1));
        const RowPairs inverse(inverseDTW, i, inverseRow(i), inverseRow(i + 1));
        FillRowPairs(direct, inverse, m);
    }
    if (i < n)
    {
        SingleRow(directDTW, i, sqrDistances.Row(i));
        SingleRow(inverseDTW, i, inverseRow(i));
    }
}

void SqrDistanceDTWMatchingMethod::BacktrackPath(bool direct, std::vector<int>& aIndices,
                                                 std::vector<int>& bIndices) const
{
    const Matrix<DTWNode>& table = direct ? directDTW : inverseDTW;
    const int n = table.Rows();
    aIndices.clear();
    bIndices.clear();
    aIndices.reserve(static_cast<std::size_t>(n + table.Cols()));
    bIndices.reserve(static_cast<std::size_t>(n + table.Cols()));
    int i = n - 1;
    int j = table.Cols() - 1;
    // Every step lowers i + j by at least one, so the walk ends within n + m cells.
    for (int guard = n + table.Cols(); guard > 0; --guard)
    {
        aIndices.push_back(direct ? i : n - 1 - i);
        bIndices.push_back(j);
        const auto step = static_cast<unsigned>(table(i, j).prevNode);
        if (step == 0)
            break;
        i -= static_cast<int>(step & 1u);
        j -= static_cast<int>((step >> 1) & 1u);
    }
    std::reverse(aIndices.begin(), aIndices.end());
    std::reverse(bIndices.begin(), bIndices.end());
}

std::optional<GlyphMatch::StrokeMatch> SqrDistanceDTWMatchingMethod::GetStrokeMatch()
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    if (n < 2 || m < 2)
        return std::nullopt;
    BuildDTW();
    const bool direct = directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
    const float cost = direct ? directDTW(n - 1, m - 1).cost : inverseDTW(n - 1, m - 1).cost;
    std::vector<int> a, b;
    BacktrackPath(direct, a, b);
    const auto pairs = static_cast<float>(a.size());
    return StrokeMatch(cost, pairs, srcStroke, tgtStroke, std::move(a), std::move(b));
}

} // namespace Scrivio::InkMatch
