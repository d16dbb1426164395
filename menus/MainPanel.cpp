/*
 * Reports the home screen once: while the game interface is missing, `_reported` stays false, so
 * the next Update tries again.
 */
#include "menus/MainPanel.h"

#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"

void MainPanel::TryReportHomeScreen()
{
    if (_reported)
        return;
    HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance();
    if (!game)
        return;
    _reported = true;
    game->HomeScreenEnter();
    if (SettingsStore::Current().GetInt(SaveKeys::TutorialDone, 0) == 1)
        game->LevelSelectEnter();
    game->HideBanner();
}
