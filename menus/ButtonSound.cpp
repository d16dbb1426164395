#include "menus/ButtonSound.h"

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
    _click = button->onClick.Subscribe([this] { PlaySound(); });
}

void ButtonSound::PlaySound()
{
    if (SoundContaner* container = soundContainer.get())
        container->PlayRandomSound();
}
