#pragma once
/// Axis-aligned rectangle of stroke bounds.

namespace Scrivio::InkMatch
{

/// Axis-aligned rectangle: lower corner (x, y) and its extent.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
};

} // namespace Scrivio::InkMatch
