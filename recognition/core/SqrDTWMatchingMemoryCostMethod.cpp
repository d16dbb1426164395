#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"

#include <cmath>
#include <limits>

#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

SqrDTWMatchingMemoryCostMethod::SqrDTWMatchingMemoryCostMethod(float alpha, float matchThreshold)
    : SqrDistanceDTWMatchingMethod(matchThreshold), half1PlusSqrAlpha((1.0f + alpha * alpha) / 2.0f),
      half4TimesAlpha(2.0f * alpha)
{
}

float SqrDTWMatchingMemoryCostMethod::FeatureDistance(Vec2 x, Vec2 y) const
{
    return half1PlusSqrAlpha * (x.SqrLength() + y.SqrLength()) - half4TimesAlpha * Vec2::Dot(x, y);
}

float SqrDTWMatchingMemoryCostMethod::PricePath(const std::vector<int>& a, const std::vector<int>& b) const
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    auto e = [&](std::size_t k) { return s[a[k]] - t[b[k]]; };
    // The path's end pairs: (0, 0) and (n-1, m-1) for the direct table, (n-1, 0) and (0, m-1)
    // for the inverse one.
    float cost = (e(0).SqrLength() + e(a.size() - 1).SqrLength()) / 2.0f;
    // Priced from the path's last pair back to its first, as the backtrack records it.
    for (std::size_t k = a.size() - 1; k > 0; --k)
        cost += FeatureDistance(e(k), e(k - 1));
    return cost;
}

// The path is the squared-distance optimum; only its price changes.
std::optional<GlyphMatch::StrokeMatch> SqrDTWMatchingMemoryCostMethod::GetStrokeMatch()
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    if (n < 2 || m < 2)
        return std::nullopt;
    BuildDTW();
    const bool direct = directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
    std::vector<int> a, b;
    BacktrackPath(direct, a, b);
    const float cost = PricePath(a, b);
    const auto pairs = static_cast<float>(a.size());
    return StrokeMatch(cost, pairs, srcStroke, tgtStroke, std::move(a), std::move(b));
}

// With h = half1PlusSqrAlpha and g = |half4TimesAlpha| / 2, every step costs
// FeatureDistance(x, y) >= (h - g)(|x|^2 + |y|^2), so a path of squared-distance sum Q, with
// offsets e along it and E = |e_first|^2 + |e_last|^2, has memory cost
// M = E / 2 + sum of FeatureDistance >= (1/2 - (h - g)) E + 2 (h - g) Q. When h - g > 1/2 the
// first term is negative; as E <= Q, M >= (1/2 + (h - g)) Q then. That holds in exact
// arithmetic on the float offsets; the float sums of Match differ from it by at most
// (L + 8) u (2h + 2g + 1/2) Q for M, (L + 2) u Q for Q and 3 u E for E (u = 2^-24, L = path
// cells), plus underflow, covered by the absolute margin.
bool SqrDTWMatchingMemoryCostMethod::MemoryCostBound(int cells, float& scale, float& endScale, float& margin) const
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

float SqrDTWMatchingMemoryCostMethod::LeastStrokeCost(const Stroke& a, const Stroke& b) const
{
    float scale = 0.0f;
    float endScale = 0.0f;
    float margin = 0.0f;
    if (!MemoryCostBound(a.Length() + b.Length() - 1, scale, endScale, margin))
        return -std::numeric_limits<float>::infinity();
    return -margin;
}

// While the tables fill: M >= scale * q + endScale * E - margin, q the squared-distance table
// bound (at most the float Q of the path).
std::optional<StrokeToStrokeMatchingMethod::StrokeCostBound>
SqrDTWMatchingMemoryCostMethod::BoundStrokeMatch(const CostLimit& limit)
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    if (n < 2 || m < 2)
        return std::nullopt;
    const int cells = n + m - 1;
    TableLimit tableLimit;
    tableLimit.limit = &limit;
    tableLimit.weight = static_cast<float>(cells);
    const bool canStop = MemoryCostBound(cells, tableLimit.scale, tableLimit.endScale, tableLimit.margin);
    float bound = 0.0f;
    if (!FillDTW(canStop ? &tableLimit : nullptr, bound))
        return StrokeCostBound{bound, tableLimit.weight};
    // Complete tables: the cost and weight GetStrokeMatch reports.
    const bool direct = directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
    BacktrackPath(direct, pathA, pathB);
    return StrokeCostBound{PricePath(pathA, pathB), static_cast<float>(pathA.size())};
}

} // namespace Scrivio::InkMatch
