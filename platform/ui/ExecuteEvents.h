#pragma once
/// Finding and calling pointer event handlers on objects. Only enabled
/// components of objects active in the hierarchy handle events.

#include "platform/engine/GameObject.h"

#include <vector>

namespace ExecuteEvents
{
/// True when `object` has an enabled handler of kind H.
template <class H>
bool CanHandle(const GameObject& object)
{
    if (!object.activeInHierarchy())
        return false;
    for (int i = 0; i < object.componentCount(); ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (component->enabled() && dynamic_cast<H*>(component))
            return true;
    }
    return false;
}

/// The nearest object, `start` or one of its parents, with a handler of kind H (or null).
template <class H>
GameObject* GetEventHandler(GameObject* start)
{
    for (GameObject* o = start; o; o = o->parent())
        if (CanHandle<H>(*o))
            return o;
    return nullptr;
}

/// Calls `call(handler)` on every enabled handler of kind H on `target`.
/// Returns true when there was one. The list is taken first, so handlers
/// may add or remove components while being called.
template <class H, class F>
bool Execute(GameObject* target, F&& call)
{
    if (!target || !target->activeInHierarchy())
        return false;
    std::vector<Ref<Component>> handlers;
    for (int i = 0; i < target->componentCount(); ++i)
    {
        Component* component = target->GetComponentAt(i);
        if (component->enabled() && dynamic_cast<H*>(component))
            handlers.emplace_back(component);
    }
    for (const Ref<Component>& ref : handlers)
        if (Component* component = ref.get(); component && component->enabled())
            call(*dynamic_cast<H*>(component));
    return !handlers.empty();
}

/// Execute on the nearest handler of kind H from `start` upward; returns the object that handled it (or null).
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call)
{
    GameObject* handler = GetEventHandler<H>(start);
    if (handler)
        Execute<H>(handler, call);
    return handler;
}
} // namespace ExecuteEvents
