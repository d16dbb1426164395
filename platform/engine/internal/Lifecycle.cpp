// The lifecycle of objects and components: activation, creation, deferred
// and immediate destruction, copies and scene loads.

#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

namespace EngineInternal
{

namespace
{
// Lists a parent before its children, so walking the list backwards visits children first. It
// holds Refs rather than pointers because the hooks called during a walk may destroy objects
// further along, which then read as null.
void PreOrder(GameObject& object, std::vector<Ref<GameObject>>& out)
{
    out.emplace_back(&object);
    for (int i = 0; i < object.childCount(); ++i)
        PreOrder(*object.GetChild(i), out);
}

// A snapshot: hooks called while looping over it may add or remove components, which would
// invalidate iterators into the object's own list.
std::vector<Ref<Component>> ComponentsOf(const GameObject& object)
{
    std::vector<Ref<Component>> out;
    out.reserve(static_cast<std::size_t>(object.componentCount()));
    for (int i = 0; i < object.componentCount(); ++i)
        out.emplace_back(object.GetComponentAt(i));
    return out;
}

// A component's own exception must not unwind through the frame loop: it is
// logged with the object and the moment, and the frame goes on.
template <class F>
void Guarded(Component& c, const char* moment, F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("exception in ") + moment + " of \"" + c.name() + "\": " + e.what());
    }
    catch (...)
    {
        Log::Error(std::string("exception in ") + moment + " of \"" + c.name() + "\"");
    }
}
} // namespace

// ---- lifecycle calls ----------------------------------------------------

void LifecycleAccess::CallAwake(Component& c) { Guarded(c, "Awake", [&] { c.Awake(); }); }
void LifecycleAccess::CallOnEnable(Component& c) { Guarded(c, "OnEnable", [&] { c.OnEnable(); }); }
void LifecycleAccess::CallStart(Component& c) { Guarded(c, "Start", [&] { c.Start(); }); }
void LifecycleAccess::CallUpdate(Component& c) { Guarded(c, "Update", [&] { c.Update(); }); }
void LifecycleAccess::CallLateUpdate(Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); }
void LifecycleAccess::CallOnDisable(Component& c) { Guarded(c, "OnDisable", [&] { c.OnDisable(); }); }
void LifecycleAccess::CallOnDestroy(Component& c) { Guarded(c, "OnDestroy", [&] { c.OnDestroy(); }); }
void LifecycleAccess::CallOnApplicationPause(Component& c, bool paused)
{
    Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
}

void LifecycleAccess::CallInvokable(Component& c, const std::string& name)
{
    // A name without a registered operation is ignored silently.
    auto it = c._invokables.find(name);
    if (it == c._invokables.end())
        return;
    auto call = it->second; // the operation may register or remove operations
    Guarded(c, name.c_str(), [&] { call(c); });
}

bool LifecycleAccess::CanUpdate(const Component& c)
{
    // Tests _enabledApplied rather than the enabled flag, so Update waits until OnEnable has been
    // called. _started separates this from NeedsStart, so the two are never true together.
    return c._enabledApplied && c._started && !c._destroyPending && !c._gameObject->_destroyPending;
}

bool LifecycleAccess::NeedsStart(const Component& c)
{
    return c._enabledApplied && !c._started && !c._destroyPending && !c._gameObject->_destroyPending;
}

// ---- state ------------------------------------------------------------------

bool LifecycleAccess::IsLive(const GameObject& object)
{
    // Objects of a scene still being built fail here because _loaded is set only in MakeLive; that
    // keeps every hook from running while a builder works.
    return object._scene && object._scene->_loaded && CurrentState();
}

bool LifecycleAccess::ShouldRun(const GameObject& object)
{
    return IsLive(object) && !object._destroyPending && object.activeInHierarchy();
}

void LifecycleAccess::SetScene(GameObject& object, Scene* scene)
{
    // Each object holds its own scene pointer, so a move between scenes has to rewrite the whole
    // subtree.
    object._scene = scene;
    for (auto& child : object._children)
        SetScene(*child, scene);
}

