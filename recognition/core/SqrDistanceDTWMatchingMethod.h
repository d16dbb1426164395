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
    std::optional<StrokeMatch> GetStrokeMatch() override;
    /// Fills directDTW and inverseDTW from srcStroke and tgtStroke.
    virtual void BuildDTW();
    /// Backtracks the chosen table from its last cell: the source and target indices of the
    /// path from its start to its end.
    void BacktrackPath(bool direct, std::vector<int>& aIndices, std::vector<int>& bIndices) const;

    /// Working tables of the pair being compared; their storage is kept for the next pair.
    Matrix<DTWNode> directDTW;  ///< source and target read forwards (n x m)
    Matrix<DTWNode> inverseDTW; ///< source read backwards (n x m)
    Matrix<float> sqrDistances; ///< squared distance of source point i and target point j
};

} // namespace Scrivio::InkMatch
