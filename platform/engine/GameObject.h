#pragma once
/// GameObject: a scene object with a name, an own active flag, a parent and
/// ordered children (sibling order is draw order), owned components and a
/// RectTransform. The scene owns root objects; an object owns its children
/// and components. Objects not in a scene (templates made with the
/// constructor) run no lifecycle until a copy is placed in a loaded scene.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class Scene;

class GameObject final : public Object
{
public:
    std::string name;

    /// A free-standing object (a template): no scene, no parent.
    explicit GameObject(std::string objectName = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// The own flag; the object is active in the hierarchy when it and all its
    /// ancestors are active.
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    /// Activating runs Awake (first time) and OnEnable in the subtree now,
    /// parents first; deactivating runs OnDisable children first and stops
    /// the subtree's routines.
    void SetActive(bool value);

    RectTransform& transform() { return _transform; }
    const RectTransform& transform() const { return _transform; }

    /// The scene holding this object's root, or null for a free-standing tree.
    Scene* scene() const { return _scene; }
    GameObject* parent() const { return _parent; }
    /// The top of this object's tree (itself for a root).
    GameObject* root();

    /// A new active child appended after the other children.
    GameObject* CreateChild(std::string childName);
    /// Takes ownership of a free-standing object and appends it as a child.
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);

    /// Moves this object under `newParent` (appended last), or to the roots of
    /// its scene when null. With `worldPositionStays` the canvas position,
    /// rotation and scale are kept; otherwise the local values are kept.
    /// Refused (with an error) for a free-standing root, onto itself or a
    /// descendant. Activation follows the new ancestors at once.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(_children.size()); }
    /// The child at `index`, or null when out of range.
    GameObject* GetChild(int index) const;
    std::vector<GameObject*> children() const;
    /// Position among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    /// Moves to `index` among its siblings (clamped to the valid range).
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// The descendant at `path` ("Panel/Title"), each step a direct child by
    /// name, or null. Inactive children are found too.
    GameObject* Find(std::string_view path) const;

    /// Adds a component constructed from `args`. On a live, active object it
    /// gets Awake and OnEnable at once and Start before its first Update.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    /// Attaches a component made elsewhere; returns it.
    Component* AttachComponent(std::unique_ptr<Component> component);

    /// The first component of type T on this object, or null. T may be
    /// RectTransform (every object has one).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object first, then its descendants depth first in sibling order;
    /// objects inactive in the hierarchy are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    int componentCount() const { return static_cast<int>(_components.size()); }
    Component* GetComponentAt(int index) const;

private:
    friend struct EngineInternal::LifecycleAccess;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    std::vector<std::unique_ptr<GameObject>>& SiblingList();
    std::unique_ptr<GameObject> DetachFromParent();

    bool _activeSelf = true;
    bool _dontDestroyOnLoad = false;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    RectTransform _transform{this};
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// ---- template definitions ------------------------------------------------

template <class T>
T* GameObject::GetComponent() const
{
    if constexpr (std::is_same_v<T, RectTransform>)
        return const_cast<RectTransform*>(&_transform);
    else
    {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !activeInHierarchy())
        return;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()))
        {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    for (const auto& child : _children)
    {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const GameObject* o = this; o; o = o->_parent)
        if (includeInactive || o->activeInHierarchy())
            if (T* t = o->GetComponent<T>())
                return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _gameObject ? _gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const
{
    return _gameObject ? _gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive)
{
    for (Component* c : AllComponentsInLoadedScenes(includeInactive))
        if (auto* t = dynamic_cast<T*>(c))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> out;
    for (Component* c : AllComponentsInLoadedScenes(includeInactive))
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
    return out;
}

template <class T>
T* Object::Instantiate(const T& original, GameObject* parent)
{
    static_assert(std::is_base_of_v<Component, T>, "Instantiate<T> copies a component's object");
    const GameObject* source = original.gameObject();
    if (!source)
        return nullptr;
    CloneMap map;
    if (!InstantiateMapped(*source, parent, map))
        return nullptr;
    Object* copy = map.Map(const_cast<Object*>(static_cast<const Object*>(&original)));
    return copy == &original ? nullptr : static_cast<T*>(copy);
}
