/*
 * Turns pointer events and the `interactable` flag into one of four states and sends the matching
 * tint to the target graphic. The pointer handlers record flags and re-evaluate; Evaluate derives
 * the state from those flags, and EvaluateAndTransition applies it when it differs from the last
 * one applied. Update polls for changes that no pointer event reports.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), transition(other.transition), colors(other.colors),
      targetGraphic(other.targetGraphic)
{
}

bool Selectable::IsInteractable() const
{
    return interactable && isActiveAndEnabled();
}

void Selectable::Awake()
{
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    _pointerDown = false;
    // OnDisable turned the graphic white but left `_state` alone, so without this reset an
    // unchanged state would return early and the graphic would stay white.
    _applied = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable()
{
    _pointerDown = false;
    _pointerInside = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->SetTint(Color::white());
}

void Selectable::Update()
{
    if (Evaluate() != _state)
        EvaluateAndTransition(false);
}

Selectable::SelectionState Selectable::Evaluate() const
{
    // The order of the tests is the priority: disabled beats pressed, and pressed beats
    // highlighted. A press therefore stays Pressed while the pointer is dragged off the widget.
    if (!interactable)
        return SelectionState::Disabled;
    if (_pointerDown)
        return SelectionState::Pressed;
    if (_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant)
{
    const SelectionState state = Evaluate();
    if (state == _state && _applied)
        return;
    // Recorded before the returns below, so currentSelectionState is right even with no tint
    // transition or no graphic.
    _state = state;
    _applied = true;
    if (transition != Transition::ColorTint)
        return;
    Graphic* g = targetGraphic.get();
    if (!g)
        return;
    Color tint = colors.normalColor;
    switch (state)
    {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    g->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary)
        return;
    _pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary)
        return;
    _pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&)
{
    _pointerInside = false;
    EvaluateAndTransition(false);
}
