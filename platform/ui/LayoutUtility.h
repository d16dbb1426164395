#pragma once
/// Reading the layout sizes of an object: the highest-priority enabled
/// ILayoutElement with an opinion wins (the largest value among equal
/// priorities); with none, min and preferred are 0 and flexible 0.

#include "platform/engine/RectTransform.h"

namespace LayoutUtility
{
/// `axis`: 0 horizontal, 1 vertical.
float GetMinSize(const RectTransform& rect, int axis);
/// Never below the minimum size.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);

inline float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
inline float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
} // namespace LayoutUtility
