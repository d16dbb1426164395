/*
 * Casts a ray through the shared physics world and translates the polygon id it reports into a
 * collider.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance)
{
    PolygonCollider2D::SyncAll();
    const PhysicsHit hit = PhysicsWorld::Main().Raycast(origin, direction, distance);
    RaycastHit2D result;
    if (!hit)
        return result;
    // The world reports just its nearest polygon, so one without a collider ends the query.
    result.collider = PolygonCollider2D::FromPolygon(hit.polygon);
    if (!result.collider)
        return result; // a polygon added to the world directly, not by a collider
    result.point = hit.point;
    result.normal = hit.normal;
    result.distance = hit.distance;
    result.fraction = hit.fraction;
    return result;
}
