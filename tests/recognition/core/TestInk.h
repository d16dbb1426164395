#pragma once
// Small builders of strokes and glyphs for the recognition tests.

#include <initializer_list>
#include <memory>
#include <vector>

#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch::testing
{

inline StrokePtr MakeStroke(std::initializer_list<Vec2> points)
{
    return std::make_shared<Stroke>(std::vector<Vec2>(points));
}

inline StrokePtr MakeStroke(const std::vector<Vec2>& points)
{
    return std::make_shared<Stroke>(points);
}

inline GlyphPtr MakeGlyph(std::initializer_list<StrokePtr> strokes, std::string name = {})
{
    return std::make_shared<Glyph>(StrokeArray(strokes), std::move(name));
}

/// A deep copy: new Stroke objects with the same points.
inline StrokeArray CopyStrokes(const StrokeArray& strokes)
{
    StrokeArray copy;
    for (const StrokePtr& s : strokes)
        copy.push_back(std::make_shared<Stroke>(s->points));
    return copy;
}

/// Samples a polyline densely (10 points per segment) so that shapes have many points.
inline std::vector<Vec2> Densify(const std::vector<Vec2>& corners)
{
    std::vector<Vec2> out;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k)
    {
        for (int s = 0; s < 10; ++s)
            out.push_back(Vec2::Lerp(corners[k], corners[k + 1], static_cast<float>(s) / 10.0f));
    }
    out.push_back(corners.back());
    return out;
}

} // namespace Scrivio::InkMatch::testing
