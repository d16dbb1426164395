#pragma once
/// An axis-aligned rectangle given by its minimum corner and size (y up, so
/// (x, y) is the bottom-left corner).

#include "platform/engine/Vector2.h"

#include <algorithm>

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xMinValue, float yMinValue, float w, float h) : x(xMinValue), y(yMinValue), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    /// The rectangle spanning two corners (in any order).
    static constexpr Rect MinMax(Vector2 a, Vector2 b)
    {
        const float x0 = std::min(a.x, b.x);
        const float y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// True if the point lies inside or on the border (a rectangle of
    /// negative size contains its points the same way as its mirror).
    constexpr bool Contains(Vector2 p) const
    {
        const float x0 = std::min(x, x + width), x1 = std::max(x, x + width);
        const float y0 = std::min(y, y + height), y1 = std::max(y, y + height);
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    /// True if the two rectangles share interior points.
    constexpr bool Overlaps(const Rect& o) const
    {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};
