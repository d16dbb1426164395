/*
 * A small value type whose arithmetic also works at compile time. Only the t of Lerp is clamped;
 * constructors, FromBytes and the products pass out-of-range channels through unchanged.
 */
#pragma once
/// A linear RGBA colour with float channels in [0, 1].

#include <algorithm>

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    /// From 8-bit channels (0..255).
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255)
    {
        // The float divisor avoids integer division: 51 becomes 0.2, where 51 / 255 would be 0.
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// Channel-wise interpolation; t is clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t)
    {
        t = std::clamp(t, 0.0f, 1.0f);
        // From 0.2 to 0.6 with t = 0.25 a channel becomes 0.3. Alpha is blended like the others,
        // without premultiplying.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    /// Channel-wise product (tinting).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too: white times 0.5 is a half-transparent grey. Use WithAlpha to fade without
    // darkening.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }

    // Compares the floats exactly, with no tolerance for rounding.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};
