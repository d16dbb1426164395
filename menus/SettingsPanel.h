#pragma once
/// SettingsPanel: the settings screen. Two switches (sound effects and music) saved as
/// "MuteSounds" and "MuteMusic" and applied through the two audio mixers (a switched-off
/// group at -80 dB, a switched-on one at 0 dB), the child's age line with its change
/// button, and the customer-support button, which opens the support address behind the
/// parental gate. The main screen calls Initialize when it is created, so the saved
/// switches hold from the start of the run even if the screen is never opened.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/util/Event.h"

class AudioMixer;
class Button;
class GameObject;
class Text;
class Toggle;

class SettingsPanel : public ComponentOf<SettingsPanel>
{
public:
    /// The default of "Age" on this screen.
    static constexpr int kDefaultAge = 4;
    /// Mixer volumes of a group switched on and off (dB).
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = -80.0f;

    Ref<Toggle> soundToggle;
    Ref<Toggle> musicToggle;
    /// The mixers of the sound effects and of the music (not owned; they live for the run).
    AudioMixer* soundsMixed = nullptr;
    AudioMixer* musicMixer = nullptr;
    Ref<Text> ageText;
    /// The age entry panel; while there is none, the change button stays hidden.
    Ref<GameObject> agePanel;
    Ref<Button> editAgeButton;
    Ref<Button> customerSupportButton;
    /// Where customer support is reached (mailto:, http: or https:), from the content.
    std::string supportAddress;

    /// Applies the saved values, then binds the switches and buttons (so it logs nothing).
    void Initialize();
    /// Sets the switches from "MuteSounds" and "MuteMusic" without raising their handlers,
    /// the mixers from the switches and the age line from "Age".
    void UpdateSettings();
    void OnSoundToggled(bool isOn);
    void OnMusicToggled(bool isOn);
    void OpenSetAgePanel();
    void OnCustomerSupportPressed();
    /// Stores `age` under "Age".
    void OnAgeChanged(int age);

    /// "4 years old".
    static std::string AgeLine(int age);

    SettingsPanel() = default;
    SettingsPanel(const SettingsPanel&) = delete;
    SettingsPanel& operator=(const SettingsPanel&) = delete;

protected:
    void OnEnable() override;

private:
    bool _initialized = false;
    EventSubscription _soundChanged;
    EventSubscription _musicChanged;
    EventSubscription _editAge;
    EventSubscription _support;
};
