#pragma once
/// Pointer event handler interfaces. A component implements the ones it
/// handles; the EventSystem finds the nearest handler of each kind on the
/// raycast target or its parents (enabled components of active objects only):
///
///     class Knob : public ComponentOf<Knob>, public IPointerDownHandler, public IDragHandler
///     {
///         void OnPointerDown(PointerEventData& e) override;
///         void OnDrag(PointerEventData& e) override;
///     };

#include "platform/ui/PointerEventData.h"

/// The common base of every handler interface.
class IEventSystemHandler
{
public:
    virtual ~IEventSystemHandler() = default;
};

/// The pointer went down over the object.
class IPointerDownHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

/// The pointer that went down over the object was released (anywhere).
class IPointerUpHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

/// Pressed and released over the same handler without a drag in between.
class IPointerClickHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

/// The pointer entered / left the object's area (hover, or a finger moving in).
class IPointerEnterHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

/// A drag may start: sent at pointer down to the object that would be dragged.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

/// The pointer moved past the drag threshold while down.
class IBeginDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

/// The pointer moved during a drag. The object that handles drags is the
/// one that gets begin-drag and end-drag too.
class IDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

/// The pointer was released after a drag.
class IEndDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
