#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"

#include <cmath>
#include <limits>

#include "recognition/core/Stroke.h"
#include "recognition/core/internal/MemoryCostBound.h"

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
    float unused = 0.0f;
    bool direct = false;
    FillDTW(nullptr, unused, direct);
    std::vector<int> a, b;
    BacktrackPath(direct, a, b);
    const float cost = PricePath(a, b);
    const auto pairs = static_cast<float>(a.size());
    return StrokeMatch(cost, pairs, srcStroke, tgtStroke, std::move(a), std::move(b));
}

bool SqrDTWMatchingMemoryCostMethod::MemoryCostBound(int cells, float& scale, float& endScale, float& margin) const
{
    return internal::MemoryCostBound(half1PlusSqrAlpha, half4TimesAlpha, cells, scale, endScale, margin);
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
    const int cells = n + m - 1;
    TableLimit tableLimit;
    tableLimit.limit = &limit;
    tableLimit.weight = static_cast<float>(cells);
    const bool canStop = MemoryCostBound(cells, tableLimit.scale, tableLimit.endScale, tableLimit.margin);
    float bound = 0.0f;
    bool direct = false;
    if (!FillDTW(canStop ? &tableLimit : nullptr, bound, direct))
        return StrokeCostBound{bound, tableLimit.weight};
    // The path is known: the cost and weight GetStrokeMatch reports.
    BacktrackPath(direct, pathA, pathB);
    return StrokeCostBound{PricePath(pathA, pathB), static_cast<float>(pathA.size())};
}

} // namespace Scrivio::InkMatch
