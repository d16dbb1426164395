#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"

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

// The path is the squared-distance optimum; only its price changes.
std::optional<GlyphMatch::StrokeMatch> SqrDTWMatchingMemoryCostMethod::GetStrokeMatch()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    if (n < 2 || m < 2)
        return std::nullopt;
    BuildDTW();
    const bool direct = directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
    std::vector<int> a, b;
    BacktrackPath(direct, a, b);

    auto e = [&](std::size_t k) { return s[a[k]] - t[b[k]]; };
    // The path's end pairs: (0, 0) and (n-1, m-1) for the direct table, (n-1, 0) and (0, m-1)
    // for the inverse one.
    float cost = (e(0).SqrLength() + e(a.size() - 1).SqrLength()) / 2.0f;
    // Priced from the path's last pair back to its first, as the backtrack records it.
    for (std::size_t k = a.size() - 1; k > 0; --k)
        cost += FeatureDistance(e(k), e(k - 1));
    const auto pairs = static_cast<float>(a.size());
    return StrokeMatch(cost, pairs, srcStroke, tgtStroke, std::move(a), std::move(b));
}

} // namespace Scrivio::InkMatch
