/*
 * Steps a layered state machine over animation clips and writes the resulting pose to the owning
 * object. Advance runs StepLayer on the layers and then ApplyPose; StepLayer moves the playhead,
 * fires the events it crossed and then looks for a transition. State and parameter names are
 * resolved to indices, so _layers and _parameters must stay parallel to the controller's own
 * vectors. EnterState and SetController bump _generation, and code that has just run an event
 * compares it to learn whether its layer data is still current. SetController has to come before
 * Play or SetBool can have an effect.
 */
#include "platform/anim/Animator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace
{
/// A step longer than this many loops of a looping clip fires the events of
/// the last loops only (a tiny clip under a long stall would otherwise call
/// its events thousands of times in one frame).
constexpr int kMaxLoopsPerStep = 8;

double ClipLength(const AnimatorState& state)
{
    return state.clip ? state.clip->length() : 0.0;
}

/// The clip time (seconds in [0, length]) of `time` seconds in the state.
double ClipTime(const AnimatorState& state, double time)
{
    const double length = ClipLength(state);
    if (length <= 0.0)
        return 0.0;
    // A looping state of 2.5 s on a 1 s clip samples at 0.5 s; exactly 1 s wraps to 0. The early
    // return above keeps fmod from dividing by zero.
    if (state.clip->loop())
        return std::fmod(time, length);
    // A one-shot clip holds its last moment once the playhead has passed the end.
    return std::min(time, length);
}
} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    _controller = std::move(controller);
    _parameters.clear();
    _layers.clear();
    // EnterState also bumps this, but it does not run for a null controller or one without layers.
    // An event delivery in progress must notice the swap in those cases too.
    ++_generation;
    if (!_controller)
        return;
    for (const AnimatorParameter& p : _controller->parameters)
        _parameters.push_back(p.defaultValue);
    // Each runtime layer starts with state -1. A layer without states has defaultState -1 as well,
    // and the step and pose code skips it.
    _layers.resize(_controller->layers.size());
    for (std::size_t i = 0; i < _layers.size(); ++i)
        EnterState(static_cast<int>(i), _controller->layers[i].defaultState, 0.0);
}

// `time` is in seconds, not normalised. Setting startPending lets an event placed exactly at the
// starting time fire on the first moving step; without it, an event at 0 would be missed, as the
// window excludes its lower edge.
void Animator::EnterState(int layerIndex, int stateIndex, double time)
{
    LayerRuntime& layer = _layers[static_cast<std::size_t>(layerIndex)];
    layer.state = stateIndex;
    layer.time = time;
    layer.startPending = true;
    ++_generation;
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    const std::string owner = gameObject() ? gameObject()->name : std::string("(unattached)");
    if (!_controller || layer < 0 || layer >= layerCount())
    {
        Log::Warning("Animator on \"" + owner + "\": no layer " + std::to_string(layer) + " to play \"" +
                     std::string(stateName) + "\"");
        return false;
    }
    const AnimatorLayer& layerData = _controller->layers[static_cast<std::size_t>(layer)];
    const int index = layerData.FindState(stateName);
    if (index < 0)
    {
        Log::Warning("Animator on \"" + owner + "\": no state \"" + std::string(stateName) + "\" in layer \"" +
                     layerData.name + "\"");
        return false;
    }
    // Negative, NaN and infinite values become 0. The fraction is then scaled to seconds: 0.5 on a
    // 2 s clip enters at 1 s, and a state without a clip enters at 0.
    const double normalized = normalizedTime > 0.0f && std::isfinite(normalizedTime) ? normalizedTime : 0.0;
    EnterState(layer, index, normalized * ClipLength(layerData.states[static_cast<std::size_t>(index)]));
    return true;
}

void Animator::SetBool(std::string_view name, bool value)
{
    const int index = _controller ? _controller->FindParameter(name) : -1;
    if (index < 0)
    {
        Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) +
                     "\": no parameter \"" + std::string(name) + "\"");
        return;
    }
    // No transition is taken here; the value is read at the layer's next TakeTransition.
    // _generation stays as it is, so a SetBool made by an event callback does not cancel the
    // remaining events, and it counts in the same step's transition check.
    _parameters[static_cast<std::size_t>(index)] = value;
}

bool Animator::GetBool(std::string_view name) const
{
    const int index = _controller ? _controller->FindParameter(name) : -1;
    if (index < 0)
    {
        Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) +
                     "\": no parameter \"" + std::string(name) + "\"");
        return false;
    }
    return _parameters[static_cast<std::size_t>(index)];
}