GameObject* LifecycleAccess::AddRoot(Scene& scene, std::unique_ptr<GameObject> root)
{
    GameObject* raw = root.get();
    raw->_parent = nullptr;
    SetScene(*raw, &scene);
    scene._roots.push_back(std::move(root));
    return raw;
}

// ---- activation ---------------------------------------------------------

void LifecycleAccess::SyncComponent(Component& c)
{
    // Compares what the component should be with what was last applied, so repeated calls change
    // nothing. Without _awoken there is no OnEnable, which keeps Awake first.
    const bool should = c._gameObject && c._awoken && c._enabled && !c._destroyPending && ShouldRun(*c._gameObject);
    if (should && !c._enabledApplied)
    {
        // Set before the hook: if OnEnable leads back here, the component already counts as
        // enabled and the hook is not called a second time.
        c._enabledApplied = true;
        CallOnEnable(c);
    }
    else if (!should && c._enabledApplied)
    {
        c._enabledApplied = false;
        CallOnDisable(c);
    }
}

void LifecycleAccess::Awaken(Component& c)
{
    // Awake may destroy its own component, so the reference c must not be used afterwards without
    // asking this Ref.
    Ref<Component> alive(&c);
    if (CanAwake(c))
    {
        c._awoken = true;
        CallAwake(c);
    }
    if (Component* still = alive.get())
        SyncComponent(*still);
}

namespace
{
// Deactivation: children before parents; the routines of an object that
// stopped running end with it.
void Deactivate(const std::vector<Ref<GameObject>>& objects)
{
    // Objects listed as A, B, C with B and C under A are handled as C, B, A.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        GameObject* object = it->get();
        // Objects that are still meant to run are skipped, so this can be given a whole tree of
        // which only a part was switched off.
        if (!object || LifecycleAccess::ShouldRun(*object))
            continue;
        for (const auto& ref : ComponentsOf(*object))
            if (Component* c = ref.get())
            {
                LifecycleAccess::SyncComponent(*c);
                if (EngineState* state = CurrentState())
                    state->routines.StopAll(c);
            }
    }
}
} // namespace

// The enabled flag plays no part: a disabled component on an active object still gets Awake, and
// only its OnEnable is held back by SyncComponent.
bool LifecycleAccess::CanAwake(const Component& c)
{
    // An object already marked for destruction still gets its creation step
    // (a duplicate service runs its own to the end), but nothing after it.
    const GameObject* o = c._gameObject;
    return o && !c._awoken && !c._destroyed && IsLive(*o) && o->activeInHierarchy();
}

void LifecycleAccess::Sync(const std::vector<GameObject*>& roots)
{
    // The list is fixed before the first hook runs, so objects that hooks add to these trees are
    // not visited by this call.
    std::vector<Ref<GameObject>> objects;
    for (GameObject* root : roots)
        if (root)
            PreOrder(*root, objects);

    Deactivate(objects);

    // Creation of every component first, then activation, both in hierarchy order.
    for (const auto& objectRef : objects)
    {
        GameObject* object = objectRef.get();
        // Asked again for each object because an earlier Awake may have deactivated or destroyed
        // it. ShouldRun would be too strict here: it rejects objects pending destruction, which
        // are still due their Awake.
        if (!object || !IsLive(*object) || !object->activeInHierarchy())
            continue;
        for (const auto& ref : ComponentsOf(*object))
        {
            Component* c = ref.get();
            if (c && CanAwake(*c))
            {
                c->_awoken = true;
                CallAwake(*c);
            }
        }
    }
    // A separate pass, so that an OnEnable can rely on Awake having been called on the other
    // components of these trees, including those later in the order.
    for (const auto& objectRef : objects)
    {
        GameObject* object = objectRef.get();
        if (!object || !ShouldRun(*object))
            continue;
        for (const auto& ref : ComponentsOf(*object))
            if (Component* c = ref.get())
                SyncComponent(*c);
    }
}

// ---- destruction ----------------------------------------------------------

