#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys)
{
    SortAndMerge();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys))
{
    SortAndMerge();
}

void AnimationCurve::SortAndMerge()
{
    std::erase_if(_keys, [](const Keyframe& k) { return std::isnan(k.time); });
    // A stable sort keeps the given order among equal times, so the last of
    // them is the one kept below.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::vector<Keyframe> merged;
    merged.reserve(_keys.size());
    for (const Keyframe& k : _keys)
    {
        if (!merged.empty() && merged.back().time == k.time)
            merged.back() = k;
        else
            merged.push_back(k);
    }
    _keys = std::move(merged);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    if (t0 == t1)
        return AnimationCurve({Keyframe(t0, v1)});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    if (t0 == t1)
        return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0, 0.0f, 0.0f), Keyframe(t1, v1, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value)
{
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurve::Steps(std::initializer_list<Keyframe> points)
{
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const Keyframe& p : points)
        keys.emplace_back(p.time, p.value, kStepTangent, kStepTangent);
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float t) const
{
    if (_keys.empty())
        return 0.0f;
    if (std::isnan(t) || t <= _keys.front().time)
        return _keys.front().value;
    if (t >= _keys.back().time)
        return _keys.back().value;

    // The first key after t; t lies strictly inside the key range, so both
    // neighbours exist. Binary search, O(log n).
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
        return k0.value;

    // Cubic Hermite with the tangents scaled by the segment's duration:
    //   p(s) = h00 v0 + h10 d m0 + h01 v1 + h11 d m1,  s = (t - t0) / d.
    // Evaluated in double so that long segments keep float accuracy.
    const double d = static_cast<double>(k1.time) - k0.time;
    const double s = (t - static_cast<double>(k0.time)) / d;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2.0 * s3 - 3.0 * s2 + 1.0;
    const double h10 = s3 - 2.0 * s2 + s;
    const double h01 = -2.0 * s3 + 3.0 * s2;
    const double h11 = s3 - s2;
    const double value = h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
    return static_cast<float>(value);
}

int AnimationCurve::AddKey(Keyframe key)
{
    if (std::isnan(key.time))
        return -1;
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != _keys.end() && at->time == key.time)
        *at = key;
    else
        at = _keys.insert(at, key);
    return static_cast<int>(at - _keys.begin());
}

void AnimationCurve::RemoveKey(int index)
{
    if (index < 0 || index >= length())
        return;
    _keys.erase(_keys.begin() + index);
}
