/*
 * Connects a component to the current engine's schedulers and to its object's lifecycle. Routines
 * and delayed calls are stored in the engine state with this component as their owner, so each
 * call looks that state up afresh. Without an engine, the stop and cancel calls do nothing and the
 * queries answer false.
 */
#include "platform/engine/Component.h"

#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

using namespace EngineInternal;

// The object pointer and lifecycle flags are left at their defaults on purpose. The registered
// operations can be shared between copies because each takes the component to act on as an
// argument instead of capturing one.
Component::Component(const Component& other)
    : Object(other), _enabled(other._enabled), _invokables(other._invokables)
{
}

Component::~Component()
{
    // A component freed without passing through destruction (a scene torn
    // down by the engine, a template's owner) still takes its routines and
    // delayed calls with it.
    if (EngineState* state = CurrentState())
    {
        state->invokes.CancelAll(this);
        state->routines.StopAll(this);
    }
}

// Requires an attached component; unlike name(), it has no fallback for a null object.
RectTransform& Component::transform() const { return _gameObject->transform(); }

const std::string& Component::name() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return _gameObject ? _gameObject->name : kNone;
}

void Component::SetEnabled(bool value)
{
    if (_enabled == value)
        return;
    // An unattached component just remembers the flag, as it has no object whose state could call
    // for OnEnable or OnDisable.
    _enabled = value;
    if (_gameObject)
        LifecycleAccess::SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine)
{
    EngineState* state = CurrentState();
    // An object already marked for destruction may still start routines;
    // they end with it at the end of the frame.
    if (!state || !_gameObject || !LifecycleAccess::IsLive(*_gameObject) || !_gameObject->activeInHierarchy())
    {
        // Returning here drops the routine, because it was passed by value and is never handed to
        // the scheduler.
        Log::Warning("StartCoroutine: \"" + name() + "\" is inactive or not in a loaded scene; the routine was not started");
        return {};
    }
    return state->routines.Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle)
{
    if (EngineState* state = CurrentState())
        state->routines.Stop(this, handle);
}

void Component::StopAllCoroutines()
{
    if (EngineState* state = CurrentState())
        state->routines.StopAll(this);
}

bool Component::IsCoroutineRunning(RoutineHandle handle) const
{
    EngineState* state = CurrentState();
    return state && state->routines.IsRunning(this, handle);
}

void Component::Invoke(std::string_view name, float delaySeconds)
{
    EngineState* state = CurrentState();
    const std::string key(name);
    // The name is checked before the scene, so a misspelt name is reported as an error even on an
    // unattached component. The map is keyed by std::string, hence the copy of the view.
    if (_invokables.find(key) == _invokables.end())
    {
        Log::Error("Invoke: \"" + this->name() + "\" has no operation named \"" + key + "\"");
        return;
    }
    if (!state || !_gameObject || !LifecycleAccess::IsLive(*_gameObject))
    {
        Log::Warning("Invoke: \"" + this->name() + "\" is not in a loaded scene; \"" + key + "\" was not scheduled");
        return;
    }
    state->invokes.Add(this, key, delaySeconds);
}

void Component::CancelInvoke(std::string_view name)
{
    if (EngineState* state = CurrentState())
        state->invokes.Cancel(this, name);
}

void Component::CancelInvoke()
{
    if (EngineState* state = CurrentState())
        state->invokes.CancelAll(this);
}

bool Component::IsInvoking(std::string_view name) const
{
    EngineState* state = CurrentState();
    return state && state->invokes.Has(this, name);
}

bool Component::IsInvoking() const
{
    EngineState* state = CurrentState();
    return state && state->invokes.HasAny(this);
}

void EngineInternal::ReportNotCopyable(const Component& component)
{
    Log::Error("Instantiate: a component of \"" + component.name() + "\" cannot be copied and was left out");
}
