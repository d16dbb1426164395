#pragma once
/// Physics2D: ray casts against the polygon colliders of the game.

#include "platform/engine/Vector2.h"

#include <limits>

class PolygonCollider2D;

struct RaycastHit2D
{
    /// The collider hit, or null when nothing was hit.
    PolygonCollider2D* collider = nullptr;
    /// World point of the hit.
    Vector2 point;
    /// Unit normal of the outline at the hit, facing the ray's origin.
    Vector2 normal;
    /// World units from the origin to the point.
    float distance = 0.0f;
    /// distance / the ray's length (0 when the ray starts inside a collider).
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D
{
public:
    /// Casts a ray from `origin` along `direction` (world units, y up) for at
    /// most `distance`; returns the nearest enabled collider it meets. A ray
    /// that starts inside a collider hits it at the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
        float distance = std::numeric_limits<float>::infinity());
};
