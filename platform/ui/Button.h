#pragma once
/// Button: calls onClick when the primary pointer presses and releases on it
/// without dragging, while it is interactable.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler
{
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};
