/*
 * Passes window points to RectTransform unchanged, as canvas points, and turns its possibly empty
 * mapping result into a success flag with an out parameter.
 */
#include "platform/ui/RectTransformUtility.h"

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
    const void* camera, Vector2& localPoint)
{
    (void)camera;
    // World space below a screen-space canvas is window pixels.
    const auto local = rect.CanvasPointToLocal(screenPoint);
    if (!local)
        return false;
    localPoint = *local;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
    const void* camera)
{
    (void)camera;
    return rect.ContainsCanvasPoint(screenPoint);
}