void LifecycleAccess::QueueDestroy(Object* object)
{
    EngineState* state = CurrentState();
    if (!state)
    {
        Log::Error("Destroy: no engine is running; use DestroyImmediate outside frames");
        return;
    }
    // From now on the object (its whole subtree) gets no Start, Update or
    // OnEnable; OnDisable and OnDestroy follow at the end of the frame.
    object->_destroyPending = true;
    if (auto* go = dynamic_cast<GameObject*>(object))
    {
        std::vector<Ref<GameObject>> objects;
        PreOrder(*go, objects);
        for (const auto& r : objects)
        {
            r->_destroyPending = true;
            for (auto& c : r->_components)
                c->_destroyPending = true;
        }
    }
    // Only the top object is queued; DestroyNow takes its subtree along.
    state->destroyQueue.emplace_back(object);
}

void LifecycleAccess::DestroyNow(Component& component)
{
    Ref<Component> ref(&component);
    component._destroyPending = true;
    // With _destroyPending set the component should no longer run, so this calls OnDisable if
    // OnEnable had been applied.
    SyncComponent(component);
    // OnDisable or OnDestroy may have destroyed this very component. Going on would then touch
    // freed memory, so the Ref is checked after each hook.
    if (!ref)
        return;
    if (component._awoken && !component._destroyed)
    {
        // Set before the call so that a nested destruction from inside OnDestroy does not call it
        // again.
        component._destroyed = true;
        CallOnDestroy(component);
    }
    if (!ref)
        return;
    if (EngineState* state = CurrentState())
    {
        state->invokes.CancelAll(&component);
        state->routines.StopAll(&component);
    }
    component.KillRefs();
    GameObject* owner = component._gameObject;
    auto& list = owner->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end())
    {
        // Moved out before the erase, so the destructor runs when the owner's list no longer
        // contains the component.
        std::unique_ptr<Component> dying = std::move(*it);
        list.erase(it);
    }
}

void LifecycleAccess::DestroyNow(GameObject& object)
{
    // Neither a parent nor a scene owns such an object, so there is no owning list to remove it
    // from.
    if (!object._parent && !object._scene)
    {
        Log::Error("Destroy: \"" + object.name + "\" is a free-standing object; its owner frees it");
        return;
    }
    Ref<GameObject> rootRef(&object);
    std::vector<Ref<GameObject>> objects;
    PreOrder(object, objects);
    // The whole subtree is marked before the first hook. ShouldRun is then false for each object,
    // which makes Deactivate reach all of them, and no hook can enable a part again.
    for (const auto& r : objects)
        if (GameObject* o = r.get())
        {
            o->_destroyPending = true;
            for (auto& c : o->_components)
                c->_destroyPending = true;
        }

    Deactivate(objects); // OnDisable, children first; routines stopped

    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (GameObject* o = it->get())
            for (const auto& ref : ComponentsOf(*o))
            {
                Component* c = ref.get();
                // A component that never had Awake, for example on an object that was never
                // active, gets no OnDestroy either.
                if (c && c->_awoken && !c->_destroyed)
                {
                    c->_destroyed = true;
                    CallOnDestroy(*c);
                }
            }

    GameObject* target = rootRef.get();
    if (!target)
        return; // destroyed from its own OnDestroy
    // Forget everything the subtree owns (OnDestroy may have added to it).
    objects.clear();
    // The subtree is walked again because hooks may have changed it since the first list was made.
    // Calls, routines and Refs must be gone before the memory is.
    PreOrder(*target, objects);
    EngineState* state = CurrentState();
    for (const auto& r : objects)
        if (GameObject* o = r.get())
        {
            for (auto& c : o->_components)
            {
                if (state)
                {
                    state->invokes.CancelAll(c.get());
                    state->routines.StopAll(c.get());
                }
                c->KillRefs();
            }
            o->KillRefs();
        }
    // Ownership passes to this local, and the subtree is freed when it goes out of scope, after
    // its Refs were cleared.
    std::unique_ptr<GameObject> dying = target->DetachFromParent();
}

