#pragma once
/// The squared-distance warping path, re-priced with the memory cost.

#include "recognition/core/SqrDistanceDTWMatchingMethod.h"

namespace Scrivio::InkMatch
{

class SqrDTWMatchingMemoryCostMethod : public SqrDistanceDTWMatchingMethod
{
public:
    SqrDTWMatchingMemoryCostMethod(float alpha, float matchThreshold);

    /// "SqrDistance DTW Matching - SqrMemory Cost".
    std::string Name() const override { return "SqrDistance DTW Matching - SqrMemory Cost"; }

    /// half1PlusSqrAlpha * (|x|^2 + |y|^2) - half4TimesAlpha * (x . y).
    float FeatureDistance(Vec2 x, Vec2 y) const;

protected:
    std::optional<StrokeMatch> GetStrokeMatch() override;
    /// Exact once the tables complete; while they fill, the squared-distance bound times the
    /// least memory cost per unit of squared distance, less a rounding allowance.
    std::optional<StrokeCostBound> BoundStrokeMatch(const CostLimit& limit) override;
    /// Rounding can take a memory cost a little below zero: the bound of a zero squared
    /// distance, or -infinity when there is no bound (alpha near 1 or not a number).
    float LeastStrokeCost(const Stroke& a, const Stroke& b) const override;
    /// The factors and margin of the bound for a path of at most `cells` cells: memory cost >=
    /// scale * squared-distance cost + endScale * (squared distances of the end pairs) -
    /// margin. False when there is no such bound.
    bool MemoryCostBound(int cells, float& scale, float& endScale, float& margin) const;
    /// The memory cost of a path (source and target indices from its start to its end).
    float PricePath(const std::vector<int>& a, const std::vector<int>& b) const;

    float half1PlusSqrAlpha = 0.5f; ///< (1 + alpha^2) / 2
    float half4TimesAlpha = 0.0f;   ///< 2 alpha
};

} // namespace Scrivio::InkMatch
