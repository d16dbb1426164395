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
};

} // namespace Scrivio::InkMatch
