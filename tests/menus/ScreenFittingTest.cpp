/*
 * Checks the components that fit elements to the window or their parent, along with a constant
 * rotation. Rules that need only numbers are called directly; the others run in a headless scene
 * for a frame or more before the transform is read. The screen size is global state: a test sets
 * it before loading its scene, and the fixture resets it afterwards.
 */
#include "menus/GraphicsScaler.h"

#include <gtest/gtest.h>

#include "menus/CanvasFit.h"
#include "menus/ConstantRotation.h"
#include "menus/FitInside.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/device/Screen.h"
#include "tests/support/HeadlessScene.h"

namespace
{
class ScreenFittingTest : public HeadlessSceneTest
{
protected:
    void TearDown() override
    {
        // The scene goes first, so none of its elements is still there when the screen size
        // changes back.
        HeadlessSceneTest::TearDown();
        Screen::Set(ScreenInfo{});
    }

    /// An element of `size` and scale 2 with a scaler made by `setup`, after its first frame on
    /// a screen of `width` × `height` pixels.
    template <class Setup>
    RectTransform& ScaledElement(int width, int height, Setup setup)
    {
        Screen::Set(ScreenInfo{width, height, 96.0f});
        GameObject* element = nullptr;
        Load([&](Scene& scene) {
            element = scene.CreateGameObject("Element");
            element->transform().sizeDelta = Vector2{300.0f, 200.0f};
            element->transform().localScale = Vector3{2.0f, 2.0f, 1.0f};
            // The setup runs before the first frame, so the mode flags are in place when the
            // scaler applies its factor.
            setup(*element->AddComponent<GraphicsScaler>());
        });
        StepFrames(1);
        return element->transform();
    }
};

TEST_F(ScreenFittingTest, ScaleFollowsTheAspectOnce)
{
    struct Case
    {
        int width, height;
        float factor;
    };
    // 3:4 reference; 9:16 grows by a third; a wider screen shrinks.
    for (const Case c : {Case{1536, 2048, 1.0f}, Case{900, 1600, 4.0f / 3.0f}, Case{800, 600, 0.5625f}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The factor is 3/4 divided by width / height: 900 / 1600 = 0.5625 gives 0.75 / 0.5625 =
        // 4/3, so scale 2 becomes about 2.667. For 800 x 600 it is 0.75 / 1.333 = 0.5625.
        RectTransform& t = ScaledElement(c.width, c.height, [](GraphicsScaler&) {});
        EXPECT_NEAR(t.localScale.x, 2.0f * c.factor, 1e-5f);
        EXPECT_NEAR(t.localScale.y, 2.0f * c.factor, 1e-5f);
        EXPECT_EQ(t.sizeDelta, (Vector2{300.0f, 200.0f}));

        // Later window changes are not followed.
        Screen::Set(ScreenInfo{100, 1000, 96.0f});
        StepFrames(2);
        EXPECT_NEAR(t.localScale.x, 2.0f * c.factor, 1e-5f);
    }
}

TEST_F(ScreenFittingTest, RectModeChangesOnlyTheChosenSides)
{
    RectTransform& t = ScaledElement(900, 1600, [](GraphicsScaler& s) {
        s.updateScale = false;
        s.updateRectWidth = true;
    });
    // The width takes the factor, 300 * 4/3 = 400, while the height and the scale stay as they
    // were.
    EXPECT_NEAR(t.sizeDelta.x, 400.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t.sizeDelta.y, 200.0f);
    EXPECT_FLOAT_EQ(t.localScale.x, 2.0f);
}

TEST_F(ScreenFittingTest, DegenerateScreenKeepsTheElement)
{
    GraphicsScaler scaler;
    // A side of zero has no usable aspect, so the factor falls back to 1 and the element keeps its
    // size.
    EXPECT_FLOAT_EQ(scaler.FactorFor(0, 800), 1.0f);
    EXPECT_FLOAT_EQ(scaler.FactorFor(600, 0), 1.0f);
}

TEST_F(ScreenFittingTest, CanvasMatchesTheHeightOnlyOfWindowsWiderThanTheReference)
{
    struct Case
    {
        int width, height;
        float match;
    };
    // 600 x 800 is exactly 3:4 and still matches the width (0); a single pixel more, 601 / 800 =
    // 0.75125, switches to the height (1). An empty window counts as not wider.
    for (const Case c : {Case{600, 800, 0.0f}, Case{1536, 2048, 0.0f}, Case{450, 975, 0.0f}, Case{800, 600, 1.0f},
             Case{601, 800, 1.0f}, Case{0, 0, 0.0f}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(CanvasFit::MatchFor(c.width, c.height), c.match);
    }
}

TEST_F(ScreenFittingTest, RotationTurnsFiftyDegreesPerSecondAboutDepth)
{
    GameObject* object = nullptr;
    Load([&](Scene& scene) {
        object = scene.CreateGameObject("Spinner");
        object->AddComponent<ConstantRotation>()->rotation = Vector3{0.0f, 0.0f, 10.0f};
    });
    // Thirty frames of 1/60 s make half a second; a rotation of 10 turns 50 degrees per second,
    // hence 25.
    StepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(object->transform().localRotation, 25.0f, 0.01f);
}

TEST_F(ScreenFittingTest, FitInsideShrinksToTheParentButNeverGrows)
{
    struct Case
    {
        Vector2 available;
        float scale;
    };
    const Vector2 design{1500.0f, 1400.0f};
    // The smaller ratio of available to design size wins, capped at 1: 1536 x 700 gives min(1.024,
    // 0.5) = 0.5, and 1536 x 2000 would give 1.024 but stays at 1.
    for (const Case c : {Case{{1536.0f, 2000.0f}, 1.0f}, Case{{1536.0f, 700.0f}, 0.5f}, Case{{750.0f, 1400.0f}, 0.5f},
             Case{{0.0f, 0.0f}, 0.0f}})
    {
        SCOPED_TRACE(std::to_string(c.available.x) + " x " + std::to_string(c.available.y));
        EXPECT_FLOAT_EQ(FitInside::ScaleFor(design, c.available), c.scale);
    }

    GameObject* card = nullptr;
    Load([&](Scene& scene) {
        GameObject* page = scene.CreateGameObject("Page");
        page->transform().sizeDelta = Vector2{1536.0f, 700.0f};
        card = page->CreateChild("Card");
        card->AddComponent<FitInside>()->designSize = design;
    });
    StepFrames(1);
    EXPECT_FLOAT_EQ(card->transform().localScale.x, 0.5f);
    // Unlike the graphics scaler, this one follows later changes: the ratios are now 1.024 and 2,
    // so the cap brings the card back to 1.
    card->transform().parent()->sizeDelta = Vector2{1536.0f, 2800.0f};
    StepFrames(1);
    EXPECT_FLOAT_EQ(card->transform().localScale.y, 1.0f);
}
} // namespace
