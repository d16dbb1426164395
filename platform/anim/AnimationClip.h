#pragma once
/// AnimationClip: keyframed properties of objects below an animator's object,
/// each a curve over the clip's time, plus events at chosen times. Clips are
/// immutable once built and shared (`std::shared_ptr<const AnimationClip>`)
/// between the animators and states that play them.

#include "platform/anim/AnimationCurve.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

/// The properties a clip can animate.
enum class AnimatedProperty
{
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    AnchoredPositionX,
    AnchoredPositionY,
    LocalPositionX,
    LocalPositionY,
    /// Degrees, counter-clockwise (RectTransform::localRotation).
    LocalRotationZ,
    /// The channels of the colour of the object's Graphic (0..1).
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    /// The object's own active flag: on when the curve's value is >= 0.5.
    Active,
    /// A value handed to the binding's `setter` (anything else a clip drives).
    Custom,
};

/// The readable name of a property ("localScale.x", "color.a", ...).
std::string_view AnimatedPropertyName(AnimatedProperty property);

/// One animated property of one object.
struct AnimationBinding
{
    /// The target, relative to the animator's object: "" is the object itself,
    /// "Panel/Star" a descendant (see GameObject::Find).
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScaleX;
    AnimationCurve curve;
    /// For AnimatedProperty::Custom: called with the target and the value.
    std::function<void(GameObject&, float)> setter;
};

/// A moment of a clip that calls something. The callback runs when set;
/// otherwise `functionName` is delivered to the AnimationEventReceiver
/// components of the animator's object.
struct AnimationEvent
{
    /// Seconds from the clip's start (clamped into [0, length] when built).
    float time = 0.0f;
    std::string functionName;
    std::function<void()> callback;
};

class AnimationClip
{
public:
    /// Use AnimationClip::Builder; a default clip is empty, 0 s, not looping.
    AnimationClip() = default;

    const std::string& name() const { return _name; }
    /// Seconds; never negative.
    float length() const { return _length; }
    /// Looping clips wrap their time; others hold their last pose.
    bool loop() const { return _loop; }
    const std::vector<AnimationBinding>& bindings() const { return _bindings; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& events() const { return _events; }

    /// Writes every binding's value at clip time `t` (seconds, already wrapped
    /// or clamped into [0, length]) onto the objects below `root`. Targets that
    /// do not exist (or lack a Graphic for colour) are skipped; each missing
    /// target is reported once per clip.
    void SampleAnimation(GameObject& root, float t) const;

    /// Describes a clip in code:
    ///     auto pop = AnimationClip::Builder("Pop", 0.3f)
    ///                    .Scale("", AnimationCurve::EaseInOut(0, 0, 0.3f, 1))
    ///                    .Event(0.3f, "OnPopDone")
    ///                    .Build();
    class Builder
    {
    public:
        /// `length` in seconds (negative or NaN counts as 0).
        Builder(std::string name, float length);

        Builder& Loop(bool loop = true);
        Builder& Curve(std::string path, AnimatedProperty property, AnimationCurve curve);
        /// localScale.x and .y from one curve (uniform 2D scale).
        Builder& Scale(std::string path, const AnimationCurve& curve);
        Builder& AnchoredPosition(std::string path, const AnimationCurve& x, const AnimationCurve& y);
        Builder& Rotation(std::string path, AnimationCurve degrees);
        /// The four colour channels of the target's Graphic.
        Builder& Color(std::string path, const AnimationCurve& r, const AnimationCurve& g, const AnimationCurve& b,
                       const AnimationCurve& a);
        Builder& Alpha(std::string path, AnimationCurve alpha);
        Builder& Active(std::string path, AnimationCurve onOff);
        Builder& Custom(std::string path, AnimationCurve curve, std::function<void(GameObject&, float)> setter);
        /// An event delivered by name to the animator object's receivers.
        Builder& Event(float time, std::string functionName);
        /// An event that calls `callback` (named for logs and tests).
        Builder& Event(float time, std::string functionName, std::function<void()> callback);

        std::shared_ptr<const AnimationClip> Build();

    private:
        std::shared_ptr<AnimationClip> _clip;
    };

private:
    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<AnimationBinding> _bindings;
    std::vector<AnimationEvent> _events;
    // Paths already reported missing (a clip samples every frame).
    mutable std::vector<std::string> _reportedMissing;
};
