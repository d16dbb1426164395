/*
 * Owns a scene's root objects in order and hands out plain pointers to them, which stay valid only
 * as long as the root does.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/internal/EngineState.h"

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene()
{
    // Children go before parents and later roots before earlier ones, the
    // reverse of creation.
    while (!_roots.empty())
        _roots.pop_back();
}

GameObject* Scene::CreateGameObject(std::string name)
{
    return EngineInternal::LifecycleAccess::AddRoot(*this, std::make_unique<GameObject>(std::move(name)));
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    // A separate list, so the caller can walk it while roots are added to the scene.
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots)
        out.push_back(r.get());
    return out;
}

GameObject* Scene::GetRoot(int index) const
{
    // Any index outside 0 to rootCount() - 1 gives null, so an empty scene does so for each index.
    if (index < 0 || index >= rootCount())
        return nullptr;
    return _roots[static_cast<std::size_t>(index)].get();
}

GameObject* Scene::FindRoot(const std::string& name) const
{
    for (const auto& r : _roots)
        if (r->name == name)
            return r.get();
    return nullptr;
}