void LifecycleAccess::ProcessDestroys(EngineState& state)
{
    // Bounded: a destruction may queue others (OnDestroy destroying a
    // neighbour); a component that queues itself forever must not hang the frame.
    constexpr int kMaxRounds = 64;
    for (int round = 0; round < kMaxRounds; ++round)
    {
        // Deadlines are compared with scaled time, so none comes closer while the time scale is 0.
        // The margin lets a deadline of 1.0 count as reached at 0.9999995.
        const double now = Clock().time + kDeadlineEpsilonSeconds;
        for (auto it = state.timedDestroys.begin(); it != state.timedDestroys.end();)
        {
            if (it->due <= now)
            {
                if (GameObject* o = it->target.get())
                {
                    o->_destroyPending = true;
                    // Due objects join the ordinary queue, so timed and plain destructions share
                    // the path below.
                    state.destroyQueue.emplace_back(o);
                }
                it = state.timedDestroys.erase(it);
            }
            else
                ++it;
        }
        if (state.destroyQueue.empty())
            return;
        std::vector<Ref<Object>> batch;
        // Hooks append to state.destroyQueue while the batch is being walked. Swapping keeps this
        // loop's vector unchanged and leaves the new entries for the next round.
        batch.swap(state.destroyQueue);
        for (const auto& ref : batch)
        {
            Object* o = ref.get();
            // Already gone, for example as a child of an object destroyed earlier in this batch or
            // because it was queued twice.
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyNow(*c);
        }
    }
    Log::Error("Destroy: destructions kept queueing new ones; the rest waits for the next frame");
}

// ---- lookup -----------------------------------------------------------------

void LifecycleAccess::CollectComponents(const GameObject& object, std::vector<Ref<Component>>& out, bool includeInactive)
{
    // An inactive object makes its descendants inactive in the hierarchy too, so the whole branch
    // can be skipped.
    if (!includeInactive && !object.activeInHierarchy())
        return;
    for (const auto& c : object._components)
        out.emplace_back(c.get());
    for (const auto& child : object._children)
        CollectComponents(*child, out, includeInactive);
}

void LifecycleAccess::CollectComponents(std::vector<Ref<Component>>& out, bool includeInactive)
{
    EngineState* state = CurrentState();
    if (!state)
        return;
    // Both scenes may be null, for instance the active one before any load.
    for (Scene* scene : {state->persistent.get(), state->active.get()})
        if (scene)
            for (const auto& root : scene->_roots)
                CollectComponents(*root, out, includeInactive);
}

// ---- copies -------------------------------------------------------------------

std::unique_ptr<GameObject> LifecycleAccess::CloneTree(const GameObject& original, CloneMap& map)
{
    auto copy = std::make_unique<GameObject>(original.name);
    // The map pairs each original with its copy, objects here and components below. Instantiate
    // needs the complete map before it can redirect references.
    map.Add(&original, copy.get());
    copy->_activeSelf = original._activeSelf;
    copy->_transform.CopyPlacementFrom(original._transform);
    for (const auto& c : original._components)
    {
        std::unique_ptr<Component> cc = c->Clone();
        // A component whose Clone returns null is left out of the copy; the rest of the object is
        // still copied.
        if (!cc)
            continue;
        map.Add(c.get(), cc.get());
        cc->_gameObject = copy.get();
        copy->_components.push_back(std::move(cc));
    }
    for (const auto& child : original._children)
    {
        std::unique_ptr<GameObject> childCopy = CloneTree(*child, map);
        childCopy->_parent = copy.get();
        copy->_children.push_back(std::move(childCopy));
    }
    return copy;
}

GameObject* LifecycleAccess::Instantiate(const GameObject& original, GameObject* parent, CloneMap& map)
{
    // The active scene matters only for a copy without a parent; with a parent, the copy can be
    // made even when no scene is loaded.
    Scene* target = parent ? nullptr : SceneManager::GetActiveScene();
    if (!parent && !target)
    {
        Log::Error("Instantiate: no parent and no loaded scene for a copy of \"" + original.name + "\"");
        return nullptr;
    }

    std::unique_ptr<GameObject> copy;
    {
        // Must exist before CloneTree runs, because it records the Refs copied during its
        // lifetime. Remap waits for the finished tree, since a Ref may point to an object copied
        // later. A Ref to a sibling inside the original then points to the sibling's copy, while
        // one to an object outside the subtree keeps its target.
        CloneContext context;
        copy = CloneTree(original, map);
        context.Remap(map);
    }
    copy->name = original.name + "(Clone)";
    GameObject* placed = copy.get();

    // Hooks for references kept outside Ref fields, before the copy goes live.
    std::vector<Ref<GameObject>> objects;
    PreOrder(*placed, objects);
    for (const auto& r : objects)
        for (const auto& c : r->_components)
            c->RemapReferences(map);

    if (parent)
        parent->AdoptChild(std::move(copy));
    else
    {
        AddRoot(*target, std::move(copy));
        // Comes after AddRoot because the copy needs a loaded scene to count as live; before that,
        // neither Awake nor OnEnable would run.
        Sync({placed});
    }
    return placed;
}

