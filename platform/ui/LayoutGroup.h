#pragma once
/// Layout groups: place the active children of their object in a column
/// (VerticalLayoutGroup) or a row (HorizontalLayoutGroup), top to bottom and
/// left to right in sibling order. Children are anchored to the group's
/// top-left corner while the group controls them.
///
/// Along the stacking axis each child gets its size between minimum and
/// preferred (interpolated when space is short), plus a share of the space
/// left over in proportion to its flexible size; with no flexible child
/// the block is aligned by childAlignment. Across, each child takes the
/// inner size clamped between its minimum and its preferred (or the full
/// size when it is flexible). Without childControl* the group only moves the
/// child and uses its current size. childForceExpand* makes every child at
/// least flexible 1.

#include "platform/engine/Component.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/TextAnchor.h"

#include <vector>

/// Padding inside a group, in canvas units.
struct RectOffset
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class HorizontalOrVerticalLayoutGroup : public Component, public ILayoutElement, public ILayoutController
{
public:
    RectOffset padding;
    /// Gap between neighbouring children (canvas units).
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    /// True for a column.
    virtual bool isVertical() const = 0;

private:
    std::vector<RectTransform*> LayoutChildren() const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;

    float _totalMin[2] = {0.0f, 0.0f};
    float _totalPreferred[2] = {0.0f, 0.0f};
    float _totalFlexible[2] = {0.0f, 0.0f};
};

/// Stacks children top to bottom.
class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>
{
protected:
    bool isVertical() const override { return true; }
};

/// Stacks children left to right.
class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>
{
protected:
    bool isVertical() const override { return false; }
};

/// Sets layout sizes of its object by hand (negative values: no opinion);
/// its priority 1 beats the sizes the object's graphics report.
class LayoutElement : public ComponentOf<LayoutElement>, public ILayoutElement, public ILayoutIgnorer
{
public:
    /// Leaves the object out of its parent's group.
    bool ignore = false;
    float minWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float flexibleHeightValue = -1.0f;

    bool ignoreLayout() const override { return ignore; }
    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return 1; }
};
