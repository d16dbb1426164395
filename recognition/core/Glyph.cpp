/*
 * Brings drawings into one common frame, so that size and place do not matter when they are
 * compared. The bounds of the present strokes are merged, then each stroke is moved and scaled in
 * place; resampling follows, because its distance is measured in that frame. Strokes are shared,
 * so their other holders see these changes.
 */
#include "recognition/core/Glyph.h"

#include <algorithm>
#include <cmath>

namespace Scrivio::InkMatch
{

GlyphPtr Glyph::CreateGlyph(const StrokeArray& strokes)
{
    auto glyph = std::make_shared<Glyph>(strokes);
    glyph->Normalize();
    return glyph;
}

GlyphPtr Glyph::CreateGlyph(const StrokeArray& strokes, float sampleDistance)
{
    GlyphPtr glyph = CreateGlyph(strokes);
    glyph->Resample(sampleDistance);
    return glyph;
}

void Glyph::Normalize()
{
    // The first present stroke seeds the box; starting from zero corners would always pull the
    // origin into it.
    bool any = false;
    Vec2 minCorner, maxCorner;
    for (const StrokePtr& s : strokes)
    {
        if (!s)
            continue;
        // An empty stroke's bounds are (0, 0, 0, 0): it widens the box to the origin.
        const Rect b = s->Bounds();
        if (!any)
        {
            minCorner = {b.x, b.y};
            maxCorner = {b.xMax(), b.yMax()};
            any = true;
            continue;
        }
        minCorner = {std::min(minCorner.x, b.x), std::min(minCorner.y, b.y)};
        maxCorner = {std::max(maxCorner.x, b.xMax()), std::max(maxCorner.y, b.yMax())};
    }
    if (!any)
        return;

    const Vec2 centre = (minCorner + maxCorner) * 0.5f;
    for (const StrokePtr& s : strokes)
    {
        if (s)
            s->Translate(-centre);
    }

    // The corners still describe the box before the move, hence the subtraction of centre. A 4 by
    // 2 box gives half 2 and factor 0.25, ending 1 by 0.5.
    const float half = std::max({maxCorner.x - centre.x, centre.x - minCorner.x,
                                 maxCorner.y - centre.y, centre.y - minCorner.y});
    const Vec2 factor = Vec2(1.0f, 1.0f) / (half + half);
    if (std::isnan(factor.x) || std::isnan(factor.y))
        return;
    // A glyph of zero extent (a single point, or all strokes empty) would be scaled by
    // infinity into NaN points; it stays centred and unscaled instead.
    if (std::isinf(factor.x) || std::isinf(factor.y))
        return;
    for (const StrokePtr& s : strokes)
    {
        if (s)
            s->Scale(factor);
    }
}

void Glyph::Resample(float sampleDistance)
{
    // The negated comparison also turns away NaN.
    if (!(sampleDistance >= Stroke::minSampleDistance))
        return;
    for (const StrokePtr& s : strokes)
    {
        if (s)
            s->Resample(sampleDistance);
    }
}

void Glyph::DrawGlyph(Vec2 position, Vec2 scale, const LineSink& sink) const
{
    if (!sink)
        return;
    for (const StrokePtr& s : strokes)
    {
        if (s)
            s->DrawStroke(position, scale, sink);
    }
}

bool Glyph::operator==(const Glyph& other) const
{
    if (this == &other)
        return true;
    if (strokes.size() != other.strokes.size())
        return false;
    for (std::size_t k = 0; k < strokes.size(); ++k)
    {
        // Strokes are paired by index, so the same strokes in another order compare unequal.
        if (!Stroke::Equals(strokes[k], other.strokes[k]))
            return false;
    }
    return true;
}

bool Glyph::Equals(const Glyph* a, const Glyph* b)
{
    // Two nulls leave here as equal, so a null found below means only one is absent.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

} // namespace Scrivio::InkMatch
