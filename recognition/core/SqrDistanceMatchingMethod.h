#pragma once
/// Greedy point walk with squared-distance costs, tried as drawn and reversed.

#include "recognition/core/StrokeToStrokeMatchingMethod.h"

namespace Scrivio::InkMatch
{

class SqrDistanceMatchingMethod : public StrokeToStrokeMatchingMethod
{
public:
    explicit SqrDistanceMatchingMethod(float matchThreshold) { threshold = matchThreshold; }

    /// "SqrDistance".
    std::string Name() const override { return "SqrDistance"; }

protected:
    std::optional<StrokeMatch> GetStrokeMatch() override;
    /// The exact cost and weight of GetStrokeMatch's pairing, computed without recording the
    /// walks, or bounds on them as soon as the limit is reached.
    std::optional<StrokeCostBound> BoundStrokeMatch(const CostLimit& limit) override;
    /// A walk's sum holds its first and last pairs: the smaller of those two-term sums of the
    /// walk as drawn and reversed (0 for strokes of fewer than 2 points).
    float LeastStrokeCost(const Stroke& a, const Stroke& b) const override;
    /// n + m - 1: a walk has at most that many pairs.
    float MostStrokeWeight(const Stroke& a, const Stroke& b) const override;
    bool BoundsStrokeMatches() const override { return true; }
    /// The two bounds above, read from the strokes' ends and point counts.
    bool BoundsFromEnds() const override { return true; }
    float LeastEndsCost(const StrokeEnds& a, const StrokeEnds& b) const override;
    float MostEndsWeight(const StrokeEnds& a, const StrokeEnds& b) const override;
};

} // namespace Scrivio::InkMatch
