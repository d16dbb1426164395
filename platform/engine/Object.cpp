/*
 * Ties each engine object to a shared life token and routes destruction, copying and lookup to
 * LifecycleAccess. The token can outlive its object, so a Ref checks the token instead of touching
 * freed memory. While a CloneContext exists, Refs on its thread register with it, and Remap later
 * points those aimed at originals to the copies.
 */
#include "platform/engine/Object.h"

#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

using namespace EngineInternal;

Object::Object() : _token(std::make_shared<LifeToken>(LifeToken{this})) {}

// Neither the token nor the pending-destroy flag is taken from the source, so a copy of a dying
// object starts alive.
Object::Object(const Object&) : _token(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::~Object() { KillRefs(); }

void Object::KillRefs()
{
    if (_token)
        _token->target = nullptr;
}

// ---- Ref tracking during Instantiate -----------------------------------

namespace
{
thread_local CloneContext* t_cloneContext = nullptr;
}

void RefBase::Track()
{
    if (t_cloneContext && _token)
        t_cloneContext->Track(this);
}

void RefBase::Untrack() noexcept
{
    if (t_cloneContext)
        t_cloneContext->Untrack(this);
}

// Contexts nest by remembering the previous one, so they must end in reverse order of creation.
CloneContext::CloneContext() : _previous(t_cloneContext) { t_cloneContext = this; }

CloneContext::~CloneContext() { t_cloneContext = _previous; }

CloneContext* CloneContext::Current() { return t_cloneContext; }

void CloneContext::Remap(const CloneMap& map)
{
    for (RefBase* ref : _refs)
    {
        Object* target = ref->GetObject();
        // A target outside the map keeps its Ref unchanged; one inside is redirected by sharing
        // the copy's token.
        if (target && map.Contains(target))
            ref->_token = map.Map(target)->_token;
    }
}

// ---- destruction ------------------------------------------------------------

void Object::Destroy(GameObject* object)
{
    if (object)
        LifecycleAccess::QueueDestroy(object);
}

void Object::Destroy(Component* component)
{
    if (component)
        LifecycleAccess::QueueDestroy(component);
}

void Object::Destroy(GameObject* object, float delaySeconds)
{
    if (!object)
        return;
    EngineState* state = CurrentState();
    if (!state || delaySeconds <= 0.0f)
    {
        Destroy(object);
        return;
    }
    // The due time is absolute: at time 10 a delay of 2.5 gives 12.5. Holding a Ref lets the entry
    // read as none if the object dies sooner.
    state->timedDestroys.push_back({Ref<GameObject>(object), Clock().time + delaySeconds});
}

void Object::DestroyImmediate(GameObject* object)
{
    if (object)
        LifecycleAccess::DestroyNow(*object);
}

void Object::DestroyImmediate(Component* component)
{
    if (component)
        LifecycleAccess::DestroyNow(*component);
}

// ---- copies -------------------------------------------------------------

GameObject* Object::Instantiate(const GameObject& original, GameObject* parent)
{
    CloneMap map;
    return InstantiateMapped(original, parent, map);
}

GameObject* Object::InstantiateMapped(const GameObject& original, GameObject* parent, CloneMap& map)
{
    return LifecycleAccess::Instantiate(original, parent, map);
}

void Object::DontDestroyOnLoad(GameObject* object)
{
    LifecycleAccess::DontDestroyOnLoad(object);
}

std::vector<Component*> Object::AllComponentsInLoadedScenes(bool includeInactive)
{
    std::vector<Ref<Component>> refs;
    LifecycleAccess::CollectComponents(refs, includeInactive);
    std::vector<Component*> out;
    out.reserve(refs.size());
    // Refs that no longer lead to a component are left out, so the result holds no null.
    for (const auto& r : refs)
        if (Component* c = r.get())
            out.push_back(c);
    return out;
}
