#pragma once
/// Small numeric helpers shared by the game: rounding, clamping, interpolation
/// and tolerant comparison of floats.

#include <algorithm>
#include <cmath>
#include <limits>

namespace MathUtil
{
/// Rounds to the nearest integer; an exact half goes to the even neighbour
/// (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0, -1.5 -> -2). Independent of the
/// floating-point rounding mode. NaN gives 0; values beyond the int range
/// give INT_MIN or INT_MAX.
inline int RoundHalfToEven(float value)
{
    if (std::isnan(value))
        return 0;
    // 2^31 as a float: every float at or past it is outside the int range.
    constexpr float kIntLimit = 2147483648.0f;
    if (value >= kIntLimit)
        return std::numeric_limits<int>::max();
    if (value < -kIntLimit)
        return std::numeric_limits<int>::min();
    const float floor = std::floor(value);
    // Exact: the fraction of a float is itself representable.
    const float fraction = value - floor;
    double result = floor;
    if (fraction > 0.5f)
        result += 1.0;
    else if (fraction == 0.5f && std::fmod(floor, 2.0f) != 0.0f)
        result += 1.0;
    if (result > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(result);
}

/// `value` limited to [min, max] (min is assumed <= max).
inline float Clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}

/// `value` limited to [0, 1]; NaN gives 0.
inline float Clamp01(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

/// Linear interpolation from a (t = 0) to b (t = 1) with t clamped to [0, 1].
inline float Lerp(float a, float b, float t)
{
    t = Clamp01(t);
    return a + (b - a) * t;
}

/// Linear interpolation with t not clamped (extrapolates outside [0, 1]).
inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}

/// The t in [0, 1] at which Lerp(a, b, t) gives value, clamped; 0 when a == b.
inline float InverseLerp(float a, float b, float value)
{
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}

/// True when a and b differ by less than a millionth of the larger magnitude,
/// or by less than 8 float epsilons near zero.
inline bool Approximately(float a, float b)
{
    const float scale = std::max(std::fabs(a), std::fabs(b));
    const float tolerance = std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < tolerance;
}
} // namespace MathUtil
