#pragma once
/// Toggle: an on/off switch. A click flips it; its check graphic shows while
/// it is on (faded on real time). onValueChanged fires only when the value
/// really changes, and never for SetIsOnWithoutNotify.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler
{
public:
    /// The check mark; its tint alpha is 1 while on and 0 while off.
    Ref<Graphic> graphic;
    /// Called with the new value after a change.
    UIEvent<bool> onValueChanged;

    Toggle() = default;
    Toggle(const Toggle& other);
    Toggle& operator=(const Toggle&) = delete;

    bool isOn() const { return _isOn; }
    /// Sets the value; notifies listeners when it changes.
    void SetIsOn(bool value);
    /// Sets the value without telling the listeners (restoring saved state).
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void PlayEffect(bool instant);

    bool _isOn = false;
};
