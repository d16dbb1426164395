/*
 * Keeps the result of matching a glyph with a template and blends the paired strokes into
 * in-between shapes. A StrokeMatch checks its index pairs once, at construction, and the
 * interpolation afterwards relies on that without checking again.
 */
#include "recognition/core/GlyphMatch.h"

#include "recognition/core/ArgumentError.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

namespace
{
// An absent stroke counts as length 0, so it passes with an empty index list and fails with any
// other.
bool IndicesInside(const std::vector<int>& indices, const StrokePtr& stroke)
{
    const int length = stroke ? stroke->Length() : 0;
    for (int index : indices)
    {
        if (index < 0 || index >= length)
            return false;
    }
    return true;
}
} // namespace

GlyphMatch::StrokeMatch::StrokeMatch(float c, float w, StrokePtr aStroke, StrokePtr bStroke,
                                     std::vector<int> aIndexArray, std::vector<int> bIndexArray)
{
    if (aIndexArray.size() != bIndexArray.size())
        throw ArgumentError("StrokeMatch: Indices arrays lengths do not match.");
    if (!IndicesInside(aIndexArray, aStroke) || !IndicesInside(bIndexArray, bStroke))
        throw ArgumentError("StrokeMatch: Indices in arrays are out of bounds.");
    cost = c;
    weight = w;
    a = std::move(aStroke);
    b = std::move(bStroke);
    aIndices = std::move(aIndexArray);
    bIndices = std::move(bIndexArray);
}

// The index must lie in 0 to Length() - 1; it is not checked here. Between (0, 0) and (1, 2), t =
// 0.25 gives (0.25, 0.5).
Vec2 GlyphMatch::StrokeMatch::operator()(int index, float t) const
{
    const auto k = static_cast<std::size_t>(index);
    return Vec2::Lerp((*a)[aIndices[k]], (*b)[bIndices[k]], t);
}

StrokePtr GlyphMatch::StrokeMatch::Lerp(float t) const
{
    auto stroke = std::make_shared<Stroke>(Length());
    stroke->SetToMatchLerp(*this, t);
    return stroke;
}

GlyphMatch::GlyphMatch(GlyphPtr src, GlyphPtr tgt, std::vector<StrokeMatch> matches, float matchCost,
                       float matchThreshold)
    : source(std::move(src)), target(std::move(tgt)), cost(matchCost), threshold(matchThreshold),
      strokeMatches(std::move(matches))
{
}

void GlyphMatch::SetLerpStrokes(float t, std::shared_ptr<StrokeArray>& strokesArray) const
{
    bool reusable = strokesArray && strokesArray->size() == strokeMatches.size();
    if (reusable)
    {
        // One empty slot rules out reuse, because the loop below writes through each pointer.
        for (const StrokePtr& s : *strokesArray)
            reusable = reusable && s != nullptr;
    }
    if (reusable)
    {
        // Writes into the existing Stroke objects, so everyone holding them sees the new shape.
        for (std::size_t i = 0; i < strokeMatches.size(); ++i)
            (*strokesArray)[i]->SetToMatchLerp(strokeMatches[i], t);
        return;
    }
    auto fresh = std::make_shared<StrokeArray>();
    fresh->reserve(strokeMatches.size());
    for (const StrokeMatch& match : strokeMatches)
        fresh->push_back(match.Lerp(t));
    // Redirects the caller's pointer only; other holders of the previous array keep it unchanged.
    strokesArray = std::move(fresh);
}

// Allocates new strokes at each call, so earlier results keep their shape.
StrokeArray GlyphMatch::GetLerpStrokes(float t) const
{
    StrokeArray strokes;
    strokes.reserve(strokeMatches.size());
    for (const StrokeMatch& match : strokeMatches)
        strokes.push_back(match.Lerp(t));
    return strokes;
}

} // namespace Scrivio::InkMatch
