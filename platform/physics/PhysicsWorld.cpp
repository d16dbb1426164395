/*
 * Stores each outline twice: as a static Box2D body made of edges, and as a plain list of points.
 * The edges tell where a ray crosses an outline; the points tell whether a position lies inside,
 * which edges cannot, having no interior. Outlines are cleaned before a body is built from them.
 * The polygon id travels in the body's user data, which is how a ray hit leads back to its
 * polygon.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace
{
b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }
Vector2 FromB2(const b2Vec2& v) { return Vector2(v.x, v.y); }

// Keeps the closest hit along the ray (Box2D reports fixtures in any order).
class ClosestHit : public b2RayCastCallback
{
public:
    // Box2D goes on with the ray cut to the returned fraction, so the last report kept is the
    // nearest: hits at 0.8 and then 0.3 leave 0.3.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        hit = true;
        polygon = static_cast<int>(fixture->GetBody()->GetUserData().pointer);
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        return fraction; // clip the ray to this hit: only nearer ones follow
    }
    bool hit = false;
    int polygon = 0;
    b2Vec2 hitPoint{0.0f, 0.0f};
    b2Vec2 hitNormal{0.0f, 0.0f};
    float hitFraction = 1.0f;
};
} // namespace

PhysicsWorld::PhysicsWorld() : _world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {}

// Defined here because destroying the unique_ptr needs the full b2World type, which the header
// only forward-declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Main()
{
    static PhysicsWorld world;
    return world;
}

// Returns the usable points of an outline, or an empty list if it must be refused; callers test
// for that.
std::vector<Vector2> PhysicsWorld::Clean(std::span<const Vector2> outline)
{
    std::vector<Vector2> points;
    for (const Vector2& p : outline)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {};
        // Measured from the last point kept, not the last one read: x values 0, 0.006 and 0.012 on
        // one line keep 0 and 0.012.
        if (points.empty() || (p - points.back()).sqrMagnitude() > kMinPointSpacing * kMinPointSpacing)
            points.push_back(p);
    }
    // The chain closes itself: drop a last point that repeats the first.
    while (points.size() > 1 && (points.back() - points.front()).sqrMagnitude() <= kMinPointSpacing * kMinPointSpacing)
        points.pop_back();
    // Counted after merging, so a triangle given as four points, the last repeating the first,
    // still passes.
    if (points.size() < 3)
        return {};
    return points;
}

b2Body* PhysicsWorld::MakeBody(const std::vector<Vector2>& outline, int id)
{
    b2BodyDef def;
    def.type = b2_staticBody;
    def.userData.pointer = static_cast<uintptr_t>(id);
    b2Body* body = _world->CreateBody(&def);
    // One two-sided edge per side: a ray hits the outline from either side
    // whatever the winding of the points.
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        b2EdgeShape edge;
        // The modulo closes the outline: with four points, the last side joins point 3 to point 0.
        edge.SetTwoSided(ToB2(outline[i]), ToB2(outline[(i + 1) % outline.size()]));
        b2FixtureDef fixture;
        fixture.shape = &edge;
        // Box2D clones the shape, so the local edge may go out of scope.
        body->CreateFixture(&fixture);
    }
    return body;
}

int PhysicsWorld::AddPolygon(std::span<const Vector2> outline)
{
    std::vector<Vector2> points = Clean(outline);
    if (points.empty())
        return 0;
    // Ids start at 1, which leaves 0 free to mean failure.
    const int id = _nextId++;
    b2Body* body = MakeBody(points, id);
    _polygons.push_back(Polygon{id, body, std::move(points)});
    return id;
}

bool PhysicsWorld::SetPolygon(int id, std::span<const Vector2> outline)
{
    auto found = std::find_if(_polygons.begin(), _polygons.end(), [id](const Polygon& p) { return p.id == id; });
    if (found == _polygons.end())
        return false;
    std::vector<Vector2> points = Clean(outline);
    if (points.empty())
        return false;
    // Reached only once the new points are known to be usable, so a refused outline leaves the old
    // body in place. The id carries over to the new body.
    _world->DestroyBody(found->body);
    found->body = MakeBody(points, id);
    found->outline = std::move(points);
    return true;
}

void PhysicsWorld::RemovePolygon(int id)
{
    auto found = std::find_if(_polygons.begin(), _polygons.end(), [id](const Polygon& p) { return p.id == id; });
    if (found == _polygons.end())
        return;
    _world->DestroyBody(found->body);
    _polygons.erase(found);
}

// The pointer refers into _polygons, so adding or removing a polygon may invalidate it.
const PhysicsWorld::Polygon* PhysicsWorld::Find(int id) const
{
    auto found = std::find_if(_polygons.begin(), _polygons.end(), [id](const Polygon& p) { return p.id == id; });
    return found == _polygons.end() ? nullptr : &*found;
}

bool PhysicsWorld::Contains(int id, Vector2 point) const
{
    const Polygon* polygon = Find(id);
    if (!polygon)
        return false;
    // Even-odd rule: count crossings of a ray towards +x.
    bool inside = false;
    const std::vector<Vector2>& o = polygon->outline;
    // j trails i and starts at the last point, so the closing side is tested too. Stored outlines
    // have at least three points, so size() - 1 cannot wrap.
    for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
    {
        // True only when the side's ends lie on different sides of the point's height. This skips
        // horizontal sides, so the division below never has a zero divisor.
        if ((o[i].y > point.y) != (o[j].y > point.y))
        {
            // For the square from (0,0) to (2,2) and the point (1,1), the right side crosses at x
            // = 2 and flips the result, the left one at x = 0 does not: inside.
            const float crossX = o[j].x + (point.y - o[j].y) * (o[i].x - o[j].x) / (o[i].y - o[j].y);
            if (point.x < crossX)
                inside = !inside;
        }
    }
    return inside;
}

PhysicsHit PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance) const
{
    PhysicsHit result;
    const Vector2 unit = direction.normalized();
    // Written as a negation so that a NaN distance is refused along with a negative one.
    if (unit.sqrMagnitude() == 0.0f || !(distance >= 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return result;
    // The end point must be finite, so an unbounded ray gets a fixed length, and its fraction is
    // relative to that length.
    const float length = std::isfinite(distance) ? distance : kLongRay;
    // A ray starting inside a polygon hits it where it starts.
    for (const Polygon& polygon : _polygons)
    {
        // With overlapping polygons the one added first wins. Distance and fraction keep their
        // default of 0.
        if (Contains(polygon.id, origin))
        {
            result.hit = true;
            result.polygon = polygon.id;
            result.point = origin;
            result.normal = -unit;
            return result;
        }
    }
    // Tested after the loop, so a zero-length ray still hits a polygon it starts in. Box2D's own
    // cast requires a nonzero length.
    if (length <= 0.0f)
        return result;
    ClosestHit callback;
    const Vector2 end = origin + unit * length;
    _world->RayCast(&callback, ToB2(origin), ToB2(end));
    if (!callback.hit)
        return result;
    result.hit = true;
    result.polygon = callback.polygon;
    result.point = FromB2(callback.hitPoint);
    // Box2D gives the edge normal on the side the ray came from for one-sided
    // edges only; point it against the ray for both sides.
    Vector2 normal = FromB2(callback.hitNormal);
    // A ray along (1,0) that gets the normal (1,0) has a dot product of 1, so the normal becomes
    // (-1,0).
    if (Vector2::Dot(normal, unit) > 0.0f)
        normal = -normal;
    result.normal = normal;
    result.fraction = callback.hitFraction;
    // A hit at fraction 0.25 of a ray of length 10 is 2.5 units away.
    result.distance = callback.hitFraction * length;
    return result;
}
