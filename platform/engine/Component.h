#pragma once
/// Component: behaviour attached to a GameObject. Derive from ComponentOf<T>
/// (which makes the component copyable by Object::Instantiate) and override
/// the lifecycle moments you need:
///
///   Awake        created: once, at the object's first activation (for a scene
///                load: after every object of the scene exists)
///   OnEnable     activated: the component is enabled on an active object
///   Start        once, before the component's first Update
///   Update       every frame; LateUpdate after every frame's updates
///   OnDisable    deactivated: disabled, object deactivated, or destroyed
///   OnDestroy    destroyed (only if Awake ran)
///   OnApplicationPause(paused)   the application was paused or resumed
///
/// The full order is in docs/architecture.md.

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

class GameObject;
class RectTransform;
namespace EngineInternal
{
struct LifecycleAccess;
}

/// The original-to-copy mapping of one Instantiate, for components that keep
/// references other than Ref<T> (which are redirected automatically).
class CloneMap
{
public:
    /// The copy of `original` when it lies in the copied subtree, else `original`.
    Object* Map(Object* original) const
    {
        auto it = _map.find(original);
        return it == _map.end() ? original : it->second;
    }
    template <class T>
    T* Map(T* original) const
    {
        return original ? static_cast<T*>(Map(static_cast<Object*>(original))) : nullptr;
    }
    void Add(const Object* original, Object* copy) { _map[original] = copy; }
    bool Contains(const Object* original) const { return _map.count(original) != 0; }

private:
    std::unordered_map<const Object*, Object*> _map;
};

class Component : public Object
{
public:
    ~Component() override;

    /// The object this component is attached to (never null once attached).
    GameObject* gameObject() const { return _gameObject; }
    RectTransform& transform() const;
    /// The object's name.
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    /// Enabling an attached component of an active object runs OnEnable at
    /// once; disabling runs OnDisable. Routines keep running while disabled.
    void SetEnabled(bool value);
    /// Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// A copy for Object::Instantiate: the authored and run-time fields, not
    /// the lifecycle state. ComponentOf<T> implements it with T's copy
    /// constructor; null means the component cannot be copied.
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// Called on each copy after Instantiate, for references held outside
    /// Ref<T> fields. Ref<T> fields into the copied subtree are already redirected.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }

    /// Starts `routine` now: it runs up to its first wait. Logs a warning and
    /// returns an empty handle when the object is inactive or not in a loaded
    /// scene (the routine is dropped).
    RoutineHandle StartCoroutine(Routine routine);
    /// Stops a routine this component started; its frame is destroyed at once
    /// (or right after the routine step that is running). Unknown handles are ignored.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    /// True while the routine runs (not finished, not stopped).
    bool IsCoroutineRunning(RoutineHandle handle) const;

    /// Makes `method` callable by name through Invoke.
    template <class C>
    void RegisterInvoke(std::string name, void (C::*method)())
    {
        static_assert(std::is_base_of_v<Component, C>, "RegisterInvoke takes a member of a component");
        _invokables[std::move(name)] = [method](Component& self) { (static_cast<C&>(self).*method)(); };
    }
    /// Calls the registered operation `name` after `delaySeconds` of scaled
    /// time (in the delayed-call stage of the first frame that reaches it).
    /// Several calls of one name may be pending. Pending calls survive
    /// deactivation and end with the component. An unknown name logs an error.
    void Invoke(std::string_view name, float delaySeconds);
    /// Cancels the pending calls of `name` / of every name.
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    Component() = default;
    /// Copies the enabled flag and the registered operations; the copy is
    /// unattached and has run no lifecycle moment.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class GameObject;
    friend struct EngineInternal::LifecycleAccess;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    // Lifecycle state, never copied.
    bool _awoken = false;
    bool _enabledApplied = false; // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _destroyed = false;      // OnDestroy ran or is running
    std::unordered_map<std::string, std::function<void(Component&)>> _invokables;
};

/// CRTP helper: `class Fish : public ComponentOf<Fish>` gives Fish a Clone()
/// made from its copy constructor. `Base` lets a component derive from
/// another component type: `class Image : public ComponentOf<Image, Graphic>`.
template <class T, class Base = Component>
class ComponentOf : public Base
{
public:
    std::unique_ptr<Component> Clone() const override
    {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::unique_ptr<Component>(new T(static_cast<const T&>(*this)));
        else
        {
            ReportNotCopyable(*this);
            return nullptr;
        }
    }

protected:
    using Base::Base;

private:
    static void ReportNotCopyable(const Component& component);
};

namespace EngineInternal
{
void ReportNotCopyable(const Component& component);
}

template <class T, class Base>
void ComponentOf<T, Base>::ReportNotCopyable(const Component& component)
{
    EngineInternal::ReportNotCopyable(component);
}

// The member templates above need the complete GameObject.
#include "platform/engine/GameObject.h"
