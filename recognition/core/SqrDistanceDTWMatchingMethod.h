#pragma once
/// Dynamic time warping of squared point distances, tried as drawn and reversed.

#include "recognition/core/DTWNode.h"
#include "recognition/core/StrokeToStrokeMatchingMethod.h"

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
    /// (least cells of the rows and columns it must cross); exact when the tables complete.
    /// The weight bound is n + m - 1 until the path is known.
    std::optional<StrokeCostBound> BoundStrokeMatch(const CostLimit& limit) override;
    /// 0: sums of squared distances.
    float LeastStrokeCost(const Stroke&, const Stroke&) const override { return 0.0f; }
    /// n + m - 1: a warping path has at most that many cells.
    float MostStrokeWeight(const Stroke& a, const Stroke& b) const override;
    bool BoundsStrokeMatches() const override { return true; }
    /// Fills directDTW and inverseDTW from srcStroke and tgtStroke.
    virtual void BuildDTW();
    /// BuildDTW, stopped early once `limit` is reached (nullptr: never): then returns false with
    /// `bound` = the method's cost bound that reached it. Returns true when the tables are
    /// complete.
    bool FillDTW(const TableLimit* limit, float& bound);
    /// Backtracks the chosen table from its last cell: the source and target indices of the
    /// path from its start to its end.
    void BacktrackPath(bool direct, std::vector<int>& aIndices, std::vector<int>& bIndices) const;

    /// Working tables of the pair being compared; their storage is kept for the next pair.
    Matrix<DTWNode> directDTW;  ///< source and target read forwards (n x m)
    Matrix<DTWNode> inverseDTW; ///< source read backwards (n x m)
    Matrix<float> sqrDistances; ///< squared distance of source point i and target point j
    std::vector<float> rowLeast;    ///< least squared distance of each source point (bounds)
    std::vector<float> columnLeast; ///< least squared distance of each target point (bounds)
    std::vector<int> pathA, pathB;  ///< working path of BoundStrokeMatch
    std::vector<float> targetX, targetY; ///< working: target coordinates, one array each
};

} // namespace Scrivio::InkMatch
