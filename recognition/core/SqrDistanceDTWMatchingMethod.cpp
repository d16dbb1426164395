#include "recognition/core/SqrDistanceDTWMatchingMethod.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

namespace
{
/// Start of a running minimum: above every cost, and kept when every value is not a number.
constexpr float kNoCost = std::numeric_limits<float>::infinity();

// One interior cell of the warping recurrence: the cheapest predecessor plus the distance,
// exactly as DTWNode chooses it (the smaller single step, the diagonal only when strictly
// cheaper), so that its step can be told again from the three costs when backtracking.
inline float CellCost(float costPI, float costPJ, float costPIJ, float distance)
{
    const float single = costPJ < costPI ? costPJ : costPI;
    return (costPIJ < single ? costPIJ : single) + distance;
}

inline void Cell(float* row, const float* above, const float* distances, int j)
{
    row[j] = CellCost(above[j], row[j - 1], above[j - 1], distances[j]);
}

// Rows first .. first + K - 1 of a table, each one cell behind the row above it: K serial
// chains of cell costs side by side, which the processor overlaps, kept in registers from step
// to step. Every cell needs only the cells above and to its left, so each sees exactly the
// inputs of a row-by-row fill.
template <int K>
void FillStrip(Matrix<float>& table, int first, const float* const* distances)
{
    const int m = table.Cols();
    float* rows[K + 1];
    rows[0] = table.Row(first - 1);
    for (int k = 0; k < K; ++k)
        rows[k + 1] = table.Row(first + k);
    for (int k = 0; k < K; ++k)
        rows[k + 1][0] = rows[k][0] + distances[k][0];
    // Step j fills column j - k of row k; the ramps at both ends skip the columns outside.
    auto ramp = [&](int j) {
        for (int k = 0; k < K; ++k)
        {
            const int c = j - k;
            if (c >= 1 && c < m)
                Cell(rows[k + 1], rows[k], distances[k], c);
        }
    };
    int j = 1;
    for (; j < K && j < m + K - 1; ++j)
        ramp(j);
    if (j < m)
    {
        // Row k's cell of the last step and of the one before (row k - 1's are its PI and PIJ).
        float last[K];
        float before[K];
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k)
        {
            last[k] = rows[k + 1][j - 1 - k];
            before[k] = k + 1 < K ? rows[k + 1][j - 2 - k] : 0.0f;
        }
        const float* above = rows[0];
        // Unrolled, so that the chains' values stay in registers.
        for (; j < m; ++j)
        {
            float next[K];
            next[0] = CellCost(above[j], last[0], above[j - 1], distances[0][j]);
#pragma GCC unroll 8
            for (int k = 1; k < K; ++k)
                next[k] = CellCost(last[k - 1], last[k], before[k - 1], distances[k][j - k]);
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k)
            {
                before[k] = last[k];
                last[k] = next[k];
                rows[k + 1][j - k] = next[k];
            }
        }
    }
    for (; j < m + K - 1; ++j)
        ramp(j);
}

// Least cost of a table row, passing over costs that are not numbers (a path through one ends
// in NaN, which no bound needs to cover). Four running minima keep the comparisons independent.
float LeastCost(const float* row, int m)
{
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
    return high < low ? high : low;
}

// The step into cell (i, j) of a cost table: the one its cost was computed from.
DTWPrev StepInto(const Matrix<float>& table, int i, int j)
{
    if (i == 0)
        return j == 0 ? DTWPrev::None : DTWPrev::PrevJ;
    if (j == 0)
        return DTWPrev::PrevI;
    return DTWNode(table(i - 1, j), table(i, j - 1), table(i - 1, j - 1)).prevNode;
}

// A bound raised to `bound` when that is higher; a bound that is not a number changes nothing.
inline float Raised(float least, float bound)
{
    return bound > least ? bound : least;
}

bool SamePoints(const std::vector<Vec2>& kept, const Stroke& stroke)
{
    static_assert(sizeof(Vec2) == 2 * sizeof(float), "points are compared as their bytes");
    return kept.size() == stroke.points.size() &&
           (kept.empty() || std::memcmp(kept.data(), stroke.points.data(), kept.size() * sizeof(Vec2)) == 0);
}

bool AllFinite(const Stroke& stroke)
{
    for (const Vec2& p : stroke)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    return true;
}

} // namespace

