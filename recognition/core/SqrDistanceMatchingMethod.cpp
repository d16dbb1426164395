#include "recognition/core/SqrDistanceMatchingMethod.h"

#include "recognition/core/Stroke.h"
#include "recognition/core/internal/GreedyWalk.h"

namespace Scrivio::InkMatch
{

namespace
{
// Each step costs the squared distance of the pair it reaches.
struct SqrStep
{
    const Stroke& s;
    const Stroke& t;
    float operator()(int, int, int ni, int nj) const { return Vec2::SqrDistance(s[ni], t[nj]); }
};
} // namespace

std::optional<GlyphMatch::StrokeMatch> SqrDistanceMatchingMethod::GetStrokeMatch()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    if (n < 2 || m < 2)
        return std::nullopt;

    const SqrStep step{s, t};
    return internal::CheaperGreedyWalk(srcStroke, tgtStroke, Vec2::SqrDistance(s[0], t[0]), Vec2::SqrDistance(s[n - 1], t[0]), step);
}

// The same two walks without recording them: the exact cost and weight of GetStrokeMatch.
std::optional<StrokeToStrokeMatchingMethod::StrokeCostBound> SqrDistanceMatchingMethod::BoundStrokeMatch(const CostLimit&)
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    if (n < 2 || m < 2)
        return std::nullopt;
    const SqrStep step{s, t};
    int pairs = 0;
    int reversedPairs = 0;
    const float direct = internal::GreedyWalkCost(n, m, false, Vec2::SqrDistance(s[0], t[0]), step, pairs);
    const float reversed = internal::GreedyWalkCost(n, m, true, Vec2::SqrDistance(s[n - 1], t[0]), step, reversedPairs);
    if (direct < reversed)
        return StrokeCostBound{direct, static_cast<float>(pairs)};
    return StrokeCostBound{reversed, static_cast<float>(reversedPairs)};
}

float SqrDistanceMatchingMethod::MostStrokeWeight(const Stroke& a, const Stroke& b) const
{
    return static_cast<float>(a.Length() + b.Length() - 1);
}

} // namespace Scrivio::InkMatch
