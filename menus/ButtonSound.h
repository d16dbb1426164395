#pragma once
/// ButtonSound: the feel of a game button. It plays a sound container whenever
/// the button on its object is clicked (a random one of its sounds), and
/// squashes the button a little while a finger holds it down, so a child sees
/// the press; on release the button springs back to the scale it had.

#include "menus/SoundContaner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/util/Event.h"

class Button;

class ButtonSound : public ComponentOf<ButtonSound>
{
public:
    /// The pressed button's scale across and up, as shares of its own.
    static constexpr float kSquashX = 0.96f;
    static constexpr float kSquashY = 0.9f;
    /// Per-second blend rate towards the pressed or released shape (about 0.1 s).
    static constexpr float kSquashRate = 30.0f;

    /// The sounds of a click; none plays nothing.
    Ref<SoundContaner> soundContainer;

    /// Plays a random sound of the container.
    void PlaySound();

    ButtonSound() = default;
    /// The copy binds its own object's button when it is created.
    ButtonSound(const ButtonSound& other) : ComponentOf<ButtonSound>(other), soundContainer(other.soundContainer) {}
    ButtonSound& operator=(const ButtonSound&) = delete;

    /// How far the press shows now: 0 at rest, 1 fully squashed.
    float squash() const { return _squash; }

protected:
    /// Binds the click of the Button on this object; warns when there is none.
    void Awake() override;
    void Update() override;
    /// A button hidden mid-press comes back at its own scale.
    void OnDisable() override;

private:
    void ApplySquash();

    EventSubscription _click; // ends with this component
    Button* _button = nullptr;
    /// The scale the button had when the press began; the squash scales it.
    Vector3 _restScale;
    float _squash = 0.0f;
    bool _squashing = false;
};
