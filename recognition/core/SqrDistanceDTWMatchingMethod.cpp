#include "recognition/core/SqrDistanceDTWMatchingMethod.h"

#include <algorithm>
#include <limits>

#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

namespace
{
/// Start of a running minimum: above every cost, and kept when every value is not a number.
constexpr float kNoCost = std::numeric_limits<float>::infinity();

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

// Least cost of a table row, passing over costs that are not numbers (a path through one ends
// in NaN, which no bound needs to cover).
float LeastCost(const DTWNode* row, int m)
{
    float least = std::numeric_limits<float>::infinity();
    for (int j = 0; j < m; ++j)
        least = row[j].cost < least ? row[j].cost : least;
    return least;
}
} // namespace

void SqrDistanceDTWMatchingMethod::BuildDTW()
{
    float unused = 0.0f;
    FillDTW(nullptr, unused);
}

// Classic dynamic-time-warping recurrence, O(n m) per table. Cell (i, j) of the inverse table
// pairs source point n - 1 - i with target point j. Both tables read one matrix of squared
// distances. Every cell needs only the cells above and to its left, so the fill order (two
// rows at a time, both tables side by side) does not change the result.
//
// Early stop. A path from the first cell to the last visits every row and every column, and
// its cost is a float sum, in path order, of squared distances (never negative). Dropping
// terms or lowering them never raises such a sum (rounding is monotone), so the last cell costs
// at least: the first cell's distance followed by the least distance of every later row (or
// column), summed in path order; and after a row has been filled, the least cell of that row
// followed by the least distances of the rows still to come.
bool SqrDistanceDTWMatchingMethod::FillDTW(const TableLimit* limit, float& bound)
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    directDTW.ResizeForOverwrite(n, m);
    inverseDTW.ResizeForOverwrite(n, m);
    if (n == 0 || m == 0)
        return true;
    sqrDistances.ResizeForOverwrite(n, m);
    if (limit)
    {
        rowLeast.resize(static_cast<std::size_t>(n));
        columnLeast.assign(static_cast<std::size_t>(m), kNoCost);
    }
    // Target coordinates side by side, so that the loops below run on vector registers (the
    // same operations as Vec2::SqrDistance, element by element).
    targetX.resize(static_cast<std::size_t>(m));
    targetY.resize(static_cast<std::size_t>(m));
    for (int j = 0; j < m; ++j)
    {
        targetX[static_cast<std::size_t>(j)] = t[j].x;
        targetY[static_cast<std::size_t>(j)] = t[j].y;
    }
    const float* tx = targetX.data();
    const float* ty = targetY.data();
    for (int i = 0; i < n; ++i)
    {
        float* row = sqrDistances.Row(i);
        const Vec2 p = s[i];
        if (!limit)
        {
            for (int j = 0; j < m; ++j)
            {
                const float dx = p.x - tx[j];
                const float dy = p.y - ty[j];
                row[j] = dx * dx + dy * dy;
            }
            continue;
        }
        float* column = columnLeast.data();
        for (int j = 0; j < m; ++j)
        {
            const float dx = p.x - tx[j];
            const float dy = p.y - ty[j];
            const float d = dx * dx + dy * dy;
            row[j] = d;
            column[j] = d < column[j] ? d : column[j];
        }
        // Four running minima keep the comparisons independent.
        float lane[4] = {kNoCost, kNoCost, kNoCost, kNoCost};
        int j = 0;
        for (; j + 4 <= m; j += 4)
        {
            for (int k = 0; k < 4; ++k)
                lane[k] = row[j + k] < lane[k] ? row[j + k] : lane[k];
        }
        for (; j < m; ++j)
            lane[0] = row[j] < lane[0] ? row[j] : lane[0];
        const float low = lane[1] < lane[0] ? lane[1] : lane[0];
        const float high = lane[3] < lane[2] ? lane[3] : lane[2];
        rowLeast[static_cast<std::size_t>(i)] = high < low ? high : low;
    }
    auto inverseRow = [&](int i) { return sqrDistances.Row(n - 1 - i); };

    // The direct table meets source rows 0 .. n-1 in order, the inverse one n-1 .. 0.
    auto directRest = [&](float sum, int fromRow) {
        for (int r = fromRow; r < n; ++r)
            sum += rowLeast[static_cast<std::size_t>(r)];
        return sum;
    };
    auto inverseRest = [&](float sum, int fromRow) {
        for (int r = fromRow; r < n; ++r)
            sum += rowLeast[static_cast<std::size_t>(n - 1 - r)];
        return sum;
    };
    // The method's bound from bounds of the two tables' last cells. A term that is not a
    // number drops out of the lower of the two (its table's path would cost NaN).
    float directEnds = 0.0f;
    float inverseEnds = 0.0f;
    if (limit && limit->endScale != 0.0f)
    {
        directEnds = limit->endScale * (sqrDistances(0, 0) + sqrDistances(n - 1, m - 1));
        inverseEnds = limit->endScale * (sqrDistances(n - 1, 0) + sqrDistances(0, m - 1));
    }
    auto reached = [&](float direct, float inverse) {
        const float d = direct * limit->scale + directEnds;
        const float i = inverse * limit->scale + inverseEnds;
        const float least = (d < i ? d : i) - limit->margin;
        if (!limit->limit->Reached(least, limit->weight))
            return false;
        bound = least;
        return true;
    };
    if (limit)
    {
        const float startDirect = sqrDistances.Row(0)[0];
        const float startInverse = inverseRow(0)[0];
        float columnsDirect = startDirect;
        float columnsInverse = startInverse;
        for (int j = 1; j < m; ++j)
        {
            columnsDirect += columnLeast[static_cast<std::size_t>(j)];
            columnsInverse += columnLeast[static_cast<std::size_t>(j)];
        }
        const float rowsDirect = directRest(startDirect, 1);
        const float rowsInverse = inverseRest(startInverse, 1);
        const float direct = rowsDirect > columnsDirect ? rowsDirect : columnsDirect;
        const float inverse = rowsInverse > columnsInverse ? rowsInverse : columnsInverse;
        if (reached(direct, inverse))
            return false;
    }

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
        if (limit && i + 1 < n - 1)
        {
            const float directBound = directRest(LeastCost(directDTW.Row(i + 1), m), i + 2);
            const float inverseBound = inverseRest(LeastCost(inverseDTW.Row(i + 1), m), i + 2);
            if (reached(directBound, inverseBound))
                return false;
        }
    }
    if (i < n)
    {
        SingleRow(directDTW, i, sqrDistances.Row(i));
        SingleRow(inverseDTW, i, inverseRow(i));
    }
    return true;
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

float SqrDistanceDTWMatchingMethod::MostStrokeWeight(const Stroke& a, const Stroke& b) const
{
    return static_cast<float>(a.Length() + b.Length() - 1);
}

std::optional<StrokeToStrokeMatchingMethod::StrokeCostBound>
SqrDistanceDTWMatchingMethod::BoundStrokeMatch(const CostLimit& limit)
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    if (n < 2 || m < 2)
        return std::nullopt;
    TableLimit tableLimit;
    tableLimit.limit = &limit;
    tableLimit.weight = static_cast<float>(n + m - 1);
    float bound = 0.0f;
    if (!FillDTW(&tableLimit, bound))
        return StrokeCostBound{bound, tableLimit.weight};
    // Complete tables: the cost and weight GetStrokeMatch reports.
    const bool direct = directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
    const float cost = direct ? directDTW(n - 1, m - 1).cost : inverseDTW(n - 1, m - 1).cost;
    BacktrackPath(direct, pathA, pathB);
    return StrokeCostBound{cost, static_cast<float>(pathA.size())};
}

} // namespace Scrivio::InkMatch
