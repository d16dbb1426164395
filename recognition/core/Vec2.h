#pragma once
/// Two-component single-precision vector used by all recognition geometry.

#include <cmath>

namespace Scrivio::InkMatch
{

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    /// Component-wise product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    /// Component-wise quotient.
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }

    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr float SqrDistance(Vec2 a, Vec2 b) { return (a - b).SqrLength(); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

    /// Linear interpolation from a to b; t is clamped to [0, 1].
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t)
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    /// Approximate equality: the squared distance is below 1e-10.
    constexpr bool operator==(Vec2 o) const { return SqrDistance(*this, o) < kSqrEqualityTolerance; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    /// Squared distance under which two vectors compare equal.
    static constexpr float kSqrEqualityTolerance = 1e-10f;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

} // namespace Scrivio::InkMatch
