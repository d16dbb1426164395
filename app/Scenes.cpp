#include "app/Scenes.h"

#include "app/GameScene.h"
#include "app/TitleScene.h"
#include "platform/engine/ui/gallery/GalleryScene.h"
#include "platform/engine/SceneManager.h"
#include "recognition/components/inklab/InkLabScene.h"
#include "services/LoaderScene.h"

void RegisterScenes()
{
    SceneManager::Register("title", &BuildTitleScene);
    SceneManager::Register("gallery", &BuildGalleryScene);
    SceneManager::Register("ink-lab", static_cast<void (*)(Scene&)>(&BuildInkLabScene));
    SceneManager::Register("game", static_cast<void (*)(Scene&)>(&BuildGameScene));
    SceneManager::Register(HyperCasual::kLoaderSceneName, [](Scene& scene) { HyperCasual::BuildLoaderScene(scene, "game"); });
}

std::vector<std::string> SceneNames()
{
    return {"title", "gallery", "ink-lab", "game", HyperCasual::kLoaderSceneName};
}
