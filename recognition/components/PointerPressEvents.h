#pragma once
/// PointerPressEvents: the pointer-down and pointer-up events of its object as listener lists,
/// so a scene can bind operations that take no event data (RecognizeNumber's OnPointerDown and
/// OnPointerUp) to a drawing field. Put it on the field's object: the field also handles the
/// drag, so the press keeps its pointer-up until the finger lifts.

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

class PointerPressEvents : public ComponentOf<PointerPressEvents>, public IPointerDownHandler, public IPointerUpHandler
{
public:
    /// Raised when the primary pointer goes down over the object.
    UIEvent<> onPointerDown;
    /// Raised when that press ends (the finger lifts, anywhere).
    UIEvent<> onPointerUp;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
};