int Animator::layerCount() const
{
    return static_cast<int>(_layers.size());
}

bool Animator::HasState(int layer, std::string_view stateName) const
{
    if (!_controller || layer < 0 || layer >= layerCount())
        return false;
    return _controller->layers[static_cast<std::size_t>(layer)].FindState(stateName) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    AnimatorStateInfo info;
    if (!_controller || layer < 0 || layer >= layerCount())
        return info;
    const LayerRuntime& runtime = _layers[static_cast<std::size_t>(layer)];
    if (runtime.state < 0)
        return info;
    const AnimatorState& state = _controller->layers[static_cast<std::size_t>(layer)]
                                     .states[static_cast<std::size_t>(runtime.state)];
    const double length = ClipLength(state);
    info.name = state.name;
    info.length = static_cast<float>(length);
    info.loop = state.clip && state.clip->loop();
    info.speed = state.speed;
    // The time is not wrapped or clamped: 5 s on a 2 s clip reads 2.5, and a one-shot clip also
    // goes above 1 after its end. Reading 1 for a state without length means that an exit time of
    // up to 1 is already reached there.
    info.normalizedTime = length > 0.0 ? static_cast<float>(runtime.time / length) : 1.0f;
    return info;
}

void Animator::LateUpdate()
{
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(float deltaSeconds)
{
    if (!_controller)
        return;
    // Callbacks may replace the controller; keep this one alive for the step.
    const std::shared_ptr<const AnimatorController> controller = _controller;
    const double animatorSpeed = speed > 0.0f && std::isfinite(speed) ? speed : 0.0;
    // A zero delta still goes through the layers, so transitions respond to parameters while the
    // animator is held at speed 0.
    const double delta = deltaSeconds > 0.0f && std::isfinite(deltaSeconds) ? deltaSeconds * animatorSpeed : 0.0;
    // The controller is compared before each layer because an event may have installed another
    // one. The rest of the step is then dropped, pose included, and the new controller starts with
    // the next Advance.
    for (int i = 0; i < layerCount() && _controller == controller; ++i)
        StepLayer(i, delta);
    if (_controller == controller)
        ApplyPose();
}

void Animator::StepLayer(int layerIndex, double delta)
{
    LayerRuntime& runtime = _layers[static_cast<std::size_t>(layerIndex)];
    if (runtime.state < 0)
        return;
    const AnimatorState& state = _controller->layers[static_cast<std::size_t>(layerIndex)]
                                     .states[static_cast<std::size_t>(runtime.state)];
    const double stateDelta = delta * state.speed;
    // A step that does not move leaves startPending set, so events at the starting time wait until
    // the playhead first moves.
    if (stateDelta > 0.0)
    {
        const double from = runtime.time;
        const bool includeFrom = runtime.startPending;
        // The playhead and flag are stored before any event fires. A callback may call Play, which
        // writes the same fields, and storing them afterwards would overwrite the new state's
        // start.
        runtime.time += stateDelta;
        runtime.startPending = false;
        const std::uint64_t generation = _generation;
        FireEvents(layerIndex, from, runtime.time, includeFrom);
        if (_generation != generation)
            return; // a callback changed the state; the new one starts next frame
    }
    // Runs after the events so that parameters set by callbacks count at once. Time left over
    // beyond the exit point is not carried into the new state.
    TakeTransition(layerIndex);
}

void Animator::FireEvents(int layerIndex, double from, double to, bool includeFrom)
{
    const LayerRuntime& runtime = _layers[static_cast<std::size_t>(layerIndex)];
    const AnimatorState& state = _controller->layers[static_cast<std::size_t>(layerIndex)]
                                     .states[static_cast<std::size_t>(runtime.state)];
    if (!state.clip || state.clip->events().empty())
        return;
    // The clip stays alive even if a callback swaps the controller.
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    const double length = clip->length();

    // Events are found in absolute state time: event e of loop k happens at
    // k * length + e.time, and fires when that moment lies in (from, to]
    // (or [from, to] on the state's first step).
    std::vector<const AnimationEvent*> due;
    // Leaving out the lower edge makes neighbouring steps meet without overlap: an event exactly
    // at `to` fires now and not again in the next step, which starts there.
    const auto inWindow = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    if (clip->loop() && length > 0.0)
    {
        const long long firstLoop = static_cast<long long>(std::floor(from / length));
        const long long lastLoop = static_cast<long long>(std::floor(to / length));
        // With a 1 s clip and a step from 0.9 to 2.1, loops 0 to 2 are searched, and an event at 0
        // fires twice, at 1.0 and 2.0. A step from 0 to 100 searches only loops 93 to 100.
        for (long long k = std::max(firstLoop, lastLoop - kMaxLoopsPerStep + 1); k <= lastLoop; ++k)
            for (const AnimationEvent& e : clip->events())
                if (inWindow(static_cast<double>(k) * length + e.time))
                    due.push_back(&e);
    }
    else
    {
        // One-shot clips compare event times directly with state time. A looping clip of zero
        // length also lands here, which avoids the division above.
        for (const AnimationEvent& e : clip->events())
            if (inWindow(e.time))
                due.push_back(&e);
    }

    const std::uint64_t generation = _generation;
    // Events are collected first and delivered afterwards, so callbacks cannot disturb the search.
    // The pointers refer into the clip's own event list, which the local `clip` keeps alive.
    for (const AnimationEvent* e : due)
    {
        DeliverEvent(*clip, *e);
        if (_generation != generation)
            return;
    }
}

// A callback on the event takes precedence, and receivers are then not asked. Otherwise the event
// counts as handled when at least one receiver returns true.
void Animator::DeliverEvent(const AnimationClip& clip, const AnimationEvent& event)
{
    if (event.callback)
    {
        event.callback();
        return;
    }
    bool handled = false;
    // The call stands left of the `||`, so later receivers still get the event after one has
    // handled it.
    if (GameObject* object = gameObject())
        for (AnimationEventReceiver* receiver : object->GetComponents<AnimationEventReceiver>())
            handled = receiver->OnAnimationEvent(event.functionName) || handled;
    if (handled)
        return;
    // The warning appears once per pair of clip and function name on this animator. SetController
    // does not reset the list.
    const std::string key = clip.name() + "/" + event.functionName;
    if (std::find(_unhandledReported.begin(), _unhandledReported.end(), key) != _unhandledReported.end())
        return;
    _unhandledReported.push_back(key);
    Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) + "\": event \"" +
                 event.functionName + "\" of clip \"" + clip.name() + "\" has no receiver");
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const
{
    // An empty condition list holds, so a transition with only an exit time depends on that time
    // alone. An undeclared parameter makes the transition fail.
    for (const AnimatorCondition& c : transition.conditions)
    {
        const int index = _controller->FindParameter(c.parameter);
        if (index < 0 || _parameters[static_cast<std::size_t>(index)] != c.value)
            return false;
    }
    return true;
}

