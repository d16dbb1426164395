#pragma once
/// A 2D affine transform (rotation, scale, shear and translation) as the
/// column-major 3 x 3 matrix
///   | a  c  tx |
///   | b  d  ty |
///   | 0  0  1  |
/// so a point maps to (a x + c y + tx, b x + d y + ty). Rotation angles are
/// degrees, counter-clockwise (y up).

#include "platform/engine/Vector2.h"

#include <cmath>
#include <numbers>
#include <optional>

struct Matrix
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Matrix Identity() { return {}; }
    static constexpr Matrix Translate(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static constexpr Matrix Scale(Vector2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
    /// Counter-clockwise rotation about the origin by `degrees`.
    static Matrix Rotate(float degrees)
    {
        const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
        const float cs = static_cast<float>(std::cos(rad));
        const float sn = static_cast<float>(std::sin(rad));
        return {cs, sn, -sn, cs, 0.0f, 0.0f};
    }
    /// Translate(t) * Rotate(degrees) * Scale(s): scale first, then rotate, then move.
    static Matrix TRS(Vector2 t, float degrees, Vector2 s) { return Translate(t) * Rotate(degrees) * Scale(s); }

    /// The composition: (m * n) applies n first, then m.
    constexpr Matrix operator*(const Matrix& n) const
    {
        return {a * n.a + c * n.b,         b * n.a + d * n.b,         a * n.c + c * n.d,
                b * n.c + d * n.d,         a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
    }

    constexpr Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Maps a direction (translation ignored).
    constexpr Vector2 MultiplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr float Determinant() const { return a * d - b * c; }
    /// The inverse transform, or none when the matrix is singular (a zero scale).
    std::optional<Matrix> Inverse() const
    {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f)
            return std::nullopt;
        const float inv = 1.0f / det;
        Matrix m{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }

    /// Element-wise comparison within `epsilon`.
    bool ApproximatelyEquals(const Matrix& o, float epsilon = 1e-4f) const
    {
        return std::fabs(a - o.a) <= epsilon && std::fabs(b - o.b) <= epsilon && std::fabs(c - o.c) <= epsilon &&
               std::fabs(d - o.d) <= epsilon && std::fabs(tx - o.tx) <= epsilon && std::fabs(ty - o.ty) <= epsilon;
    }
};
