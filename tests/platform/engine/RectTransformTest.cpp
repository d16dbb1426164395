/*
 * Checks how a rectangle, its pivot position and its world matrix follow from anchors, pivot,
 * offsets, rotation and scale. Several cases hang a child in a 200 x 100 parent with the origin at
 * its bottom-left corner, so the expected numbers can be worked out by hand. Rectangles are given
 * in the transform's own space, where the pivot is (0, 0), while positions place that pivot in
 * parent or canvas space. Values are read straight after the fields are set, with no layout step
 * in between. The last cases cover reparenting, matrix inverses and the small value types.
 */
#include "platform/engine/EngineCore.h"

#include <gtest/gtest.h>

namespace
{
// The absolute tolerance absorbs the float rounding that rotation and scaling bring in.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A 200 x 100 parent with its pivot at the bottom-left corner, so its own
// rectangle is (0, 0, 200, 100).
struct Placement
{
    // Built without an engine or a scene: the transforms work out their placement from the object
    // tree alone.
    GameObject parent{"Parent"};
    GameObject* child;
    Placement()
    {
        parent.transform().sizeDelta = {200.0f, 100.0f};
        parent.transform().pivot = {0.0f, 0.0f};
        child = parent.CreateChild("Child");
    }
};
} // namespace

TEST(RectTransform, ResolvesTheRectangleFromAnchorsPivotAndOffsets)
{
    struct Row
    {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expectedRect;          // own space
        Vector2 expectedLocalPosition; // the pivot in the parent's space
    };
    // The size is the span of the anchors plus sizeDelta, and the rectangle starts at minus pivot
    // times size. With a 10 inset, 200 x 100 less 20 each way is 180 x 80, and a centred pivot
    // puts its corner at (-90, -40). For the top-right row the pivot sits at (200, 100) plus (-10,
    // -5), which is (190, 95).
    const Row rows[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {-20, -10, 40, 20}, {100, 50}},
        {"bottom-left anchor, offset", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {0, 0, 40, 20}, {10, 5}},
        {"top-right anchor, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 20}, {-40, -20, 40, 20}, {190, 95}},
        {"stretched, no offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {100, 50}},
        {"stretched, 10 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-90, -40, 180, 80}, {100, 50}},
        {"horizontal stretch, bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}, {-100, 0, 200, 30}, {100, 8}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Placement p;
        RectTransform& t = p.child->transform();
        t.anchorMin = row.anchorMin;
        t.anchorMax = row.anchorMax;
        t.pivot = row.pivot;
        t.anchoredPosition = row.anchoredPosition;
        t.sizeDelta = row.sizeDelta;
        ExpectRect(t.rect(), row.expectedRect);
        ExpectNear(t.localPosition().xy(), row.expectedLocalPosition);
        // The parent has no rotation or scale at the origin: canvas = parent space.
        ExpectNear(t.position(), row.expectedLocalPosition);
    }
}

TEST(RectTransform, RootIsPlacedBySizeDeltaAndAnchoredPosition)
{
    GameObject root("Canvas");
    root.transform().sizeDelta = {1536.0f, 2048.0f};
    root.transform().pivot = {0.0f, 0.0f};
    root.transform().anchorMin = {0.3f, 0.3f}; // anchors of a root have nothing to span
    root.transform().anchorMax = {0.9f, 0.9f};
    // Without a parent the size is sizeDelta alone, whatever the anchors say.
    ExpectRect(root.transform().rect(), {0, 0, 1536, 2048});
    root.transform().anchoredPosition = {5.0f, 6.0f};
    ExpectNear(root.transform().position(), {5.0f, 6.0f});
}

TEST(RectTransform, SettersKeepTheAnchorsAndMoveTheRightCorner)
{
    Placement p;
    RectTransform& t = p.child->transform();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 0.5f};
    t.sizeDelta = {0, 0};
    t.SetOffsetMin({10, 20});
    t.SetOffsetMax({-30, -5});
    // Read back only after both setters ran, so it also proves that moving the upper corner left
    // the lower one in place.
    ExpectNear(t.offsetMin(), {10, 20});
    ExpectNear(t.offsetMax(), {-30, -5});
    ExpectNear(t.LocalRectInParent().min(), {10, 20});
    // The upper corner is the parent's (200, 100) plus (-30, -5).
    ExpectNear(t.LocalRectInParent().max(), {170, 95});

    // The anchors still span 200 units, so a width of 50 means a sizeDelta.x of -150.
    t.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50.0f);
    EXPECT_NEAR(t.rect().width, 50.0f, 1e-3f);
    // The anchors put the centred pivot at (100, 50), so this position corresponds to an
    // anchoredPosition of (-40, 20).
    t.SetLocalPosition({60, 70, 3});
    ExpectNear(t.localPosition().xy(), {60, 70});
    EXPECT_FLOAT_EQ(t.localPosition().z, 3.0f);
}

TEST(RectTransform, WorldMatrixRotatesAndScalesAboutThePivot)
{
    Placement p;
    RectTransform& t = p.child->transform();
    t.sizeDelta = {40, 20};
    t.anchoredPosition = {0, 0}; // pivot at the parent's centre (100, 50)
    t.localRotation = 90.0f;
    t.localScale = {2.0f, 1.0f, 1.0f};
    const auto corners = t.GetWorldCorners();
    // Local (-20,-10) scaled to (-40,-10), rotated 90 degrees to (10,-40), moved by (100,50).
    ExpectNear(corners[0], {110, 10});
    // Corners run from bottom-left by way of top-left and top-right to bottom-right in local
    // space. Local (-20, 10) becomes (-40, 10), then (-10, -40), then (90, 10).
    ExpectNear(corners[1], {90, 10});
    ExpectNear(corners[2], {90, 90});
    ExpectNear(corners[3], {110, 90});

    p.parent.transform().localScale = {0.5f, 0.5f, 1.0f};
    p.parent.transform().anchoredPosition = {1000, 0};
    // The parent's scale halves the child's (100, 50) to (50, 25) before the parent's own offset
    // of 1000 is added.
    ExpectNear(t.position(), {1050, 25});
    ExpectNear(t.lossyScale(), {1.0f, 0.5f});
}

TEST(RectTransform, CanvasPointsMapToLocalSpaceAndHitTheRectangle)
{
    Placement p;
    RectTransform& t = p.child->transform();
    t.sizeDelta = {40, 20};
    t.localRotation = 30.0f;
    t.localScale = {1.5f, 0.75f, 1.0f};
    p.parent.transform().anchoredPosition = {-7, 13};
    // Taken by value once every field is set, so changing the scale further down does not alter
    // it.
    const Matrix m = t.localToWorldMatrix();
    // All three points lie inside the local rectangle, which reaches from (-20, -10) to (20, 10).
    for (Vector2 local : {Vector2{0, 0}, Vector2{-19, 9}, Vector2{12.5f, -3}})
    {
        SCOPED_TRACE(local.x);
        const auto back = t.CanvasPointToLocal(m.MultiplyPoint(local));
        ASSERT_TRUE(back.has_value());
        ExpectNear(*back, local);
        EXPECT_TRUE(t.ContainsCanvasPoint(m.MultiplyPoint(local)));
    }
    // Just beyond the half width of 20, and below just beyond the half height of 10: the test is
    // made in local units, before scale and rotation.
    EXPECT_FALSE(t.ContainsCanvasPoint(m.MultiplyPoint({21, 0})));
    EXPECT_FALSE(t.ContainsCanvasPoint(m.MultiplyPoint({0, -10.5f})));

    t.localScale = {0, 1, 1};
    EXPECT_FALSE(t.CanvasPointToLocal({0, 0}).has_value()) << "a zero scale has no inverse";
    // Even the pivot itself is no hit once the canvas point cannot be mapped back.
    EXPECT_FALSE(t.ContainsCanvasPoint(t.position()));
}

TEST(RectTransform, ReparentingKeepsTheCanvasPlacementWhenAsked)
{
    Engine engine;
    SceneManager::Register("s", [](Scene&) {});
    SceneManager::LoadScene("s");
    Scene* scene = SceneManager::GetActiveScene();
    GameObject* a = scene->CreateGameObject("A");
    a->transform().anchoredPosition = {100, 0};
    a->transform().localRotation = 45.0f;
    a->transform().localScale = {2, 2, 1};
    GameObject* b = scene->CreateGameObject("B");
    b->transform().anchoredPosition = {30, 40};
    b->transform().localRotation = 10.0f;

    const Vector2 before = b->transform().position();
    // To stay in place under a parent turned by 45 degrees and scaled by 2, B needs a local
    // rotation of -35 degrees and a local scale of 0.5.
    b->SetParent(a, true);
    ExpectNear(b->transform().position(), before);
    EXPECT_NEAR(b->transform().worldRotation(), 10.0f, 1e-3f);
    ExpectNear(b->transform().lossyScale(), {1, 1});

    GameObject* c = scene->CreateGameObject("C");
    c->transform().anchoredPosition = {5, 5};
    // Without the flag the local values stay as they are, so C keeps (5, 5) relative to A and
    // moves on the canvas.
    c->SetParent(a, false);
    ExpectNear(c->transform().localPosition().xy(), {5, 5});
}

TEST(Matrix, InverseUndoesTheTransform)
{
    const Matrix m = Matrix::TRS({3, -4}, 37.0f, {2.0f, 0.5f});
    const auto inv = m.Inverse();
    ASSERT_TRUE(inv.has_value());
    // Matrix products depend on their order, so the inverse is checked from both sides.
    EXPECT_TRUE((m * *inv).ApproximatelyEquals(Matrix::Identity()));
    EXPECT_TRUE((*inv * m).ApproximatelyEquals(Matrix::Identity()));
    EXPECT_FALSE(Matrix::Scale({0, 1}).Inverse().has_value());
}

TEST(ValueTypes, VectorEqualityToleratesRoundingAndLerpClamps)
{
    EXPECT_EQ(Vector2(1.0f, 2.0f), Vector2(1.0f + 1e-6f, 2.0f));
    // A difference of 0.001 is a real one, while the 0.000001 above counts as rounding.
    EXPECT_NE(Vector2(1.0f, 2.0f), Vector2(1.001f, 2.0f));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2.0f), Vector2(10, 20));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, -1.0f), Vector2(0, 0));
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    // A zero vector has no direction; it stays zero where dividing by its length would give NaN.
    EXPECT_EQ(Vector2().normalized(), Vector2());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // A point on the far edge counts as inside, unlike touching edges in the overlap test below.
    EXPECT_TRUE(Rect(0, 0, 10, 5).Contains({10, 5}));
    EXPECT_FALSE(Rect(0, 0, 10, 5).Contains({10.01f, 5}));
    EXPECT_FALSE(Rect(0, 0, 10, 5).Overlaps(Rect(10, 0, 5, 5))) << "touching edges do not overlap";
}