// ---- scenes ---------------------------------------------------------------------

void LifecycleAccess::DontDestroyOnLoad(GameObject* object)
{
    EngineState* state = CurrentState();
    if (!object || !state)
        return;
    // Scenes own root objects only, so marking a child keeps its entire tree.
    GameObject* top = object->root();
    Scene* scene = top->_scene;
    if (scene == state->persistent.get())
        return;
    if (!scene || !scene->_loaded)
    {
        // The scene is still being built, or there is none yet. The flag is picked up by MakeLive,
        // which does the move.
        top->_dontDestroyOnLoad = true;
        return;
    }
    auto& roots = scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == top; });
    if (it == roots.end())
        return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    // Only ownership and scene pointers change; no hook is called for the move.
    AddRoot(*state->persistent, std::move(owned));
}

void LifecycleAccess::UnloadActive(EngineState& state)
{
    if (!state.active)
        return;
    // DestroyNow takes roots out of the scene's list, so the loop needs its own copy. Refs cover a
    // root whose hooks destroy another root.
    std::vector<Ref<GameObject>> roots;
    for (const auto& r : state.active->_roots)
        roots.emplace_back(r.get());
    for (const auto& r : roots)
        if (GameObject* o = r.get())
            DestroyNow(*o);
    // Freed last, so state.active still points to the old scene while the OnDisable and OnDestroy
    // hooks run.
    state.active.reset();
}

std::unique_ptr<Scene> LifecycleAccess::Build(EngineState& state, const std::string& name)
{
    auto scene = std::make_unique<Scene>(name);
    auto it = state.builders.find(name);
    // An unregistered name yields an empty scene, not null, so callers can use the result
    // unchecked.
    if (it == state.builders.end())
        return scene;
    SceneBuilder builder = it->second; // the builder may register scenes
    try
    {
        builder(*scene);
    }
    catch (const std::exception& e)
    {
        // The scene is returned all the same, with whatever objects the builder had made before it
        // threw.
        Log::Error("scene \"" + name + "\": builder failed: " + e.what());
    }
    return scene;
}

void LifecycleAccess::MakeLive(EngineState& state, std::unique_ptr<Scene> scene)
{
    // Taken before any root moves, so Sync below still covers the moved ones in their original
    // order. With roots A, B, C and B marked, B goes to the persistent scene, yet Awake runs for
    // A, B, C.
    std::vector<GameObject*> roots;
    for (const auto& r : scene->_roots)
        roots.push_back(r.get());
    for (GameObject* root : roots)
        if (root->_dontDestroyOnLoad)
        {
            auto& list = scene->_roots;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == root; });
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            AddRoot(*state.persistent, std::move(owned));
        }
    // Has to precede Sync: while _loaded is false, IsLive rejects the objects and no hook would be
    // called. The scene is also made active first, so hooks find it in state.active. The previous
    // scene must be unloaded by then, because the assignment would free it without calling its
    // hooks.
    scene->_loaded = true;
    state.active = std::move(scene);
    Sync(roots);
}

void LifecycleAccess::LoadNow(EngineState& state, const std::string& name)
{
    // The old scene's OnDestroy hooks finish before the new builder starts, so the two scenes'
    // objects do not exist side by side, apart from persistent ones.
    UnloadActive(state);
    MakeLive(state, Build(state, name));
}

} // namespace EngineInternal
