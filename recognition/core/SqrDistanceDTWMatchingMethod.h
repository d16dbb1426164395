#pragma once
/// Dynamic time warping of squared point distances, tried as drawn and reversed.

#include <limits>
#include <optional>
#include <vector>

#include "recognition/core/DTWNode.h"
#include "recognition/core/StrokeToStrokeMatchingMethod.h"
#include "recognition/core/Vec2.h"

namespace Scrivio::InkMatch
{

class SqrDistanceDTWMatchingMethod : public StrokeToStrokeMatchingMethod
{
public:
    explicit SqrDistanceDTWMatchingMethod(float matchThreshold) { threshold = matchThreshold; }

    /// "DTW SqrDistance".
    std::string Name() const override { return "DTW SqrDistance"; }

protected:
    /// When a table fill may stop: once the method's cost bound, made from lower bounds qD and
    /// qI of the two tables' last cells, reaches the limit at the pair's weight bound. The
    /// bound is the lower of scale * q + endScale * (squared distances of the path's two end
    /// pairs) over both tables, less margin; for squared distances simply min(qD, qI).
    struct TableLimit
    {
        const CostLimit* limit = nullptr;
        float weight = 0.0f;   ///< the pair's weight bound (n + m - 1 path cells)
        float scale = 1.0f;    ///< factor from the table cost to the method's cost bound
        float endScale = 0.0f; ///< factor of the end pairs' squared distances
        float margin = 0.0f;   ///< subtracted last (rounding allowance)
    };

    std::optional<StrokeMatch> GetStrokeMatch() override;
    /// Squared-distance warping: while the tables fill, the least cost a path can still reach
    /// (its end pairs and the least cells of the rows and columns it must cross); exact when the
    /// chosen table completes. The weight bound is n + m - 1 until the path is known.
    std::optional<StrokeCostBound> BoundStrokeMatch(const CostLimit& limit) override;
    /// 0: sums of squared distances.
    float LeastStrokeCost(const Stroke&, const Stroke&) const override { return 0.0f; }
    /// n + m - 1: a warping path has at most that many cells.
    float MostStrokeWeight(const Stroke& a, const Stroke& b) const override;
    bool BoundsStrokeMatches() const override { return true; }
    /// Fills both cost tables, and directDTW and inverseDTW with their steps, completely from
    /// srcStroke and tgtStroke.
    virtual void BuildDTW();
    /// Builds the tables of srcStroke and tgtStroke until the pair's path is known, or until
    /// `limit` is reached (nullptr: never): then returns false with `bound` = the method's cost
    /// bound that reached it. Returns true with `direct` telling which table holds the path
    /// (direct when its cost is strictly below the inverse one's); that table is complete, the
    /// other one may be left part-built when its bound shows it costs more. Work done for the
    /// same pair of point lists before is continued, not repeated.
    bool FillDTW(const TableLimit* limit, float& bound, bool& direct);
    /// Backtracks the chosen table from its last cell: the source and target indices of the
    /// path from its start to its end.
    void BacktrackPath(bool direct, std::vector<int>& aIndices, std::vector<int>& bIndices) const;

    /// Working tables of the pair being compared; their storage is kept for the next pair. The
    /// search fills only the cell costs (a cell's step follows from the costs of the three cells
    /// before it); BuildDTW also writes the tables of nodes.
    Matrix<float> directCost;   ///< source and target read forwards (n x m)
    Matrix<float> inverseCost;  ///< source read backwards (n x m)
    Matrix<DTWNode> directDTW;  ///< directCost with the steps (BuildDTW only)
    Matrix<DTWNode> inverseDTW; ///< inverseCost with the steps (BuildDTW only)
    Matrix<float> sqrDistances; ///< squared distance of source point i and target point j (rows
                                ///< padded to a multiple of four columns)
    std::vector<float> rowLeast;    ///< least squared distance of each source point (bounds)
    std::vector<float> columnLeast; ///< least squared distance of each target point (bounds)
    std::vector<int> pathA, pathB;  ///< working path of BoundStrokeMatch
    std::vector<float> targetX, targetY; ///< working: target coordinates, one array each

private:
    /// Whether a method cost bound reaches a limit, remembering the answers.
    class ReachTest
    {
    public:
        ReachTest(const CostLimit& costLimit, float pairWeight) : limit(costLimit), weight(pairWeight) {}
        bool operator()(float cost);

    private:
        const CostLimit& limit;
        float weight = 0.0f;
        float reachedFrom = std::numeric_limits<float>::infinity(); ///< least cost known to reach it
        float shortOf = -std::numeric_limits<float>::infinity();    ///< greatest cost known not to
    };

    /// How far one table of the working pair is filled.
    struct TableProgress
    {
        int rows = 0;       ///< rows filled, from the first
        float least = 0.0f; ///< its last cell costs at least this; its cost once complete
    };

    /// Makes the working state that of srcStroke and tgtStroke: kept when it already belongs to
    /// the same point lists, else started afresh.
    void StartPair();
    /// Computes source row i of sqrDistances with its least distance, and lowers columnLeast.
    void DistanceRow(int i);
    /// Computes the next distance row, from the top (the direct table's path order) or from
    /// the bottom (the inverse one's), and raises that table's bound with its least distance;
    /// after the last row, both tables' bounds from all inner rows and columns.
    void NextDistanceRow(bool fromTop);
    /// Fills the next rows of one table (up to four, side by side); with `bounded`, raises its
    /// bound from the rows filled.
    void FillRows(bool direct, bool bounded);
    /// After a table's rows up to `row` are filled (row < n - 1): the least its last cell can
    /// cost, from that row's least cell and the rows still to come.
    float FilledRowsBound(bool direct, int row) const;

    std::vector<Vec2> pairSource; ///< points of the pair the working state belongs to
    std::vector<Vec2> pairTarget;
    bool pairKnown = false;
    std::optional<bool> finitePoints; ///< no coordinate of the pair is infinite or not a number
    int rowsAbove = 0;          ///< distance rows 0 .. rowsAbove - 1 are computed
    int rowsBelow = 0;          ///< and rows rowsBelow .. n - 1
    float directRowSum = 0.0f;  ///< d(0, 0) plus the minima of inner rows 1 .. rowsAbove - 1
    float inverseRowSum = 0.0f; ///< d(n-1, 0) plus the minima of inner rows n-2 down to rowsBelow
    float directFirst = 0.0f;   ///< d(0, 0): first cell of every direct path
    float directLast = 0.0f;    ///< d(n-1, m-1): its last cell
    float inverseFirst = 0.0f;  ///< d(n-1, 0): first cell of every inverse path
    float inverseLast = 0.0f;   ///< d(0, m-1): its last cell
    TableProgress directFill;
    TableProgress inverseFill;
};

} // namespace Scrivio::InkMatch
