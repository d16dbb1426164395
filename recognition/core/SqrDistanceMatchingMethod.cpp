#include "recognition/core/SqrDistanceMatchingMethod.h"

#include "recognition/core/Stroke.h"
#include "recognition/core/internal/GreedyWalk.h"

namespace Scrivio::InkMatch
{

std::optional<GlyphMatch::StrokeMatch> SqrDistanceMatchingMethod::GetStrokeMatch()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    if (n < 2 || m < 2)
        return std::nullopt;

    // Each step costs the squared distance of the pair it reaches.
    auto step = [&](int, int, int ni, int nj) { return Vec2::SqrDistance(s[ni], t[nj]); };

    std::vector<int> a, b, ra, rb;
    const float direct = internal::GreedyWalk(n, m, false, Vec2::SqrDistance(s[0], t[0]), step, a, b);
    const float reversed = internal::GreedyWalk(n, m, true, Vec2::SqrDistance(s[n - 1], t[0]), step, ra, rb);
    if (direct < reversed)
    {
        const auto pairs = static_cast<float>(a.size());
        return StrokeMatch(direct, pairs, srcStroke, tgtStroke, std::move(a), std::move(b));
    }
    const auto pairs = static_cast<float>(ra.size());
    return StrokeMatch(reversed, pairs, srcStroke, tgtStroke, std::move(ra), std::move(rb));
}

} // namespace Scrivio::InkMatch
