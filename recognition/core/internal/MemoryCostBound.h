#pragma once
// Lower bound of the memory cost of a point path, shared by the memory-cost methods.

#include <cmath>

namespace Scrivio::InkMatch::internal
{

// With h = half1PlusSqrAlpha and g = |half4TimesAlpha| / 2, every step costs
// FeatureDistance(x, y) >= (h - g)(|x|^2 + |y|^2), so a path of squared-distance sum Q, with
// offsets e along it and E = |e_first|^2 + |e_last|^2, has memory cost
// M = E / 2 + sum of FeatureDistance >= (1/2 - (h - g)) E + 2 (h - g) Q. When h - g > 1/2 the
// first term is negative; as E <= Q, M >= (1/2 + (h - g)) Q then. That holds in exact
// arithmetic on the float offsets; the float sums of Match differ from it by at most
// (L + 8) u (2h + 2g + 1/2) Q for M, (L + 2) u Q for Q and 3 u E for E (u = 2^-24, L = path
// cells), plus underflow, covered by the absolute margin.
/// Factors of the bound for a path of at most `cells` pairs priced with the given fields:
/// memory cost >= scale * Q + endScale * E - margin, Q the float sum of the squared distances of
/// its pairs, E that of its first and last pairs. False when there is no such bound.
inline bool MemoryCostBound(float half1PlusSqrAlpha, float half4TimesAlpha, int cells, float& scale, float& endScale,
                            float& margin)
{
    constexpr double kUnitRoundoff = 0x1p-24;
    constexpr double kSlack = 1e-6; // relative allowance for the float scaling and sums themselves
    const double h = half1PlusSqrAlpha;
    const double g = std::fabs(static_cast<double>(half4TimesAlpha)) / 2.0;
    const double beta = h - g;
    const double rho = beta <= 0.5 ? 2.0 * beta : 0.5 + beta;
    const double ends = beta <= 0.5 ? 0.5 - beta : 0.0;
    const double kappa = rho - (cells + 8) * kUnitRoundoff * (2.0 * h + 2.0 * g + 0.5) * 1.01;
    const double factor = kappa / (1.0 + (cells + 2) * kUnitRoundoff * 1.01) * (1.0 - kSlack);
    const double endFactor = ends / (1.0 + 3.0 * kUnitRoundoff * 1.01) * (1.0 - kSlack);
    // No positive factor with alpha near 1, or alpha not a number.
    if (!(beta > 0.0 && factor > 0.0 && factor < 1e30 && endFactor < 1e30))
        return false;
    scale = static_cast<float>(factor);
    endScale = static_cast<float>(endFactor);
    margin = static_cast<float>(cells + 8) * 0x1p-140f;
    return true;
}

} // namespace Scrivio::InkMatch::internal
