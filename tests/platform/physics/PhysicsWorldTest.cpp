/*
 * Checks ray casts, point containment and outline handling in PhysicsWorld, using shapes whose
 * answers can be worked out by hand. AddPolygon returns an id, or 0 when it refuses the outline;
 * that id is what SetPolygon, RemovePolygon and Contains take and what a hit reports. Larger y is
 * up, so kDown rays start above the shapes.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A box from (x0, y0) to (x1, y1), counter-clockwise.
std::vector<Vector2> Box(float x0, float y0, float x1, float y1)
{
    // Counter-clockwise only while x0 < x1 and y0 < y1; swapping one pair turns the winding round.
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

constexpr Vector2 kDown{0.0f, -1.0f};
} // namespace

TEST(PhysicsWorld, DownwardRayOnAStaticPolygonReturnsTheHitPoint)
{
    PhysicsWorld world;
    // The aquarium's ground, in pixel-sized world units.
    const int ground = world.AddPolygon(Box(0, 0, 800, 120));
    ASSERT_NE(ground, 0);
    // From y 700 down to the top edge at y 120 makes a distance of 580. The normal points up,
    // against the ray.
    const PhysicsHit hit = world.Raycast({300, 700}, kDown);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.polygon, ground);
    EXPECT_NEAR(hit.point.x, 300.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 120.0f, 1e-2f);
    EXPECT_NEAR(hit.distance, 580.0f, 1e-1f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST(PhysicsWorld, RaysMeetOutlinesWhateverTheirWinding)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> outline;
        Vector2 origin;
        Vector2 direction;
        bool hit;
        // Compared only when a hit is expected, so rows that miss leave it empty.
        Vector2 point;
    };
    std::vector<Vector2> clockwise = Box(0, 0, 100, 50);
    std::reverse(clockwise.begin(), clockwise.end());
    // A U shape: a notch from x 40..60 down to y 20.
    const std::vector<Vector2> cup = {{0, 0}, {100, 0}, {100, 50}, {60, 50}, {60, 20}, {40, 20}, {40, 50}, {0, 50}};
    // In the notch the ray passes between the arms, whose tops are at y 50, and lands on the floor
    // at y 20; filling in the concave part would give 50. A ray starting inside reports its own
    // origin at y 25, not the bottom edge at y 0.
    const Case cases[] = {
        {"counter-clockwise from above", Box(0, 0, 100, 50), {50, 200}, kDown, true, {50, 50}},
        {"clockwise from above", clockwise, {50, 200}, kDown, true, {50, 50}},
        {"from the side", Box(0, 0, 100, 50), {-30, 25}, {1, 0}, true, {0, 25}},
        {"into the notch of a concave outline", cup, {50, 200}, kDown, true, {50, 20}},
        {"beside the polygon", Box(0, 0, 100, 50), {150, 200}, kDown, false, {}},
        {"pointing away", Box(0, 0, 100, 50), {50, 200}, {0, 1}, false, {}},
        {"from inside hits at the origin", Box(0, 0, 100, 50), {50, 25}, kDown, true, {50, 25}},
        {"zero direction hits nothing", Box(0, 0, 100, 50), {50, 200}, {0, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        ASSERT_NE(world.AddPolygon(c.outline), 0);
        const PhysicsHit hit = world.Raycast(c.origin, c.direction);
        ASSERT_EQ(hit.hit, c.hit);
        if (c.hit)
        {
            EXPECT_NEAR(hit.point.x, c.point.x, 1e-2f);
            EXPECT_NEAR(hit.point.y, c.point.y, 1e-2f);
        }
    }
}

TEST(PhysicsWorld, TheNearestPolygonIsHitAndDistanceLimitsTheRay)
{
    PhysicsWorld world;
    const int low = world.AddPolygon(Box(0, 0, 100, 10));
    const int high = world.AddPolygon(Box(0, 50, 100, 60));
    // Both boxes lie under x 50 and `low` was added first, so the hit goes to the nearer one, not
    // the older one. The top of `high` is at y 60, 40 below the origin.
    EXPECT_EQ(world.Raycast({50, 100}, kDown).polygon, high);
    EXPECT_FALSE(world.Raycast({50, 100}, kDown, 30.0f)) << "the ray is 40 short of the polygon";
    EXPECT_TRUE(world.Raycast({50, 100}, {0, -5}, 40.5f)) << "direction length must not scale the ray";
    world.RemovePolygon(high);
    // With `high` gone the same ray carries on to `low`.
    EXPECT_EQ(world.Raycast({50, 100}, kDown).polygon, low);
    EXPECT_EQ(world.polygonCount(), 1);
    world.RemovePolygon(high); // an unknown id does nothing
    EXPECT_EQ(world.polygonCount(), 1);
}

TEST(PhysicsWorld, UnusableOutlinesAreRefused)
{
    PhysicsWorld world;
    // In the third outline the last two points are only about 0.0014 apart and count as one. The
    // entry at index 1 is used again below, so keep its place.
    const std::vector<std::vector<Vector2>> bad = {
        {},
        {{0, 0}, {10, 0}},
        {{0, 0}, {10, 0}, {10.001f, 0.001f}},          // a duplicate point leaves two
        {{0, 0}, {10, 0}, {0, std::numeric_limits<float>::quiet_NaN()}},
    };
    for (const auto& outline : bad)
        EXPECT_EQ(world.AddPolygon(outline), 0);
    const int id = world.AddPolygon(Box(0, 0, 10, 10));
    EXPECT_FALSE(world.SetPolygon(id, bad[1]));
    EXPECT_TRUE(world.Raycast({5, 50}, kDown)) << "a refused change keeps the old outline";
    // The outline is a good one, so the refusal can only come from the unknown id.
    EXPECT_FALSE(world.SetPolygon(id + 100, Box(0, 0, 1, 1)));
}

TEST(PhysicsWorld, ContainsUsesTheEvenOddRule)
{
    PhysicsWorld world;
    const std::vector<Vector2> cup = {{0, 0}, {100, 0}, {100, 50}, {60, 50}, {60, 20}, {40, 20}, {40, 50}, {0, 50}};
    const int id = world.AddPolygon(cup);
    // Counting the edges crossed from the point towards larger x: (20, 30) meets x 40, 60 and 100,
    // an odd number, so it is inside. (50, 30) meets 60 and 100, even, so outside. (50, 10) lies
    // below the notch and meets only 100.
    EXPECT_TRUE(world.Contains(id, {20, 30}));
    EXPECT_FALSE(world.Contains(id, {50, 30})) << "the notch is outside";
    EXPECT_TRUE(world.Contains(id, {50, 10}));
    EXPECT_FALSE(world.Contains(id, {150, 10}));
}
