#pragma once
/// AnimationCurve: a function of time built from keys joined by cubic Hermite
/// segments. Each key has a time, a value and the slopes (value units per
/// second) on its left (`inTangent`) and right (`outTangent`). Outside the
/// range of the keys the curve holds the first or last key's value.

#include <initializer_list>
#include <limits>
#include <vector>

/// One key of an AnimationCurve. An infinite tangent on either side of a
/// segment makes that segment a step: it holds the left key's value.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float keyTime, float keyValue) : time(keyTime), value(keyValue) {}
    constexpr Keyframe(float keyTime, float keyValue, float in, float out)
        : time(keyTime), value(keyValue), inTangent(in), outTangent(out)
    {
    }
};

class AnimationCurve
{
public:
    /// The tangent that turns a segment into a step.
    static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time. Of several keys with the
    /// same time the last one given is kept. Keys with a NaN time are dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1). Equal times give a single key (t0, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-shaped ease from (t0, v0) to (t1, v1): flat tangents at both ends.
    /// Equal times give a single key (t0, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The value `value` from t0 to t1 (two flat keys).
    static AnimationCurve Constant(float t0, float t1, float value);
    /// A staircase through (time, value) points: each value holds until the
    /// next point's time (for on/off tracks such as the active flag).
    static AnimationCurve Steps(std::initializer_list<Keyframe> points);

    /// The value at `t` (seconds): cubic Hermite between the surrounding keys,
    /// the first/last key's value outside their range, 0 for a curve without
    /// keys. A NaN time gives the first key's value.
    float Evaluate(float t) const;

    /// Inserts `key` in time order; a key at the same time is replaced.
    /// Returns the key's index, or -1 for a NaN time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    /// Removes the key at `index`; an index out of range is ignored.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    /// The time of the first / last key (0 without keys).
    float startTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float endTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

private:
    void SortAndMerge();

    std::vector<Keyframe> _keys;
};
