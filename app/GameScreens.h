#pragma once
/// The screens of the game scene that `--screen NAME` opens at start, and the switcher the
/// scene builder fills with a way to show each of them (usually the tab bar's tab). The
/// tutorial's steps ("tutorial", "tutorial-draw" ... "tutorial-done"), the recommendation
/// ("best-place") and the age panel opened from the settings ("age") are screens too; a tab
/// asked for on a fresh data folder hides the tutorial for that run.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace GameScreens
{
/// Every screen name `--screen` accepts.
std::span<const std::string_view> Names();
bool IsKnown(std::string_view name);
/// "main, progress, ..." for messages.
std::string NamesText();
/// The screen the next game scene shows at start ("" for the main screen).
void SetStartScreen(std::string name);
const std::string& StartScreen();
} // namespace GameScreens

/// Shows one named screen of the game scene. On its first frame, after every component's
/// first-frame call (the tab bar selects its first tab then), it shows the start screen.
class ScreenSwitcher : public ComponentOf<ScreenSwitcher>
{
public:
    /// How each screen the scene has is shown.
    std::map<std::string, std::function<void()>, std::less<>> screens;

    /// Shows `name`; false (with a warning) when the scene has no such screen.
    bool Show(std::string_view name);

protected:
    void Update() override;

private:
    bool _started = false;
};
