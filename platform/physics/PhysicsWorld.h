#pragma once
/// The 2D physics world on Box2D 2.4.1: static polygons in world units (y up)
/// and ray casts against them. Polygons may be concave; each is stored as
/// two-sided edges, so a ray hits its outline from either side.

#include "platform/engine/Vector2.h"

#include <limits>
#include <memory>
#include <span>
#include <vector>

class b2World;
class b2Body;

/// The result of a ray cast: where the ray first met a polygon.
struct PhysicsHit
{
    bool hit = false;
    /// The polygon hit (as returned by AddPolygon); 0 when nothing was hit.
    int polygon = 0;
    /// World point of the hit.
    Vector2 point;
    /// Unit normal of the outline at the hit, facing the ray's origin.
    Vector2 normal;
    /// Distance from the origin to the point, in world units.
    float distance = 0.0f;
    /// distance divided by the ray's length (0 when the origin is inside).
    float fraction = 0.0f;
    explicit operator bool() const { return hit; }
};

class PhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world the colliders of the running game live in.
    static PhysicsWorld& Main();

    /// Adds a static polygon from its outline in world units (at least three
    /// points after points closer than kMinPointSpacing are merged). Returns
    /// its id, or 0 when the outline has too few points or is not finite.
    int AddPolygon(std::span<const Vector2> outline);
    /// Replaces a polygon's outline; returns false (keeping the old outline)
    /// when the new one is unusable or the id unknown.
    bool SetPolygon(int id, std::span<const Vector2> outline);
    /// Removes a polygon; an unknown id does nothing.
    void RemovePolygon(int id);
    int polygonCount() const { return static_cast<int>(_polygons.size()); }

    /// Casts a ray from `origin` along `direction` (need not be unit length)
    /// for at most `distance` world units; returns the nearest hit. A ray
    /// that starts inside a polygon hits it at the origin (fraction 0). A zero
    /// direction hits nothing.
    PhysicsHit Raycast(Vector2 origin, Vector2 direction,
        float distance = std::numeric_limits<float>::infinity()) const;

    /// Even-odd point-in-polygon test against a polygon's outline.
    bool Contains(int id, Vector2 point) const;

    /// Points of an outline closer than this (world units) are merged: Box2D
    /// rejects edges of (nearly) zero length.
    static constexpr float kMinPointSpacing = 0.01f;
    /// Ray length used for an unbounded ray, in world units.
    static constexpr float kLongRay = 1.0e6f;

private:
    struct Polygon
    {
        int id = 0;
        b2Body* body = nullptr;
        std::vector<Vector2> outline;
    };
    static std::vector<Vector2> Clean(std::span<const Vector2> outline);
    b2Body* MakeBody(const std::vector<Vector2>& outline, int id);
    const Polygon* Find(int id) const;

    std::unique_ptr<b2World> _world;
    std::vector<Polygon> _polygons;
    int _nextId = 1;
};
