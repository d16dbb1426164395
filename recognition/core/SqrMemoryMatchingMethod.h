#pragma once
/// Greedy point walk priced by the memory cost, which weighs the change of the offset
/// between the strokes by alpha.

#include "recognition/core/StrokeToStrokeMatchingMethod.h"

namespace Scrivio::InkMatch
{

class SqrMemoryMatchingMethod : public StrokeToStrokeMatchingMethod
{
public:
    SqrMemoryMatchingMethod(float alpha, float matchThreshold);

    /// "SqrMemory".
    std::string Name() const override { return "SqrMemory"; }

    /// half1PlusSqrAlpha * (|x|^2 + |y|^2) - half4TimesAlpha * (x . y),
    /// that is 0.5 * (|x - alpha y|^2 + |y - alpha x|^2).
    float FeatureDistance(Vec2 x, Vec2 y) const;

protected:
    std::optional<StrokeMatch> GetStrokeMatch() override;
    /// The walks' exact cost and weight, computed without recording the path.
    std::optional<StrokeCostBound> BoundStrokeMatch(const CostLimit& limit) override;
    /// Rounding can take a memory cost a little below zero: that floor, or -infinity when the
    /// cost has no floor (alpha near 1 or not a number).
    float LeastStrokeCost(const Stroke& a, const Stroke& b) const override;
    /// n + m - 1: a walk has at most that many pairs.
    float MostStrokeWeight(const Stroke& a, const Stroke& b) const override;
    bool BoundsStrokeMatches() const override { return true; }

    float half1PlusSqrAlpha = 0.5f; ///< (1 + alpha^2) / 2
    float half4TimesAlpha = 0.0f;   ///< 2 alpha
};

} // namespace Scrivio::InkMatch
