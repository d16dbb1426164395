#include "recognition/core/SqrMemoryMatchingMethod.h"

#include "recognition/core/Stroke.h"
#include "recognition/core/internal/GreedyWalk.h"

namespace Scrivio::InkMatch
{

SqrMemoryMatchingMethod::SqrMemoryMatchingMethod(float alpha, float matchThreshold)
    : half1PlusSqrAlpha((1.0f + alpha * alpha) / 2.0f), half4TimesAlpha(2.0f * alpha)
{
    threshold = matchThreshold;
}

float SqrMemoryMatchingMethod::FeatureDistance(Vec2 x, Vec2 y) const
{
    return half1PlusSqrAlpha * (x.SqrLength() + y.SqrLength()) - half4TimesAlpha * Vec2::Dot(x, y);
}

std::optional<GlyphMatch::StrokeMatch> SqrMemoryMatchingMethod::GetStrokeMatch()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    if (n < 2 || m < 2)
        return std::nullopt;

    // Offsets between paired points; a step costs the memory distance of the two offsets.
    auto e = [&](int i, int j) { return s[i] - t[j]; };
    auto step = [&](int i, int j, int ni, int nj) { return FeatureDistance(e(i, j), e(ni, nj)); };

    std::vector<int> a, b, ra, rb;
    const float directStart = (e(0, 0).SqrLength() + e(n - 1, m - 1).SqrLength()) / 2.0f;
    const float reversedStart = (e(n - 1, 0).SqrLength() + e(0, m - 1).SqrLength()) / 2.0f;
    const float direct = internal::GreedyWalk(n, m, false, directStart, step, a, b);
    const float reversed = internal::GreedyWalk(n, m, true, reversedStart, step, ra, rb);
    if (direct < reversed)
    {
        const auto pairs = static_cast<float>(a.size());
        return StrokeMatch(direct, pairs, srcStroke, tgtStroke, std::move(a), std::move(b));
    }
    const auto pairs = static_cast<float>(ra.size());
    return StrokeMatch(reversed, pairs, srcStroke, tgtStroke, std::move(ra), std::move(rb));
}

} // namespace Scrivio::InkMatch