void Animator::TakeTransition(int layerIndex)
{
    const AnimatorLayer& layer = _controller->layers[static_cast<std::size_t>(layerIndex)];
    const LayerRuntime& runtime = _layers[static_cast<std::size_t>(layerIndex)];
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(layerIndex);
    const auto ready = [&](const AnimatorTransition& t) {
        // The unwrapped time matters here: with an exit time of 0.9, a looping state at 0.85
        // waits, but at 1.2 it passes and goes on passing in later loops.
        if (t.exitTime && info.normalizedTime < *t.exitTime)
            return false;
        return ConditionsHold(t);
    };
    // Any-state transitions first, then the current state's own.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : layer.transitions)
        {
            const bool anyState = t.from.empty();
            if (anyState != (pass == 0))
                continue;
            const int target = layer.FindState(t.to);
            if (anyState && target == runtime.state)
                continue; // an any-state transition never restarts its own target
            // Unlike an any-state transition, one whose `from` and `to` name the same state may
            // restart it.
            if (!anyState && layer.FindState(t.from) != runtime.state)
                continue;
            if (!ready(t))
                continue;
            // The first ready transition wins, so list order is priority within each pass.
            // Returning at once keeps a layer to one change per step.
            EnterState(layerIndex, target, 0.0);
            return;
        }
}

void Animator::ApplyPose()
{
    GameObject* root = gameObject();
    if (!root)
        return;
    for (int i = 0; i < layerCount(); ++i)
    {
        const LayerRuntime& runtime = _layers[static_cast<std::size_t>(i)];
        if (runtime.state < 0)
            continue;
        const AnimatorState& state =
            _controller->layers[static_cast<std::size_t>(i)].states[static_cast<std::size_t>(runtime.state)];
        // Wrapping happens in double before narrowing to float, which keeps precision after long
        // play. A state without a clip writes nothing and leaves what earlier layers set.
        if (state.clip)
            state.clip->SampleAnimation(*root, static_cast<float>(ClipTime(state, runtime.time)));
    }
}
