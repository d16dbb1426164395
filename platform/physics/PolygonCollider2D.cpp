/*
 * Mirrors the outlines of enabled colliders into the physics world as world-space polygons.
 * Enabling a collider lists it and syncs it; SyncAll walks that list, and Sync pushes an outline
 * again when its points or its matrix changed. Disabling or destroying the collider takes out both
 * the polygon and the list entry. An id of 0 means that the world holds no polygon for the
 * collider.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/engine/RectTransform.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace
{
// The colliders in the world now (non-owning; each removes itself).
std::vector<PolygonCollider2D*>& Enabled()
{
    static std::vector<PolygonCollider2D*> colliders;
    return colliders;
}

bool Same(const Matrix& m, const Matrix& n)
{
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

bool Same(const std::vector<Vector2>& a, const std::vector<Vector2>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](Vector2 p, Vector2 q) { return p.x == q.x && p.y == q.y; });
}
} // namespace

// The polygon id and the synced state start at their defaults, so a copy never removes the
// original's polygon.
PolygonCollider2D::PolygonCollider2D(const PolygonCollider2D& other)
    : ComponentOf<PolygonCollider2D>(other), points(other.points)
{
}

PolygonCollider2D::~PolygonCollider2D()
{
    // A collider destroyed without OnDisable (never activated) is not listed;
    // one that is listed leaves the world here at the latest.
    if (_polygon != 0)
        PhysicsWorld::Main().RemovePolygon(_polygon);
    std::erase(Enabled(), this);
}

std::vector<Vector2> PolygonCollider2D::WorldPoints() const
{
    const Matrix m = transform().localToWorldMatrix();
    std::vector<Vector2> world;
    world.reserve(points.size());
    for (const Vector2& p : points)
        world.push_back(m.MultiplyPoint(p));
    return world;
}

void PolygonCollider2D::Sync()
{
    const Matrix m = transform().localToWorldMatrix();
    // The matrix counts as well as the points: moving the object changes the world outline while
    // the local points stay equal.
    if (_polygon != 0 && Same(m, _syncedMatrix) && Same(points, _syncedPoints))
        return;
    const std::vector<Vector2> world = WorldPoints();
    if (_polygon == 0)
    {
        _polygon = PhysicsWorld::Main().AddPolygon(world);
        if (_polygon == 0 && !points.empty())
            Log::Warning("PolygonCollider2D on " + name() + " needs at least three distinct points");
    }
    else if (!PhysicsWorld::Main().SetPolygon(_polygon, world))
    {
        // The world refused the new outline, so the old polygon goes too; otherwise the world
        // would keep a shape that no longer matches.
        PhysicsWorld::Main().RemovePolygon(_polygon);
        _polygon = 0;
    }
    // Remembered even when unusable, so a bad outline warns once.
    _syncedMatrix = m;
    _syncedPoints = points;
}

void PolygonCollider2D::OnEnable()
{
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
    Sync();
}

void PolygonCollider2D::OnDisable()
{
    if (_polygon != 0)
        PhysicsWorld::Main().RemovePolygon(_polygon);
    // Cleared so that the destructor does not remove the same id again and the next enable adds a
    // new polygon.
    _polygon = 0;
    std::erase(Enabled(), this);
}

void PolygonCollider2D::SyncAll()
{
    for (PolygonCollider2D* collider : Enabled())
        collider->Sync();
}

PolygonCollider2D* PolygonCollider2D::FromPolygon(int id)
{
    // 0 is also the id of listed colliders without a polygon, so a search for it could return one
    // of those.
    if (id == 0)
        return nullptr;
    for (PolygonCollider2D* collider : Enabled())
        if (collider->_polygon == id)
            return collider;
    return nullptr;
}
