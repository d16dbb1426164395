/*
 * Fires onClick for primary clicks only, and only while interactable.
 */
#include "platform/ui/Button.h"

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary || !IsInteractable())
        return;
    onClick.Invoke();
}