// Reached is monotone in the cost: it sums the pair's cost with the other pairs' bounds in float
// (monotone), divides by a positive weight sum and compares the root with the best; so every
// cost at or above one that reached the limit reaches it too, and every cost at or below one
// that did not, does not.
bool SqrDistanceDTWMatchingMethod::ReachTest::operator()(float cost)
{
    if (cost >= reachedFrom)
        return true;
    if (cost <= shortOf)
        return false;
    const bool reached = limit.Reached(cost, weight);
    if (cost == cost)
        (reached ? reachedFrom : shortOf) = cost;
    return reached;
}

void SqrDistanceDTWMatchingMethod::StartPair()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    if (pairKnown && SamePoints(pairSource, s) && SamePoints(pairTarget, t))
        return;
    pairKnown = true;
    pairSource.assign(s.begin(), s.end());
    pairTarget.assign(t.begin(), t.end());
    finitePoints.reset();
    const int n = s.Length();
    const int m = t.Length();
    directCost.ResizeForOverwrite(n, m);
    inverseCost.ResizeForOverwrite(n, m);
    // Rows padded to whole groups of four, at targets infinitely far away: a padding distance
    // is infinite (or NaN from an infinite source point), which lowers no minimum.
    const int paddedM = (m + 3) / 4 * 4;
    sqrDistances.ResizeForOverwrite(n, paddedM);
    rowLeast.resize(static_cast<std::size_t>(n));
    columnLeast.assign(static_cast<std::size_t>(paddedM), kNoCost);
    // Target coordinates side by side, so that the distance rows run on vector registers (the
    // same operations as Vec2::SqrDistance, element by element).
    targetX.assign(static_cast<std::size_t>(paddedM), kNoCost);
    targetY.assign(static_cast<std::size_t>(paddedM), kNoCost);
    for (int j = 0; j < m; ++j)
    {
        targetX[static_cast<std::size_t>(j)] = t[j].x;
        targetY[static_cast<std::size_t>(j)] = t[j].y;
    }
    rowsAbove = 0;
    rowsBelow = n;
    directFill = {};
    inverseFill = {};
    if (n == 0 || m == 0)
        return;
    directFirst = Vec2::SqrDistance(s[0], t[0]);
    directLast = Vec2::SqrDistance(s[n - 1], t[m - 1]);
    inverseFirst = Vec2::SqrDistance(s[n - 1], t[0]);
    inverseLast = Vec2::SqrDistance(s[0], t[m - 1]);
    directRowSum = directFirst;
    inverseRowSum = inverseFirst;
    // The first and the last cell of a path of two or more cells.
    if (n + m > 2)
    {
        directFill.least = directFirst + directLast;
        inverseFill.least = inverseFirst + inverseLast;
    }
}

void SqrDistanceDTWMatchingMethod::DistanceRow(int i)
{
    // Four floats side by side (a vector register where there is one): the same operations as
    // Vec2::SqrDistance and the comparisons of a running minimum, element by element.
    using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
    const int paddedM = sqrDistances.Cols();
    float* row = sqrDistances.Row(i);
    const Vec2 p = (*srcStroke)[i];
    const float* tx = targetX.data();
    const float* ty = targetY.data();
    float* column = columnLeast.data();
    const Lanes px = {p.x, p.x, p.x, p.x};
    const Lanes py = {p.y, p.y, p.y, p.y};
    Lanes least = {kNoCost, kNoCost, kNoCost, kNoCost};
    for (int j = 0; j < paddedM; j += 4)
    {
        Lanes x;
        Lanes y;
        Lanes columnLow;
        std::memcpy(&x, tx + j, sizeof x);
        std::memcpy(&y, ty + j, sizeof y);
        std::memcpy(&columnLow, column + j, sizeof columnLow);
        const Lanes dx = px - x;
        const Lanes dy = py - y;
        const Lanes d = dx * dx + dy * dy;
        columnLow = d < columnLow ? d : columnLow;
        least = d < least ? d : least;
        std::memcpy(row + j, &d, sizeof d);
        std::memcpy(column + j, &columnLow, sizeof columnLow);
    }
    const float low = least[1] < least[0] ? least[1] : least[0];
    const float high = least[3] < least[2] ? least[3] : least[2];
    rowLeast[static_cast<std::size_t>(i)] = high < low ? high : low;
}

