/*
 * Forwards presses and releases of the primary button to the listener lists and ignores those of
 * other buttons.
 */
#include "recognition/components/PointerPressEvents.h"

void PointerPressEvents::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Primary)
        onPointerDown.Invoke();
}

void PointerPressEvents::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Primary)
        onPointerUp.Invoke();
}
