/*
 * Casts rays straight down at one slab-shaped polygon collider and checks where they land. The
 * fixture builds a new scene for each test, so a test may move, rescale, deactivate or destroy the
 * slab freely. Apart from destruction, changes are expected to count for the very next ray,
 * without a frame in between.
 */
#include "platform/engine/RectTransform.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

namespace
{
class ColliderTest : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        Load([this](Scene& scene) {
            ground = scene.CreateGameObject("Ground");
            ground->transform().anchoredPosition = Vector2{400.0f, 100.0f};
            collider = ground->AddComponent<PolygonCollider2D>();
            // A 200-wide slab in local space, top edge at local y 20.
            collider->points = {{-100, -20}, {100, -20}, {100, 20}, {-100, 20}};
        });
        StepFrames(1);
    }
    GameObject* ground = nullptr;
    PolygonCollider2D* collider = nullptr;
};
} // namespace

TEST_F(ColliderTest, RayCastHitsTheColliderWhereItsTransformPlacesIt)
{
    const RaycastHit2D hit = Physics2D::Raycast({420, 500}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, collider);
    // The slab spans x 300 to 500, so x 420 is inside; its top is at 100 + 20 = 120.
    EXPECT_NEAR(hit.point.y, 120.0f, 1e-2f);
    EXPECT_FALSE(Physics2D::Raycast({600, 500}, {0, -1})) << "x 600 is past the slab's right end at 500";
}

TEST_F(ColliderTest, FollowsTheTransformAndThePoints)
{
    ground->transform().anchoredPosition = Vector2{400.0f, 300.0f};
    // The expected tops are 300 + 20 = 320, then 300 + 20 * 2 = 340 with the y scale doubled, then
    // 300 + 50 * 2 = 400 with the raised points.
    EXPECT_NEAR(Physics2D::Raycast({420, 500}, {0, -1}).point.y, 320.0f, 1e-2f);
    ground->transform().localScale = Vector3{1.0f, 2.0f, 1.0f};
    EXPECT_NEAR(Physics2D::Raycast({420, 500}, {0, -1}).point.y, 340.0f, 1e-2f);
    collider->points = {{-100, -20}, {100, -20}, {100, 50}, {-100, 50}};
    EXPECT_NEAR(Physics2D::Raycast({420, 500}, {0, -1}).point.y, 400.0f, 1e-2f);
}

TEST_F(ColliderTest, InactiveOrDestroyedCollidersAreNotHit)
{
    ground->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({420, 500}, {0, -1}));
    ground->SetActive(true);
    EXPECT_TRUE(Physics2D::Raycast({420, 500}, {0, -1}));
    Object::Destroy(ground);
    // Destroying is given one frame to take effect before the ray is cast.
    StepFrames(1);
    EXPECT_FALSE(Physics2D::Raycast({420, 500}, {0, -1}));
}

TEST_F(ColliderTest, TooFewPointsWarnOnceAndHitNothing)
{
    collider->points = {{0, 0}, {1, 1}};
    EXPECT_FALSE(Physics2D::Raycast({400, 500}, {0, -1}));
    EXPECT_FALSE(Physics2D::Raycast({400, 500}, {0, -1}));
    EXPECT_EQ(log.Count("needs at least three distinct points"), 1);
}
