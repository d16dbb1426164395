#pragma once
/// Scene: a named set of root objects. Scenes are made by SceneManager from
/// registered builder functions; the persistent scene "DontDestroyOnLoad"
/// holds the objects that survive scene loads.

#include <memory>
#include <string>
#include <vector>

class GameObject;
namespace EngineInternal
{
struct LifecycleAccess;
}

class Scene
{
public:
    explicit Scene(std::string name);
    /// Frees the objects without lifecycle calls (the engine unloads a scene
    /// with OnDisable/OnDestroy before it drops it).
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    /// True while the scene takes part in frames (objects get their lifecycle).
    bool isLoaded() const { return _loaded; }

    /// A new active root object, appended after the other roots. In a loaded
    /// scene it is live at once.
    GameObject* CreateGameObject(std::string name);

    /// The root objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(_roots.size()); }
    GameObject* GetRoot(int index) const;
    /// The first root with this name, or null.
    GameObject* FindRoot(const std::string& name) const;

private:
    friend struct EngineInternal::LifecycleAccess;

    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};
