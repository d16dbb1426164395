/*
 * Measures and places a group's children one axis at a time, with index 0 for width and 1 for
 * height. CalcAlongAxis stores the group's own totals, which a parent group can read through the
 * ILayoutElement getters, and SetChildrenAlongAxis later uses them to divide the actual rectangle.
 * Both gather children through LayoutChildren and measure them through ChildSizes, so the two
 * steps agree on who takes part and how large each child is. For a given axis, the totals must be
 * calculated before children are set, and again after children or settings change.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

namespace
{
float AxisOf(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

void SetAxis(Vector2& v, int axis, float value)
{
    (axis == 0 ? v.x : v.y) = value;
}

/// Anchors the child to the parent's top-left corner and puts its near edge
/// `pos` from that corner along `axis` (rightward or downward).
void SetChildAlongAxis(RectTransform& child, int axis, float pos, const float* size)
{
    // With both anchors on one point, sizeDelta is the child's real size rather than a difference
    // from the parent's, so the code below can treat it as a length.
    child.anchorMin = Vector2{0.0f, 1.0f};
    child.anchorMax = Vector2{0.0f, 1.0f};
    Vector2 sizeDelta = child.sizeDelta;
    // A null size moves the child without resizing it.
    if (size)
        SetAxis(sizeDelta, axis, *size);
    child.sizeDelta = sizeDelta;
    const float s = AxisOf(sizeDelta, axis);
    Vector2 anchored = child.anchoredPosition;
    // anchoredPosition locates the pivot, so the near edge is converted to it. Vertically the sign
    // flips because y points up: pos 10, height 40 and pivot.y 0.5 give -10 - 20 = -30, which puts
    // the top edge at -10.
    if (axis == 0)
        anchored.x = pos + s * child.pivot.x;
    else
        anchored.y = -pos - s * (1.0f - child.pivot.y);
    child.anchoredPosition = anchored;
}
} // namespace

// Returns the children in sibling order, which becomes the stacking order. A group without an
// object yields an empty list.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> out;
    const GameObject* object = gameObject();
    if (!object)
        return out;
    for (int i = 0; i < object->childCount(); ++i)
    {
        GameObject* child = object->GetChild(i);
        if (!child->activeSelf())
            continue;
        bool ignored = false;
        for (int c = 0; c < child->componentCount(); ++c)
        {
            Component* component = child->GetComponentAt(c);
            // One enabled ignorer that answers true is enough to exclude the child; a disabled one
            // has no say.
            if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(component); ignorer && component->enabled())
                ignored = ignored || ignorer->ignoreLayout();
        }
        if (!ignored)
            out.push_back(&child->transform());
    }
    return out;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
    float& flexible) const
{
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // An uncontrolled child can't be resized, so its current size serves as both minimum and
    // preferred and short space never shrinks its cell. It can still gain flexible space through
    // forceExpand, which widens the cell but not the child.
    if (!controlSize)
    {
        min = AxisOf(child.sizeDelta, axis);
        preferred = min;
        flexible = 0.0f;
    }
    else
    {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis)
{
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when measuring across the stack: the width of a column or the height of a row. There
    // the largest child decides; along the stack sizes add up.
    const bool alongOtherAxis = isVertical() != (axis == 1);
    const auto children = LayoutChildren();
    for (RectTransform* child : children)
    {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis)
        {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds one gap per child, but gaps lie only between children. Three children of 20
    // with spacing 5 and padding 10 give 10 + 75 - 5 = 80. An empty group has no gap to take back
    // and keeps just its padding.
    if (!alongOtherAxis && !children.empty())
    {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    _totalMin[axis] = totalMin;
    // Keeping preferred at or above minimum keeps the interpolation range in SetChildrenAlongAxis
    // from turning negative.
    _totalPreferred[axis] = std::max(totalMin, totalPreferred);
    _totalFlexible[axis] = totalFlexible;
}

// Returns the near edge of a block after alignment. With size 200, padding 10 on both sides and a
// block of 80, the surplus is 100; alignment 0.5 starts the block at 10 + 50 = 60. A block that is
// too large has a negative surplus, so centre or far alignment moves it back past the padding.
float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float requiredSpace = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float availableSpace = AxisOf(transform().rect().size(), axis);
    const float surplus = availableSpace - requiredSpace;
    const float alignment = AxisOf(AnchorFractionFromTopLeft(childAlignment), axis);
    return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

// Relies on the totals that CalcAlongAxis stored for this same axis when placing along the stack;
// across the stack it measures each child afresh and needs no totals.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis)
{
    const float size = AxisOf(transform().rect().size(), axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AxisOf(AnchorFractionFromTopLeft(childAlignment), axis);
    const bool alongOtherAxis = isVertical() != (axis == 1);
    const auto children = LayoutChildren();
    if (alongOtherAxis)
    {
        const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children)
        {
            float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
            ChildSizes(*child, axis, min, preferred, flexible);
            const float upper = flexible > 0.0f ? size : preferred;
            // The minimum wins even when it exceeds the inner size. With inner size 180, a child
            // of minimum 50 and preferred 120 gets 120, or 180 if it is flexible.
            const float required = std::max(min, std::min(innerSize, upper));
            const float start = StartOffset(axis, required);
            if (controlSize)
                SetChildAlongAxis(*child, axis, start, &required);
            else
            {
                const float offsetInCell = (required - AxisOf(child->sizeDelta, axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, nullptr);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - _totalPreferred[axis];
    if (surplus > 0.0f)
    {
        // Alignment of the whole block matters only if nobody absorbs the surplus. StartOffset
        // adds the padding itself, so it is taken out of the total first.
        if (_totalFlexible[axis] == 0.0f)
            pos = StartOffset(axis, _totalPreferred[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (_totalFlexible[axis] > 0.0f)
            flexibleMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Otherwise a size of 150 between totals 100 and 200 gives
    // 0.5, and a child ranging from 20 to 60 gets 40. Below the total minimum the factor stays 0,
    // so children keep their minimum and overflow.
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = std::clamp((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]), 0.0f, 1.0f);
    for (RectTransform* child : children)
    {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
        ChildSizes(*child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (controlSize)
            SetChildAlongAxis(*child, axis, pos, &childSize);
        else
        {
            // The child is aligned inside its cell: a child of 40 in a cell of 100 with alignment
            // 0.5 moves by 30.
            const float offsetInCell = (childSize - AxisOf(child->sizeDelta, axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, nullptr);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child still takes
        // up its full share.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical()
{
    CalcAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal()
{
    SetChildrenAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutVertical()
{
    SetChildrenAlongAxis(1);
}
