/*
 * Resizes its own rectangle to the minimum or preferred size of its content, handling each axis
 * separately. An Unconstrained axis returns early and keeps its current size; axis 0 is horizontal
 * and 1 vertical.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutUtility.h"

void ContentSizeFitter::Fit(int axis, FitMode mode)
{
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform& rt = transform();
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    Fit(0, horizontalFit);
}

void ContentSizeFitter::SetLayoutVertical()
{
    Fit(1, verticalFit);
}
