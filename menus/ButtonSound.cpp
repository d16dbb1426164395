/*
 * Plays a sound on click and animates a squash while the button is pressed. Update blends _squash
 * towards 1 or 0, and ApplySquash turns it into a scale relative to the one saved when the press
 * began.
 */
#include "menus/ButtonSound.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/log/Log.h"

void ButtonSound::Awake()
{
    auto* button = GetComponent<Button>();
    if (!button)
    {
        Log::Warning("Button sound on " + name() + " has no button to listen to");
        return;
    }
    _button = button;
    _click = button->onClick.Subscribe([this] { PlaySound(); });
}

void ButtonSound::Update()
{
    const bool pressed = _button && _button->currentSelectionState() == Selectable::SelectionState::Pressed;
    if (pressed && !_squashing)
    {
        // Saved only when no squash is running: a second press during the release would otherwise
        // store a half-squashed scale as the rest scale.
        _restScale = transform().localScale;
        _squashing = true;
    }
    if (!_squashing)
        return; // at rest the scale is left to whatever else animates it
    const float target = pressed ? 1.0f : 0.0f;
    // At 60 frames per second the share is 30 / 60 = 0.5, half the remaining way per frame. The
    // cap at 1 prevents overshoot on long frames.
    _squash += (target - _squash) * std::min(1.0f, kSquashRate * Time::unscaledDeltaTime());
    if (!pressed && _squash < 0.01f)
    {
        _squash = 0.0f;
        _squashing = false;
    }
    ApplySquash();
}

void ButtonSound::OnDisable()
{
    if (!_squashing)
        return;
    _squash = 0.0f;
    _squashing = false;
    ApplySquash();
}

void ButtonSound::ApplySquash()
{
    const float x = 1.0f + (kSquashX - 1.0f) * _squash;
    const float y = 1.0f + (kSquashY - 1.0f) * _squash;
    transform().localScale = Vector3(_restScale.x * x, _restScale.y * y, _restScale.z);
}

void ButtonSound::PlaySound()
{
    if (SoundContaner* container = soundContainer.get())
        container->PlayRandomSound();
}
