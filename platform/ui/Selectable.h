#pragma once
/// Selectable: the base of interactive widgets (Button, Toggle). It tracks
/// whether the pointer is over it and pressed, and tints its target graphic
/// by state (normal, highlighted, pressed, disabled) with a short
/// cross-fade on real time.

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"

class Graphic;

/// The tints of the states; each multiplies the target graphic's colour.
struct ColorBlock
{
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    /// Multiplies every tint (brightens above 1, clamped when drawn).
    float colorMultiplier = 1.0f;
    /// Seconds of real time a change of tint takes.
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    enum class Transition
    {
        None,
        ColorTint
    };
    enum class SelectionState
    {
        Normal,
        Highlighted,
        Pressed,
        Disabled
    };

    /// When false the widget ignores the pointer and shows the disabled tint.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic that is tinted (usually the widget's background image).
    Ref<Graphic> targetGraphic;

    /// Interactable, enabled and active.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const { return _state; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Notices changes of `interactable` made by code.
    void Update() override;

    /// Re-evaluates the state and fades to its tint (at once when `instant`).
    void EvaluateAndTransition(bool instant);

private:
    SelectionState Evaluate() const;

    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _applied = false; // a tint was applied since the last enable
};
