#pragma once
/// ButtonSound: plays a sound container whenever the button on its object is
/// clicked (a random one of its sounds).

#include "menus/SoundContaner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/util/Event.h"

class ButtonSound : public ComponentOf<ButtonSound>
{
public:
    /// The sounds of a click; none plays nothing.
    Ref<SoundContaner> soundContainer;

    /// Plays a random sound of the container.
    void PlaySound();

    ButtonSound() = default;
    /// The copy binds its own object's button when it is created.
    ButtonSound(const ButtonSound& other) : ComponentOf<ButtonSound>(other), soundContainer(other.soundContainer) {}
    ButtonSound& operator=(const ButtonSound&) = delete;

protected:
    /// Binds the click of the Button on this object; warns when there is none.
    void Awake() override;

private:
    EventSubscription _click; // ends with this component
};
