#pragma once
/// Legendre series in the Sobolev inner product, which also weighs the curve's derivative by mu.

#include "recognition/core/LegendreSeries.h"

namespace Scrivio::InkMatch
{

class LegendreSobolevSeries : public LegendreSeries
{
public:
    /// As LegendreSeries(degree) (same argument error); mu weighs the derivative term.
    LegendreSobolevSeries(int degree, float mu);

    float Mu() const { return mu; }
    /// "Legendre-Sobolev Series(12, 0.5)", mu in its shortest round-trip form.
    std::string ToString() const override;

protected:
    /// 2 / (2k + 1) + mu (k + 1) k.
    float LegendreSqrNorm(int k) const override;
    /// The plain inner product plus mu times the integral of P_a' * P_b'.
    float PolyInnerProduct(int polyA, int polyB) const override;
    /// Sobolev moments: the derivative term integrated by parts (boundary values minus the
    /// second-derivative term). An empty stroke has zero moments.
    void GetMoments(const Stroke& stroke) override;

private:
    float mu = 1.0f;
};

} // namespace Scrivio::InkMatch
