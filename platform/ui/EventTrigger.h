#pragma once
/// EventTrigger: exposes the pointer events of its object as events that
/// scene builders bind to ("the field's pointer-down calls OnPointerDown of
/// the drawer"). It handles every kind, so it is also the drag target of its
/// object: drags that start on it do not reach a scroll list above it.

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

class EventTrigger : public ComponentOf<EventTrigger>,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler
{
public:
    UIEvent<PointerEventData&> onPointerDown;
    UIEvent<PointerEventData&> onPointerUp;
    UIEvent<PointerEventData&> onPointerClick;
    UIEvent<PointerEventData&> onBeginDrag;
    UIEvent<PointerEventData&> onDrag;
    UIEvent<PointerEventData&> onEndDrag;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }
};