// Bounds while the distances are computed. A path from the first cell to the last visits every
// row and every column, and its cost is a float sum, in path order, of squared distances (never
// negative). Dropping terms or lowering them never raises such a sum (rounding is monotone), so
// the last cell costs at least a float sum, in path order, of some of its terms or of lower
// values: its first and last cell's distances with the least distance of any rows (or columns)
// in between. The direct path meets source rows 0 .. n-1 in order, the inverse one n-1 .. 0;
// both meet the target columns in order.
void SqrDistanceDTWMatchingMethod::NextDistanceRow(bool fromTop)
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    const int i = fromTop ? rowsAbove++ : --rowsBelow;
    DistanceRow(i);
    const bool inner = i >= 1 && i <= n - 2;
    if (inner && fromTop)
    {
        directRowSum += rowLeast[static_cast<std::size_t>(i)];
        directFill.least = Raised(directFill.least, directRowSum + directLast);
    }
    else if (inner)
    {
        inverseRowSum += rowLeast[static_cast<std::size_t>(i)];
        inverseFill.least = Raised(inverseFill.least, inverseRowSum + inverseLast);
    }
    if (rowsAbove < rowsBelow || n + m <= 2)
        return;
    // All rows known: every inner row, and every inner column.
    float directRows = directFirst;
    float inverseRows = inverseFirst;
    for (int r = 1; r <= n - 2; ++r)
    {
        directRows += rowLeast[static_cast<std::size_t>(r)];
        inverseRows += rowLeast[static_cast<std::size_t>(n - 1 - r)];
    }
    float directColumns = directFirst;
    float inverseColumns = inverseFirst;
    for (int c = 1; c <= m - 2; ++c)
    {
        directColumns += columnLeast[static_cast<std::size_t>(c)];
        inverseColumns += columnLeast[static_cast<std::size_t>(c)];
    }
    directFill.least = Raised(Raised(directFill.least, directRows + directLast), directColumns + directLast);
    inverseFill.least = Raised(Raised(inverseFill.least, inverseRows + inverseLast), inverseColumns + inverseLast);
}

// After table row `row` (< n - 1): the path leaves that row at one of its cells, whose cost is
// the float sum of the path so far, then crosses every later row and ends in the last cell.
float SqrDistanceDTWMatchingMethod::FilledRowsBound(bool direct, int row) const
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    float sum = LeastCost((direct ? directCost : inverseCost).Row(row), m);
    for (int r = row + 1; r <= n - 2; ++r)
        sum += rowLeast[static_cast<std::size_t>(direct ? r : n - 1 - r)];
    return sum + (direct ? directLast : inverseLast);
}

// Classic dynamic-time-warping recurrence, O(n m) per table. Cell (i, j) of the inverse table
// pairs source point n - 1 - i with target point j. Both tables read one matrix of squared
// distances.
void SqrDistanceDTWMatchingMethod::FillRows(bool direct, bool bounded)
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    Matrix<float>& table = direct ? directCost : inverseCost;
    TableProgress& fill = direct ? directFill : inverseFill;
    auto distances = [&](int tableRow) { return sqrDistances.Row(direct ? tableRow : n - 1 - tableRow); };
    const int first = fill.rows;
    if (first == 0)
    {
        // First row: only target steps.
        const float* d = distances(0);
        float* row = table.Row(0);
        row[0] = d[0];
        for (int j = 1; j < m; ++j)
            row[j] = row[j - 1] + d[j];
        fill.rows = 1;
    }
    else if (first + 4 <= n)
    {
        const float* d[4] = {distances(first), distances(first + 1), distances(first + 2), distances(first + 3)};
        FillStrip<4>(table, first, d);
        fill.rows = first + 4;
    }
    else
    {
        const float* d[1] = {distances(first)};
        FillStrip<1>(table, first, d);
        fill.rows = first + 1;
    }
    if (fill.rows == n)
        fill.least = table(n - 1, m - 1);
    else if (bounded)
        fill.least = Raised(fill.least, FilledRowsBound(direct, fill.rows - 1));
}

void SqrDistanceDTWMatchingMethod::BuildDTW()
{
    StartPair();
    const int n = srcStroke->Length();
    if (tgtStroke->Length() == 0)
    {
        directDTW.ResizeForOverwrite(n, 0);
        inverseDTW.ResizeForOverwrite(n, 0);
        return;
    }
    while (rowsAbove < rowsBelow)
        NextDistanceRow(true);
    while (directFill.rows < n)
        FillRows(true, false);
    while (inverseFill.rows < n)
        FillRows(false, false);
    // The tables with their steps.
    const int m = tgtStroke->Length();
    directDTW.ResizeForOverwrite(n, m);
    inverseDTW.ResizeForOverwrite(n, m);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < m; ++j)
        {
            directDTW(i, j) = DTWNode(directCost(i, j), StepInto(directCost, i, j));
            inverseDTW(i, j) = DTWNode(inverseCost(i, j), StepInto(inverseCost, i, j));
        }
    }
}

