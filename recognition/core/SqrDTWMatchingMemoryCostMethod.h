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

    float half1PlusSqrAlpha = 0.5f; ///< (1 + alpha^2) / 2
    float half4TimesAlpha = 0.0f;   ///< 2 alpha
};

} // namespace Scrivio::InkMatch
