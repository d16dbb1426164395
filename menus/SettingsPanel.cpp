/*
 * Keeps the two switches, the mixers and the age line in step with the stored settings, and logs
 * what the player does. Values flow from the store through UpdateSettings to the toggles, and from
 * there to the mixers; a tap goes the other way, writing the store first and then running
 * UpdateSettings. Initialize must run once the references are set, as it binds the handlers to
 * them.
 */
#include "menus/SettingsPanel.h"

#include "menus/ParentalGate.h"
#include "platform/engine/GameObject.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"

namespace
{
// Without a game interface the event is dropped, so the panel also works where none exists.
void Log(const std::string& eventName)
{
    if (HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance())
        game->CustomAnalyticsLogEvent(eventName);
}

void Log(const std::string& eventName, const std::string& parameter, const std::string& value)
{
    if (HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance())
        game->CustomAnalyticsLogEvent(eventName, parameter, value);
}

void ApplyVolume(AudioMixer* mixer, bool on)
{
    if (mixer)
        mixer->SetFloat(AudioMixer::kVolumeParameter, on ? SettingsPanel::kOnDb : SettingsPanel::kOffDb);
}

/// Stores the switch as its mute flag and logs it; the toggle's own state decides.
void StoreSwitch(const Toggle* toggle, bool isOn, std::string_view key, const std::string& unmuted,
    const std::string& muted)
{
    // The isOn passed in counts only when the panel has no toggle.
    const bool on = toggle ? toggle->isOn() : isOn;
    SettingsStore::Current().SetInt(key, on ? 0 : 1);
    Log(on ? unmuted : muted);
}
} // namespace

std::string SettingsPanel::AgeLine(int age)
{
    return std::to_string(age) + " years old";
}

void SettingsPanel::Initialize()
{
    UpdateSettings();
    // Later calls only refresh the values. The change button's visibility is decided below on the
    // first call alone, so agePanel has to be set before it.
    if (_initialized)
        return;
    _initialized = true;
    if (Toggle* toggle = soundToggle.get())
        _soundChanged = toggle->onValueChanged.Subscribe([this](bool isOn) { OnSoundToggled(isOn); });
    if (Toggle* toggle = musicToggle.get())
        _musicChanged = toggle->onValueChanged.Subscribe([this](bool isOn) { OnMusicToggled(isOn); });
    if (Button* button = editAgeButton.get())
    {
        _editAge = button->onClick.Subscribe([this] { OpenSetAgePanel(); });
        // The button shows only where there is an age panel to open.
        button->gameObject()->SetActive(agePanel.get() != nullptr);
    }
    if (Button* button = customerSupportButton.get())
        _support = button->onClick.Subscribe([this] { OnCustomerSupportPressed(); });
}

void SettingsPanel::UpdateSettings()
{
    const SettingsStore& store = SettingsStore::Current();
    // The keys store muting, so 0 means on; a key not yet saved also reads as 0 and both switches
    // start on.
    const bool soundOn = store.GetInt(SaveKeys::MuteSounds, 0) == 0;
    const bool musicOn = store.GetInt(SaveKeys::MuteMusic, 0) == 0;
    if (Toggle* toggle = soundToggle.get())
        toggle->SetIsOnWithoutNotify(soundOn);
    if (Toggle* toggle = musicToggle.get())
        toggle->SetIsOnWithoutNotify(musicOn);
    ApplyVolume(soundsMixed, soundToggle ? soundToggle->isOn() : soundOn);
    ApplyVolume(musicMixer, musicToggle ? musicToggle->isOn() : musicOn);
    if (Text* text = ageText.get())
        text->text = AgeLine(store.GetInt(SaveKeys::Age, kDefaultAge));
}

void SettingsPanel::OnEnable()
{
    Log("Screen", "Open", "Settings");
}

void SettingsPanel::OnSoundToggled(bool isOn)
{
    StoreSwitch(soundToggle.get(), isOn, SaveKeys::MuteSounds, "Sound_Unmute", "Sound_Mute");
    // Must follow StoreSwitch: UpdateSettings reads the flag back from the store, and with the old
    // flag still there it would flip the toggle back.
    UpdateSettings();
}

void SettingsPanel::OnMusicToggled(bool isOn)
{
    StoreSwitch(musicToggle.get(), isOn, SaveKeys::MuteMusic, "Music_Unmute", "Music_Mute");
    UpdateSettings();
}

void SettingsPanel::OpenSetAgePanel()
{
    Log("Screen", "Open", "ChangeAge");
    if (Text* text = ageText.get())
        text->text = AgeLine(SettingsStore::Current().GetInt(SaveKeys::Age, kDefaultAge));
    if (GameObject* panel = agePanel.get())
        panel->SetActive(true);
}

void SettingsPanel::OnCustomerSupportPressed()
{
    Log("ButtonPressed", "CustomerSuppoer", "SettingsScreen");
    // Support lies outside the game: a grown-up opens it through the gate.
    ParentalGate::OpenBehindGate(supportAddress);
}

void SettingsPanel::OnAgeChanged(int age)
{
    // Only the store changes here; the age line picks the new value up at the next UpdateSettings
    // or OpenSetAgePanel.
    SettingsStore::Current().SetInt(SaveKeys::Age, age);
}
