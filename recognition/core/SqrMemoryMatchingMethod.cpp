/*
 * Prices a pairing of two strokes by how their offset changes from one pair to the next, walking
 * the source both as drawn and reversed. The matching call records the cheaper walk, while the
 * bounding call reruns both for cost and weight alone, so the two must use the same start costs,
 * step and tie rule. The base class sets both strokes, each with at least two points, before
 * either call.
 */
#include "recognition/core/SqrMemoryMatchingMethod.h"

#include <limits>

#include "recognition/core/Stroke.h"
#include "recognition/core/internal/GreedyWalk.h"
#include "recognition/core/internal/MemoryCostBound.h"

namespace Scrivio::InkMatch
{

SqrMemoryMatchingMethod::SqrMemoryMatchingMethod(float alpha, float matchThreshold)
    : half1PlusSqrAlpha((1.0f + alpha * alpha) / 2.0f), half4TimesAlpha(2.0f * alpha)
{
    threshold = matchThreshold;
}

float SqrMemoryMatchingMethod::FeatureDistance(Vec2 x, Vec2 y) const
{
    // With alpha 0.5 the factors are 0.625 and 1, so equal offsets (2, 0) cost 0.625 * 8 - 4 = 1.
    return half1PlusSqrAlpha * (x.SqrLength() + y.SqrLength()) - half4TimesAlpha * Vec2::Dot(x, y);
}

namespace
{
// Offsets between paired points; a step costs the memory distance of the two offsets.
struct MemoryStep
{
    const SqrMemoryMatchingMethod& method;
    const Stroke& s;
    const Stroke& t;
    Vec2 e(int i, int j) const { return s[i] - t[j]; }
    float operator()(int i, int j, int ni, int nj) const { return method.FeatureDistance(e(i, j), e(ni, nj)); }
    // A step weighs both its offsets, so inner pairs count twice and end pairs once; this adds the
    // missing halves. With alpha 0 the sum is then the plain squared distances.
    float DirectStart(int n, int m) const { return (e(0, 0).SqrLength() + e(n - 1, m - 1).SqrLength()) / 2.0f; }
    float ReversedStart(int n, int m) const { return (e(n - 1, 0).SqrLength() + e(0, m - 1).SqrLength()) / 2.0f; }
};
} // namespace

std::optional<GlyphMatch::StrokeMatch> SqrMemoryMatchingMethod::GetStrokeMatch()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();

    const MemoryStep step{*this, s, t};
    return internal::CheaperGreedyWalk(srcStroke, tgtStroke, step.DirectStart(n, m), step.ReversedStart(n, m), step);
}

// The same two walks without recording them: the exact cost and weight of GetStrokeMatch.
std::optional<StrokeToStrokeMatchingMethod::StrokeCostBound> SqrMemoryMatchingMethod::BoundStrokeMatch(const CostLimit&)
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    const MemoryStep step{*this, s, t};
    internal::GreedyWalker direct(n, m, false, step.DirectStart(n, m));
    internal::GreedyWalker reversed(n, m, true, step.ReversedStart(n, m));
    internal::FinishBothWalks(direct, reversed, step);
    // Ties and NaN sums fall to the reversed walk.
    if (direct.cost < reversed.cost)
        return StrokeCostBound{direct.cost, static_cast<float>(direct.pairs)};
    return StrokeCostBound{reversed.cost, static_cast<float>(reversed.pairs)};
}

float SqrMemoryMatchingMethod::LeastStrokeCost(const Stroke& a, const Stroke& b) const
{
    float scale = 0.0f;
    float endScale = 0.0f;
    float margin = 0.0f;
    if (!internal::MemoryCostBound(half1PlusSqrAlpha, half4TimesAlpha, a.Length() + b.Length() - 1, scale, endScale,
                                   margin))
        return -std::numeric_limits<float>::infinity();
    // A negative floor alone makes the glyph bound's square root NaN, which rules nothing out.
    return -margin;
}

float SqrMemoryMatchingMethod::MostStrokeWeight(const Stroke& a, const Stroke& b) const
{
    // The weight divides the cost, so too small a value could skip a winning template.
    return static_cast<float>(a.Length() + b.Length() - 1);
}

} // namespace Scrivio::InkMatch
