#pragma once
/// Animator: the component that runs an AnimatorController on its object.
/// Each layer plays one state at a time; every frame (in LateUpdate, after
/// the game's Update) the animator advances the layers by the frame time ×
/// `speed` × the state's speed, fires the clip events the playhead crossed,
/// takes at most one transition per layer, and writes the clip's pose onto
/// the objects below its own. Layers are applied in order, so a later layer
/// overrides the properties it animates.
///
/// Events: an event with a callback calls it; an event with only a name is
/// delivered to every AnimationEventReceiver component on the animator's
/// object (the first frame that reaches a clip's end fires its events at the
/// end, once). Callbacks may call Play, SetBool or destroy the object; a Play
/// from a callback drops the old state's remaining events of that frame.

#include "platform/engine/Component.h"
#include "platform/anim/AnimatorController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Which clock drives an animator.
enum class AnimatorUpdateMode
{
    /// Scaled frame time: stops at a time scale of 0.
    Normal,
    /// Real frame time: runs while the game is frozen (menus over a paused game).
    UnscaledTime,
};

/// Implemented by components that take name-only animation events.
class AnimationEventReceiver
{
public:
    virtual ~AnimationEventReceiver() = default;
    /// Called with the event's function name; return true when handled.
    virtual bool OnAnimationEvent(std::string_view functionName) = 0;
};

/// A snapshot of one layer's current state.
struct AnimatorStateInfo
{
    /// Empty when the layer plays no state.
    std::string name;
    /// Time in the state over the clip's length: 0 at the start, 1 at the end;
    /// looping states go on counting (2.5 = halfway through the third loop).
    /// A state without length reads 1.
    float normalizedTime = 0.0f;
    /// The clip's length in seconds.
    float length = 0.0f;
    bool loop = false;
    /// The state's own speed.
    float speed = 1.0f;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public ComponentOf<Animator>
{
public:
    /// Multiplies the frame time for every layer; 0 holds the pose (negative counts as 0).
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// Installs a controller: parameters take their defaults and each layer
    /// enters its default state at its start. Null clears the animator.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return _controller.get(); }

    /// Plays `stateName` on `layer` from `normalizedTime` (0 = its start,
    /// clamped to 0 or more), also when it is the state already playing.
    /// The pose is written at the animator's next update. Returns false (and
    /// logs a warning, changing nothing) for an unknown layer or state.
    bool Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

    /// Sets / reads a bool parameter. An undeclared name logs a warning (and
    /// reads false).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    /// The current state of `layer` (an empty info for a bad layer).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const;
    bool HasState(int layer, std::string_view stateName) const;

    /// Advances every layer by `deltaSeconds` × speed and writes the pose now:
    /// the same work as one frame's update, for tools and tests that drive an
    /// animator by hand. Does nothing without a controller.
    void Advance(float deltaSeconds);

protected:
    void LateUpdate() override;

private:
    struct LayerRuntime
    {
        int state = -1;
        /// Seconds spent in the state (not wrapped).
        double time = 0.0;
        /// True until the first step that moves the playhead after the state
        /// started: that step also fires the events at its starting time.
        bool startPending = true;
    };

    void EnterState(int layerIndex, int stateIndex, double time);
    void StepLayer(int layerIndex, double delta);
    void FireEvents(int layerIndex, double from, double to, bool includeFrom);
    void DeliverEvent(const AnimationClip& clip, const AnimationEvent& event);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void TakeTransition(int layerIndex);
    void ApplyPose();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<bool> _parameters;
    std::vector<LayerRuntime> _layers;
    /// Bumped by every state change, so event delivery notices a Play made by a callback.
    std::uint64_t _generation = 0;
    /// Event names already reported as unhandled.
    std::vector<std::string> _unhandledReported;
};
