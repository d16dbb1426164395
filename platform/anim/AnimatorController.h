#pragma once
/// AnimatorController: the state machine an Animator runs, described as data:
/// bool parameters, and layers of states (a clip and a speed each) joined by
/// transitions on bool conditions. Immutable once built and shared between
/// animators (`std::shared_ptr<const AnimatorController>`). Described in code
/// with AnimatorController::Builder:
///
///     auto controller = AnimatorController::Builder()
///         .Bool("show")
///         .State("Hidden", hiddenClip)
///         .State("Shown", showClip)
///         .Transition("Hidden", "Shown").When("show", true)
///         .AnyStateTransition("Hidden").When("show", false)
///         .Build();

#include "platform/anim/AnimationClip.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One condition of a transition: the bool parameter must have this value.
struct AnimatorCondition
{
    std::string parameter;
    bool value = true;
};

/// A change of state, taken at the first frame its conditions all hold (and,
/// with an exit time, once the state's normalised time reached it).
/// Transitions are immediate: the new state starts at its beginning.
struct AnimatorTransition
{
    /// The source state; empty means any state (never the target itself).
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    /// Normalised time of the source state (1 = its end) before which the
    /// transition is not taken; none means at any time.
    std::optional<float> exitTime;
};

struct AnimatorState
{
    std::string name;
    /// May be null: a state that animates nothing (length 0).
    std::shared_ptr<const AnimationClip> clip;
    /// Multiplies the animator's speed for this state (negative counts as 0).
    float speed = 1.0f;
};

struct AnimatorLayer
{
    std::string name;
    std::vector<AnimatorState> states;
    /// Index into `states` of the state the layer starts in (-1: none).
    int defaultState = -1;
    /// Any-state transitions are checked before the current state's, each
    /// group in the order given.
    std::vector<AnimatorTransition> transitions;

    /// The index of the state named `name`, or -1.
    int FindState(std::string_view name) const;
};

struct AnimatorParameter
{
    std::string name;
    bool defaultValue = false;
};

class AnimatorController
{
public:
    /// Layer 0 always exists (named "Base Layer" unless renamed); later layers
    /// override the properties they animate.
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorParameter> parameters;

    /// The index of the parameter named `name`, or -1.
    int FindParameter(std::string_view name) const;

    class Builder
    {
    public:
        Builder();

        /// Declares a bool parameter.
        Builder& Bool(std::string name, bool defaultValue = false);
        /// Starts the next layer; later states and transitions go into it.
        Builder& Layer(std::string name);
        /// Adds a state to the current layer. The first state of a layer is
        /// its default state unless DefaultState names another.
        Builder& State(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
        Builder& DefaultState(std::string name);
        /// Adds a transition to the current layer; When and ExitTime that
        /// follow refine it.
        Builder& Transition(std::string from, std::string to);
        Builder& AnyStateTransition(std::string to);
        Builder& When(std::string parameter, bool value = true);
        Builder& ExitTime(float normalizedTime);

        /// Checks the description: duplicate states, transitions to unknown
        /// states and conditions on undeclared parameters are logged as
        /// errors and left out (the rest still works).
        std::shared_ptr<const AnimatorController> Build();

    private:
        AnimatorTransition* LastTransition();

        std::shared_ptr<AnimatorController> _controller; // the description so far
        std::vector<std::string> _defaultNames; // per layer, empty = first state
    };
};
