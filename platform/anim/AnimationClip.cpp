/*
 * Builds animation clips and writes their curve values onto game objects. The Builder methods fill
 * one clip with bindings and events, and Build orders the events and hands the clip out as const.
 * SampleAnimation then resolves each binding's path from the root, evaluates its curve and lets
 * Write store the result. Bindings are applied in the order they were added, so the later of two
 * on the same property wins.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace
{
/// The threshold above which an Active curve switches its object on.
constexpr float kActiveThreshold = 0.5f;

// The path is resolved again on each sample and no pointer is kept, so the clip can be played on
// different roots. The result may be null, which the caller tests.
GameObject* ResolveTarget(GameObject& root, const std::string& path)
{
    return path.empty() ? &root : root.Find(path);
}

// Returns false when the target lacks what the property needs.
bool Write(GameObject& target, const AnimationBinding& binding, float value)
{
    RectTransform& rt = target.transform();
    switch (binding.property)
    {
    case AnimatedProperty::LocalScaleX: rt.localScale.x = value; return true;
    case AnimatedProperty::LocalScaleY: rt.localScale.y = value; return true;
    case AnimatedProperty::LocalScaleZ: rt.localScale.z = value; return true;
    case AnimatedProperty::AnchoredPositionX: rt.anchoredPosition.x = value; return true;
    case AnimatedProperty::AnchoredPositionY: rt.anchoredPosition.y = value; return true;
    case AnimatedProperty::LocalPositionX:
    {
        // The position is reached through a getter and a setter, so the whole vector is read,
        // changed on one axis and written back; the other axes keep their values.
        Vector3 p = rt.localPosition();
        p.x = value;
        rt.SetLocalPosition(p);
        return true;
    }
    case AnimatedProperty::LocalPositionY:
    {
        Vector3 p = rt.localPosition();
        p.y = value;
        rt.SetLocalPosition(p);
        return true;
    }
    case AnimatedProperty::LocalRotationZ: rt.localRotation = value; return true;
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA:
    {
        Graphic* graphic = target.GetComponent<Graphic>();
        // Returning false sends the binding to the missing-target report in SampleAnimation, just
        // like an object that was not found.
        if (!graphic)
            return false;
        Color& c = graphic->color;
        // The reference binds to the chosen channel of the graphic's own colour, so the other
        // three channels stay as they are.
        float& channel = binding.property == AnimatedProperty::ColorR   ? c.r
                         : binding.property == AnimatedProperty::ColorG ? c.g
                         : binding.property == AnimatedProperty::ColorB ? c.b
                                                                        : c.a;
        channel = value;
        return true;
    }
    case AnimatedProperty::Active:
    {
        const bool on = value >= kActiveThreshold;
        // The flag is set only when it changes, so a curve sampled every frame does not repeat
        // SetActive. A value of 0.49 means off and 0.5 means on.
        if (target.activeSelf() != on)
            target.SetActive(on);
        return true;
    }
    case AnimatedProperty::Custom:
        // A Custom binding added through Curve has no setter, and calling an empty std::function
        // would throw; it is reported as missing instead.
        if (!binding.setter)
            return false;
        binding.setter(target, value);
        return true;
    }
    return false;
}
} // namespace

// These names are also part of the key by which SampleAnimation recognises a problem it has
// already reported.
std::string_view AnimatedPropertyName(AnimatedProperty property)
{
    switch (property)
    {
    case AnimatedProperty::LocalScaleX: return "localScale.x";
    case AnimatedProperty::LocalScaleY: return "localScale.y";
    case AnimatedProperty::LocalScaleZ: return "localScale.z";
    case AnimatedProperty::AnchoredPositionX: return "anchoredPosition.x";
    case AnimatedProperty::AnchoredPositionY: return "anchoredPosition.y";
    case AnimatedProperty::LocalPositionX: return "localPosition.x";
    case AnimatedProperty::LocalPositionY: return "localPosition.y";
    case AnimatedProperty::LocalRotationZ: return "localRotation.z";
    case AnimatedProperty::ColorR: return "color.r";
    case AnimatedProperty::ColorG: return "color.g";
    case AnimatedProperty::ColorB: return "color.b";
    case AnimatedProperty::ColorA: return "color.a";
    case AnimatedProperty::Active: return "active";
    case AnimatedProperty::Custom: return "custom";
    }
    return "unknown";
}

// The time is used as given, without wrapping; outside a curve's keys, Evaluate returns the
// nearest end value.
void AnimationClip::SampleAnimation(GameObject& root, float t) const
{
    for (const AnimationBinding& binding : _bindings)
    {
        GameObject* target = ResolveTarget(root, binding.path);
        if (target && Write(*target, binding, binding.curve.Evaluate(t)))
            continue;
        // The key joins path and property, for example "Panel/Star.color.a", so two properties
        // that fail on one object are reported separately. For the root itself the path is empty
        // and the key starts with the dot.
        const std::string key = binding.path + "." + std::string(AnimatedPropertyName(binding.property));
        if (std::find(_reportedMissing.begin(), _reportedMissing.end(), key) != _reportedMissing.end())
            continue;
        // The list belongs to the clip, not to the root, so a second object that plays the same
        // clip and lacks the same target adds no further warning.
        _reportedMissing.push_back(key);
        Log::Warning("Animation clip \"" + _name + "\" on \"" + root.name + "\": no target for \"" + key + "\"");
    }
}

AnimationClip::Builder::Builder(std::string name, float length) : _clip(std::make_shared<AnimationClip>())
{
    _clip->_name = std::move(name);
    _clip->_length = length > 0.0f ? length : 0.0f; // also maps NaN to 0
    // Infinity passes the test above, so it is turned into 0 here; this keeps the length finite,
    // and with it the upper bound to which Build clamps event times.
    if (std::isinf(_clip->_length))
        _clip->_length = 0.0f;
}

AnimationClip::Builder& AnimationClip::Builder::Loop(bool loop)
{
    _clip->_loop = loop;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Curve(std::string path, AnimatedProperty property,
                                                      AnimationCurve curve)
{
    _clip->_bindings.push_back(AnimationBinding{std::move(path), property, std::move(curve), {}});
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Scale(std::string path, const AnimationCurve& curve)
{
    // The path is copied here and moved only in the last call; moving it earlier would leave the
    // second binding with an unspecified path. The z scale is not touched.
    Curve(path, AnimatedProperty::LocalScaleX, curve);
    return Curve(std::move(path), AnimatedProperty::LocalScaleY, curve);
}

AnimationClip::Builder& AnimationClip::Builder::AnchoredPosition(std::string path, const AnimationCurve& x,
                                                                 const AnimationCurve& y)
{
    Curve(path, AnimatedProperty::AnchoredPositionX, x);
    return Curve(std::move(path), AnimatedProperty::AnchoredPositionY, y);
}

AnimationClip::Builder& AnimationClip::Builder::Rotation(std::string path, AnimationCurve degrees)
{
    return Curve(std::move(path), AnimatedProperty::LocalRotationZ, std::move(degrees));
}

AnimationClip::Builder& AnimationClip::Builder::Color(std::string path, const AnimationCurve& r,
                                                      const AnimationCurve& g, const AnimationCurve& b,
                                                      const AnimationCurve& a)
{
    // Each channel is a binding of its own, so a target without a Graphic leads to four warnings,
    // one per channel.
    Curve(path, AnimatedProperty::ColorR, r);
    Curve(path, AnimatedProperty::ColorG, g);
    Curve(path, AnimatedProperty::ColorB, b);
    return Curve(std::move(path), AnimatedProperty::ColorA, a);
}

AnimationClip::Builder& AnimationClip::Builder::Alpha(std::string path, AnimationCurve alpha)
{
    return Curve(std::move(path), AnimatedProperty::ColorA, std::move(alpha));
}

AnimationClip::Builder& AnimationClip::Builder::Active(std::string path, AnimationCurve onOff)
{
    return Curve(std::move(path), AnimatedProperty::Active, std::move(onOff));
}

AnimationClip::Builder& AnimationClip::Builder::Custom(std::string path, AnimationCurve curve,
                                                       std::function<void(GameObject&, float)> setter)
{
    _clip->_bindings.push_back(
        AnimationBinding{std::move(path), AnimatedProperty::Custom, std::move(curve), std::move(setter)});
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string functionName)
{
    // The empty callback selects the overload with three parameters and marks the event as one
    // delivered by name.
    return Event(time, std::move(functionName), {});
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string functionName,
                                                      std::function<void()> callback)
{
    _clip->_events.push_back(AnimationEvent{time, std::move(functionName), std::move(callback)});
    return *this;
}

std::shared_ptr<const AnimationClip> AnimationClip::Builder::Build()
{
    // Events are kept inside the clip and in time order, so the animator can
    // find the ones a step crosses with one pass.
    for (AnimationEvent& e : _clip->_events)
        e.time = std::isnan(e.time) ? 0.0f : std::clamp(e.time, 0.0f, _clip->_length);
    // Times are clamped before sorting because a NaN would break the ordering the sort relies on.
    // The stable sort keeps events with equal times in the order they were added: in a clip of 0.3
    // s, events added at 0.5 and then 0.3 both land on 0.3, and the first one added stays first.
    std::stable_sort(_clip->_events.begin(), _clip->_events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The finished clip leaves the builder, which goes on with a copy holding the same bindings
    // and events. Later builder calls change only that copy, so a clip already handed out stays as
    // it was built.
    std::shared_ptr<const AnimationClip> built = std::move(_clip);
    _clip = std::make_shared<AnimationClip>(*built); // the builder stays usable for a variant
    return built;
}
