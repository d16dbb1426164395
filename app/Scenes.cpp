#include "app/Scenes.h"

#include "app/GameScene.h"
#include "app/dev/GalleryScene.h"
#include "app/dev/InkLabScene.h"
#include "app/dev/TitleScene.h"
#include "platform/engine/SceneManager.h"
#include "services/LoaderScene.h"

#include <array>

namespace
{
struct SceneEntry
{
    const char* name;
    void (*build)(Scene&);
};

/// Every scene of the game, in the order the usage lists them: the one list that
/// both the registration and the command line's scene check read.
const std::array<SceneEntry, 5> kScenes = {{
    {"title", &BuildTitleScene},
    {"gallery", &BuildGalleryScene},
    {"ink-lab", static_cast<void (*)(Scene&)>(&BuildInkLabScene)},
    {"game", static_cast<void (*)(Scene&)>(&BuildGameScene)},
    {HyperCasual::kLoaderSceneName, [](Scene& scene) { HyperCasual::BuildLoaderScene(scene, "game"); }},
}};
} // namespace

void RegisterScenes()
{
    for (const SceneEntry& entry : kScenes)
        SceneManager::Register(entry.name, entry.build);
}

std::vector<std::string> SceneNames()
{
    std::vector<std::string> names;
    for (const SceneEntry& entry : kScenes)
        names.emplace_back(entry.name);
    return names;
}
