#pragma once
/// The layout interfaces. Layout runs in two passes per axis, horizontal
/// first: every ILayoutElement computes its sizes children first
/// (CalculateLayoutInput*), then every ILayoutController places and sizes
/// parents first (SetLayout*); self controllers (ContentSizeFitter) of an
/// object run before its layout group. See LayoutRebuilder.

/// Something that reports minimum, preferred and flexible sizes (canvas
/// units). A negative value means "no opinion": the next element with one,
/// or the default, is used.
class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    /// When elements on one object disagree, the highest priority wins.
    virtual int layoutPriority() const { return 0; }
};

/// Something that sets rectangles: its own (self controller) or its children's (group).
class ILayoutController
{
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its own rectangle (runs before the object's group).
class ILayoutSelfController : public ILayoutController
{
};

/// Objects under a layout group that should be left alone: with
/// ignoreLayout() true the group neither places nor counts the object.
class ILayoutIgnorer
{
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};
