#include "app/Scenes.h"

#include "app/TitleScene.h"
#include "platform/engine/SceneManager.h"

void RegisterScenes()
{
    SceneManager::Register("title", &BuildTitleScene);
}

std::vector<std::string> SceneNames()
{
    return {"title"};
}
