#pragma once
/// Mapping window points (pixels, y up) into rectangles. Screen-space
/// canvases draw without a camera, so the camera arguments exist for callers
/// written against a camera-aware interface and must be null.

#include "platform/engine/RectTransform.h"
#include "platform/engine/Vector2.h"

class RectTransformUtility
{
public:
    /// Maps `screenPoint` into `rect`'s local space (the space of rect()).
    /// Returns false (leaving `localPoint` unchanged) only when the transform
    /// is degenerate (a zero scale); it does not test whether the point is inside.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const void* camera,
        Vector2& localPoint);
    /// True when the window point lies inside the rectangle (borders included),
    /// under any rotation and scale of it and its parents.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
        const void* camera = nullptr);
    /// The window point of a world point: identity for screen-space canvases.
    static Vector2 WorldToScreenPoint(const void* camera, Vector2 worldPoint)
    {
        (void)camera;
        return worldPoint;
    }
};