// The pair's path is that of the direct table when its cost is strictly below the inverse
// one's. A table need not be complete to settle that: once the other table is complete and
// below this one's bound (strictly for the direct one), the choice is known. That holds while
// no cost can be NaN, which needs a distance that is not a number, so only for finite points.
// A table whose own bound reaches the limit is left, and the pair given up once the lower of
// the two bounds reaches it.
bool SqrDistanceDTWMatchingMethod::FillDTW(const TableLimit* limit, float& bound, bool& direct)
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    direct = false;
    if (n == 0 || m == 0)
    {
        StartPair();
        return true;
    }
    std::optional<ReachTest> reach;
    float directEnds = 0.0f;
    float inverseEnds = 0.0f;
    // The method's bound from bounds qD and qI of the two tables: the lower of
    // scale * q + endScale * (the path's end pairs), less the margin. A term that is not a number
    // drops out of the lower of the two.
    auto methodBound = [&](float qD, float qI) {
        const float d = qD * limit->scale + directEnds;
        const float i = qI * limit->scale + inverseEnds;
        return (d < i ? d : i) - limit->margin;
    };
    if (limit)
    {
        reach.emplace(*limit->limit, limit->weight);
        const Stroke& s = *srcStroke;
        const Stroke& t = *tgtStroke;
        const float directPair = Vec2::SqrDistance(s[0], t[0]) + Vec2::SqrDistance(s[n - 1], t[m - 1]);
        const float inversePair = Vec2::SqrDistance(s[n - 1], t[0]) + Vec2::SqrDistance(s[0], t[m - 1]);
        if (limit->endScale != 0.0f)
        {
            directEnds = limit->endScale * directPair;
            inverseEnds = limit->endScale * inversePair;
        }
        // The end pairs alone often settle it, before any working state is touched.
        if (n + m > 2)
        {
            const float least = methodBound(directPair, inversePair);
            if ((*reach)(least))
            {
                bound = least;
                return false;
            }
        }
    }
    StartPair();
    for (;;)
    {
        const bool directDone = directFill.rows == n;
        const bool inverseDone = inverseFill.rows == n;
        if (limit)
        {
            const float least = methodBound(directFill.least, inverseFill.least);
            if ((*reach)(least))
            {
                bound = least;
                return false;
            }
        }
        if (directDone && inverseDone)
        {
            direct = directFill.least < inverseFill.least;
            return true;
        }
        // Told only when needed: most pairs never get here.
        auto finite = [&] {
            if (!finitePoints)
                finitePoints = AllFinite(*srcStroke) && AllFinite(*tgtStroke);
            return *finitePoints;
        };
        if (directDone && directFill.least < inverseFill.least && finite())
        {
            direct = true;
            return true;
        }
        if (inverseDone && inverseFill.least <= directFill.least && finite())
            return true;
        // Build the table still in question; of two, the one not given up, else the cheaper.
        bool onDirect = !directDone;
        if (!directDone && !inverseDone)
        {
            const bool directOut =
                limit && (*reach)(directFill.least * limit->scale + directEnds - limit->margin);
            const bool inverseOut =
                limit && (*reach)(inverseFill.least * limit->scale + inverseEnds - limit->margin);
            onDirect = inverseOut || (!directOut && directFill.least <= inverseFill.least);
        }
        if (rowsAbove < rowsBelow)
        {
            // Two rows between checks of the bounds.
            NextDistanceRow(onDirect);
            if (rowsAbove < rowsBelow)
                NextDistanceRow(onDirect);
        }
        else
            FillRows(onDirect, limit != nullptr);
    }
}

void SqrDistanceDTWMatchingMethod::BacktrackPath(bool direct, std::vector<int>& aIndices,
                                                 std::vector<int>& bIndices) const
{
    const Matrix<float>& table = direct ? directCost : inverseCost;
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
        const auto step = static_cast<unsigned>(StepInto(table, i, j));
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
    float unused = 0.0f;
    bool direct = false;
    FillDTW(nullptr, unused, direct);
    const float cost = direct ? directCost(n - 1, m - 1) : inverseCost(n - 1, m - 1);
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
    TableLimit tableLimit;
    tableLimit.limit = &limit;
    tableLimit.weight = static_cast<float>(n + m - 1);
    float bound = 0.0f;
    bool direct = false;
    if (!FillDTW(&tableLimit, bound, direct))
        return StrokeCostBound{bound, tableLimit.weight};
    // The path is known: the cost and weight GetStrokeMatch reports.
    const float cost = direct ? directCost(n - 1, m - 1) : inverseCost(n - 1, m - 1);
    BacktrackPath(direct, pathA, pathB);
    return StrokeCostBound{cost, static_cast<float>(pathA.size())};
}

} // namespace Scrivio::InkMatch
