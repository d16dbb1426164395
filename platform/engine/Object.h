#pragma once
/// Object: the common base of scene objects and components. It carries the
/// life token that `Ref<T>` reads, and the static operations of the scene
/// model (Destroy, Instantiate, FindObjectOfType) so that component code can
/// call them unqualified.

#include <memory>
#include <vector>

class CloneMap;
class Component;
class GameObject;
class Object;

namespace EngineInternal
{
struct LifecycleAccess;
class CloneContext;

/// Shared between an object and every Ref to it; `target` becomes null when
/// the object is destroyed, so the Refs read as none.
struct LifeToken
{
    Object* target = nullptr;
};
} // namespace EngineInternal

class Object
{
public:
    virtual ~Object();

    /// True once Destroy was called; the object stays usable (and Refs to it
    /// stay alive) until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    /// Destroys the object and its whole subtree (or the component) at the end
    /// of the current frame (or of the next frame when called between frames).
    /// OnDisable, then OnDestroy, run children before parents. Null is ignored.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    /// Destroy after `delaySeconds` of scaled time (at the end of that frame).
    static void Destroy(GameObject* object, float delaySeconds);
    /// Destroys now. Meant for tests and tools; never call it from a routine
    /// of a component that it destroys.
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);

    /// Deep copy of `original` and its subtree (components through Clone()),
    /// with Refs into the original subtree redirected to the copies. The copy
    /// is appended to `parent`'s children, or becomes a root of the active
    /// scene when `parent` is null. It gets its created/activated moments as
    /// soon as it is placed in a loaded scene. Returns null (and logs) when no
    /// scene can take it.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Copies the object of `original` as above and returns the copy's
    /// counterpart of `original`.
    template <class T>
    static T* Instantiate(const T& original, GameObject* parent = nullptr);

    /// Keeps the object's whole tree (from its root) across scene loads by
    /// moving the root to the persistent scene. Called while its scene is
    /// being built, the move happens when that scene goes live.
    static void DontDestroyOnLoad(GameObject* object);

    /// The first component of type T in the loaded scenes (persistent scene
    /// first, then hierarchy order), or null. Inactive objects only when asked.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    /// Every component of type T in the loaded scenes, in the same order.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    /// A copy is a new object: it gets its own life token.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

private:
    template <class T>
    friend class Ref;
    friend class GameObject;
    friend struct EngineInternal::LifecycleAccess;
    friend class EngineInternal::CloneContext;

    /// Makes every Ref to this object read as none.
    void KillRefs();
    static std::vector<Component*> AllComponentsInLoadedScenes(bool includeInactive);
    /// Instantiate that also hands back the original-to-copy map.
    static GameObject* InstantiateMapped(const GameObject& original, GameObject* parent, CloneMap& map);

    std::shared_ptr<EngineInternal::LifeToken> _token;
    bool _destroyPending = false;
};
