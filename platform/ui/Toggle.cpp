/*
 * Keeps an on/off value and fades the check graphic to match it. Clicks and both public setters go
 * through Set, which ignores a repeated value and stores the new one before telling listeners, so
 * a listener that reads isOn sees the new value.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace
{
/// Seconds of real time the check mark takes to appear or fade.
constexpr float kCheckFadeSeconds = 0.1f;
} // namespace

Toggle::Toggle(const Toggle& other) : ComponentOf<Toggle, Selectable>(other), graphic(other.graphic), _isOn(other._isOn)
{
}

void Toggle::SetIsOn(bool value)
{
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    Set(value, false);
}

void Toggle::Set(bool value, bool notify)
{
    if (_isOn == value)
        return;
    _isOn = value;
    PlayEffect(false);
    if (notify)
        onValueChanged.Invoke(_isOn);
}

void Toggle::PlayEffect(bool instant)
{
    if (Graphic* check = graphic.get())
        check->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : kCheckFadeSeconds, true);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // Applied without a fade, so the check matches the stored value from the start.
    PlayEffect(true);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary || !IsInteractable())
        return;
    SetIsOn(!_isOn);
}
