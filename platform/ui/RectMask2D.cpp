#include "platform/ui/RectMask2D.h"

#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

PixelRect RectMask2D::ClipRect() const
{
    const auto corners = transform().GetWorldCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners)
    {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Round to the nearest pixel edge so that adjacent masks neither overlap nor leave a gap.
    const int left = static_cast<int>(std::lround(x0));
    const int bottom = static_cast<int>(std::lround(y0));
    const int right = static_cast<int>(std::lround(x1));
    const int top = static_cast<int>(std::lround(y1));
    return PixelRect{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}
