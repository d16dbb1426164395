#pragma once
/// PolygonCollider2D: a static polygon for ray casts, given by points in its
/// object's local space (y up) and placed in the world (canvas space) by the
/// object's transform. It is in the physics world while it is active and
/// enabled.

#include "platform/engine/Component.h"
#include "platform/engine/Matrix.h"
#include "platform/engine/Vector2.h"

#include <vector>

class PolygonCollider2D : public ComponentOf<PolygonCollider2D>
{
public:
    PolygonCollider2D() = default;
    /// Copies the outline; the copy joins the world when it is activated.
    PolygonCollider2D(const PolygonCollider2D& other);
    PolygonCollider2D& operator=(const PolygonCollider2D&) = delete;
    ~PolygonCollider2D() override;

    /// The outline in local space (at least three points); change it freely,
    /// the world picks up the change at the next ray cast.
    std::vector<Vector2> points;

    /// The outline in world space, as the transform places it now.
    std::vector<Vector2> WorldPoints() const;
    /// The physics world's id of this polygon; 0 while not in the world.
    int polygonId() const { return _polygon; }

    /// Brings the world's copy of every enabled collider up to date with its
    /// points and transform; the ray cast calls it first.
    static void SyncAll();
    /// The collider whose polygon has this id, or null.
    static PolygonCollider2D* FromPolygon(int id);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sync();
    int _polygon = 0;
    Matrix _syncedMatrix;
    std::vector<Vector2> _syncedPoints;
};
