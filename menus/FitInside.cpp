/*
 * Recomputes a uniform scale from the parent's rectangle and writes it to this object's transform.
 */
#include "menus/FitInside.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

float FitInside::ScaleFor(Vector2 designSize, Vector2 available)
{
    if (designSize.x <= 0.0f || designSize.y <= 0.0f)
        return 1.0f;
    // A 1536 by 2048 design in a 1536 by 1024 area gives min(1, 1, 0.5) = 0.5. A negative area
    // ends at 0 below, so the element is not mirrored.
    const float scale = std::min({1.0f, available.x / designSize.x, available.y / designSize.y});
    return std::max(scale, 0.0f);
}

void FitInside::Fit()
{
    const RectTransform* parent = transform().parent();
    if (!parent)
        return;
    const Rect area = parent->rect();
    const float scale = ScaleFor(designSize, Vector2{area.width, area.height});
    transform().localScale = Vector3{scale, scale, 1.0f};
}
