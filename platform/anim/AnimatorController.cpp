/*
 * Finds states and parameters by name and assembles a controller through chained Builder calls.
 * The order of calls matters: states and transitions go into the layer added last, and When and
 * ExitTime refine that layer's last transition. Names used by transitions and defaults are not
 * checked until Build, so they may refer to states and parameters declared later. _defaultNames
 * grows together with the layers, one entry for each.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Returns the first exact match of a linear scan. Callers must test for -1 before indexing
// `states`. The animator repeats this search while checking transitions in each step.
int AnimatorLayer::FindState(std::string_view name) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The index also addresses the animator's _parameters, which is filled in this same order.
int AnimatorController::FindParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

AnimatorController::Builder::Builder() : _controller(std::make_shared<AnimatorController>())
{
    // With a layer present from the start, State and Transition can use layers.back() before Layer
    // has been called.
    _controller->layers.push_back(AnimatorLayer{"Base Layer", {}, -1, {}});
    _defaultNames.emplace_back();
}

AnimatorController::Builder& AnimatorController::Builder::Bool(std::string name, bool defaultValue)
{
    if (_controller->FindParameter(name) >= 0)
    {
        Log::Error("Animator controller: parameter \"" + name + "\" declared twice; the first is kept");
        return *this;
    }
    _controller->parameters.push_back(AnimatorParameter{std::move(name), defaultValue});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Layer(std::string name)
{
    // The implicit base layer is taken over by a first Layer call made before any state.
    AnimatorLayer& base = _controller->layers.front();
    // Layer("Body"), some states, then Layer("Face") gives two layers, not an unused base layer
    // plus two.
    if (_controller->layers.size() == 1 && base.states.empty() && base.transitions.empty())
    {
        base.name = std::move(name);
        return *this;
    }
    _controller->layers.push_back(AnimatorLayer{std::move(name), {}, -1, {}});
    _defaultNames.emplace_back();
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::State(std::string name,
                                                                std::shared_ptr<const AnimationClip> clip,
                                                                float speed)
{
    AnimatorLayer& layer = _controller->layers.back();
    // Names need to be unique only within a layer; another layer may use the same one.
    if (layer.FindState(name) >= 0)
    {
        Log::Error("Animator controller: state \"" + name + "\" appears twice in layer \"" + layer.name +
                   "\"; the first is kept");
        return *this;
    }
    // Negative, NaN and infinite speeds become 0. Such a state holds its starting time, though its
    // transitions are still checked.
    const float checkedSpeed = speed > 0.0f && std::isfinite(speed) ? speed : 0.0f;
    layer.states.push_back(AnimatorState{std::move(name), std::move(clip), checkedSpeed});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::DefaultState(std::string name)
{
    // Only the name is stored, so the state may be added afterwards. A second call for the same
    // layer replaces the first.
    _defaultNames.back() = std::move(name);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Transition(std::string from, std::string to)
{
    _controller->layers.back().transitions.push_back(AnimatorTransition{std::move(from), std::move(to), {}, {}});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AnyStateTransition(std::string to)
{
    // The empty source name is what marks an any-state transition.
    return Transition({}, std::move(to));
}

// The pointer goes into a vector and is good only until another transition is added, so callers
// use it at once. Only the current layer is searched: a When directly after a new Layer finds
// nothing, even if earlier layers have transitions.
AnimatorTransition* AnimatorController::Builder::LastTransition()
{
    auto& transitions = _controller->layers.back().transitions;
    if (transitions.empty())
    {
        Log::Error("Animator controller: When/ExitTime given before any transition; ignored");
        return nullptr;
    }
    return &transitions.back();
}

AnimatorController::Builder& AnimatorController::Builder::When(std::string parameter, bool value)
{
    // Each call appends a condition, and all of them must hold together.
    if (AnimatorTransition* t = LastTransition())
        t->conditions.push_back(AnimatorCondition{std::move(parameter), value});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::ExitTime(float normalizedTime)
{
    // Negative values become 0, and NaN or infinity becomes 1, the end of the clip. A repeated
    // call overwrites the earlier value.
    if (AnimatorTransition* t = LastTransition())
        t->exitTime = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 1.0f;
    return *this;
}

std::shared_ptr<const AnimatorController> AnimatorController::Builder::Build()
{
    // Working on a copy leaves the description untouched, so the builder can be extended and built
    // again without changing controllers it already returned. The copies share their clips.
    AnimatorController built = *_controller;
    for (std::size_t li = 0; li < built.layers.size(); ++li)
    {
        AnimatorLayer& layer = built.layers[li];
        const std::string& defaultName = _defaultNames[li];
        // The first state is the fallback and -1 marks a layer without states; a valid
        // DefaultState name replaces it below.
        layer.defaultState = layer.states.empty() ? -1 : 0;
        if (!defaultName.empty())
        {
            const int index = layer.FindState(defaultName);
            if (index >= 0)
                layer.defaultState = index;
            else
                Log::Error("Animator controller: default state \"" + defaultName + "\" is not in layer \"" +
                           layer.name + "\"; the first state is used");
        }

        // Returning true drops the transition. The survivors keep their relative order, which the
        // animator relies on as priority. One bad condition removes the whole transition, since
        // dropping just the condition would let it fire too easily.
        std::erase_if(layer.transitions, [&](const AnimatorTransition& t) {
            const bool fromOk = t.from.empty() || layer.FindState(t.from) >= 0;
            const bool toOk = layer.FindState(t.to) >= 0;
            const bool paramsOk = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
                return built.FindParameter(c.parameter) >= 0;
            });
            if (fromOk && toOk && paramsOk)
                return false;
            Log::Error("Animator controller: transition \"" + (t.from.empty() ? std::string("Any State") : t.from) +
                       "\" -> \"" + t.to + "\" in layer \"" + layer.name +
                       "\" names an unknown state or parameter; left out");
            return true;
        });
    }
    return std::make_shared<const AnimatorController>(std::move(built));
}
