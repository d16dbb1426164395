/*
 * Keeps the name of the screen to open at start and shows screens through callbacks looked up by
 * name. The name goes from SetStartScreen into one string shared by the whole process, and a
 * ScreenSwitcher reads it on its first Update, so it has to be set before that frame. Storing a
 * name does not check it; IsKnown is a separate call.
 */
#include "app/GameScreens.h"

#include <algorithm>
#include <array>

#include "platform/log/Log.h"

namespace
{
constexpr std::array<std::string_view, 14> kNames = {"main", "progress", "settings", "pets", "brushes", "tutorial",
    "tutorial-draw", "tutorial-age", "tutorial-learn", "tutorial-ready", "tutorial-test", "tutorial-done", "best-place",
    "age"};

std::string& Start()
{
    static std::string name;
    return name;
}
} // namespace

std::span<const std::string_view> GameScreens::Names()
{
    return kNames;
}

bool GameScreens::IsKnown(std::string_view name)
{
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::string GameScreens::NamesText()
{
    std::string text;
    for (std::string_view name : kNames)
        text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

void GameScreens::SetStartScreen(std::string name)
{
    Start() = std::move(name);
}

const std::string& GameScreens::StartScreen()
{
    return Start();
}

bool ScreenSwitcher::Show(std::string_view name)
{
    const auto it = screens.find(name);
    // An entry holding an empty function counts as missing, because calling it would throw
    // std::bad_function_call.
    if (it == screens.end() || !it->second)
    {
        Log::Warning("game: no screen \"" + std::string(name) + "\" in this build; showing the main screen");
        return false;
    }
    it->second();
    return true;
}

void ScreenSwitcher::Update()
{
    if (_started)
        return;
    // Set before the lookup, so the start screen is tried once even when Show fails.
    _started = true;
    const std::string& name = GameScreens::StartScreen();
    // "main" too: a screen asked for is what the window shows, the first-run tutorial aside.
    if (!name.empty())
        Show(name);
}
