/*
 * Drives buttons, toggles and scroll areas with simulated pointer events and checks their state,
 * colours and callbacks. Each test builds a small canvas, keeps raw pointers to the widgets it
 * made, then taps or queues events and steps frames by hand so that input and fades can take
 * effect. The scroll tests add a prepared viewport and count drag callbacks in the fixture. One
 * canvas unit is half a screen pixel here, which matters wherever pointer travel is compared with
 * positions on the canvas.
 */
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class WidgetTest : public UiSceneTest
{
protected:
    GameObject* canvas = nullptr;

    // Runs build inside the scene load, so the pointers a caller captures by reference are set
    // when this returns. The frame stepped afterwards lets the new widgets update before a test
    // reads or taps them.
    void LoadCanvas(const std::function<void(GameObject&)>& build)
    {
        Load([&](Scene& s) {
            canvas = UiTest::CreateCanvas(s);
            build(*canvas);
        });
        StepFrames(1);
    }

    Button* MakeButton(GameObject* parent, Rect rect)
    {
        GameObject* o = UiTest::CreateBox(parent, "Button", rect);
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }

    static Vector2 Centre(const Component* c) { return UiTest::PointInRect(c->transform(), {0.5f, 0.5f}); }
};

TEST_F(WidgetTest, ButtonClicksOnlyWhenInteractableAndWithThePrimaryButton)
{
    Button* button = nullptr;
    LoadCanvas([&](GameObject& c) { button = MakeButton(&c, Rect{100, 100, 300, 150}); });
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Tap(Centre(button));
    EXPECT_EQ(clicks, 1);
    Tap(Centre(button), PointerButton::Secondary);
    EXPECT_EQ(clicks, 1) << "the secondary button does not click";
    // The point is given as fractions of the rect: 1.2 of a 300-unit width lies 60 units past the
    // right edge.
    Tap(UiTest::PointInRect(button->transform(), {1.2f, 0.5f}));
    EXPECT_EQ(clicks, 1) << "beside the button";

    button->interactable = false;
    Tap(Centre(button));
    EXPECT_EQ(clicks, 1);
    // The disabled tint is reached through a fade, so the colour is compared only after the fade
    // has had time to end.
    StepFrames(10);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(button->targetGraphic->GetTint(), button->colors.disabledColor);

    button->interactable = true;
    StepFrames(1);
    // A copy of the button does not call the original's listeners.
    Button* copy = Object::Instantiate(*button, canvas);
    ASSERT_NE(copy, nullptr);
    // Moved clear of the original, so that the tap below can land only on the copy.
    copy->transform().anchoredPosition = {800, 100};
    StepFrames(1);
    Tap(Centre(copy));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(copy->onClick.ListenerCount(), 0u);
}

TEST_F(WidgetTest, ButtonTintFollowsPressAndRelease)
{
    Button* button = nullptr;
    LoadCanvas([&](GameObject& c) { button = MakeButton(&c, Rect{100, 100, 300, 150}); });
    Graphic* g = button->targetGraphic.get();
    ASSERT_EQ(g, button->GetComponent<Image>()) << "the target graphic defaults to the object's own";
    EXPECT_EQ(g->GetTint(), button->colors.normalColor);

    // Down and Up are queued separately instead of using Tap, because the pressed state must be
    // seen while the button is still held.
    UiTest::Queue(PointerEventType::Down, Centre(button));
    StepFrames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    StepFrames(10); // the fade takes 0.1 s
    EXPECT_EQ(g->GetTint(), button->colors.pressedColor);
    UiTest::Queue(PointerEventType::Up, Centre(button));
    StepFrames(12);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted) << "the mouse is still over it";
    EXPECT_EQ(g->GetTint(), button->colors.highlightedColor);
    // Pixel 5 is canvas unit 10, and the button starts at unit 100, so this move ends the hover.
    UiTest::Queue(PointerEventType::Move, {5, 5});
    StepFrames(12);
    EXPECT_EQ(g->GetTint(), button->colors.normalColor);
}

TEST_F(WidgetTest, ToggleNotifiesOnlyRealChanges)
{
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    LoadCanvas([&](GameObject& c) {
        GameObject* o = UiTest::CreateBox(&c, "Toggle", Rect{100, 100, 100, 100});
        o->AddComponent<Image>();
        toggle = o->AddComponent<Toggle>();
        check = UiTest::CreateBox(o, "Check", Rect{10, 10, 80, 80})->AddComponent<Image>();
        // The check covers the toggle's centre, where the tests tap. Since it is no raycast
        // target, the toggle's own image receives the hit.
        check->raycastTarget = false;
        toggle->graphic = check;
    });
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    EXPECT_FLOAT_EQ(check->GetTint().a, 0.0f) << "off: the check is hidden";

    Tap(Centre(toggle));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    StepFrames(10);
    EXPECT_FLOAT_EQ(check->GetTint().a, 1.0f);

    // The steps build on each other: each starts from the state the last one left, and changes is
    // the whole history so far, not what the step added. The silent change to off followed by
    // SetIsOn(false) shows that a new value is compared with the current state, not with the last
    // one reported.
    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool isOn;
        std::vector<bool> changes;
    } steps[] = {
        {"set to the same value", [&] { toggle->SetIsOn(true); }, true, {true}},
        {"set without notify", [&] { toggle->SetIsOnWithoutNotify(false); }, false, {true}},
        {"set to the same again", [&] { toggle->SetIsOn(false); }, false, {true}},
        {"a real change", [&] { toggle->SetIsOn(true); }, true, {true, true}},
        {"tap flips it", [&] { Tap(Centre(toggle)); }, false, {true, true, false}},
        {"not interactable", [&] {
             // Stays off for the rest of the test, so this step has to come last.
             toggle->interactable = false;
             Tap(Centre(toggle));
         }, false, {true, true, false}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(toggle->isOn(), step.isOn);
        EXPECT_EQ(changes, step.changes);
    }
    StepFrames(10);
    EXPECT_FLOAT_EQ(check->GetTint().a, 0.0f);
}

/// A 400 × 400 viewport (canvas units) with a 1200-unit column of content anchored to its top.
class ScrollRectTest : public WidgetTest
{
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* rowButton = nullptr;
    // Counted over the whole test, so a test with two drags expects 2 of each.
    int begins = 0, ends = 0;

    void SetUp() override
    {
        LoadCanvas([&](GameObject& c) {
            GameObject* view = UiTest::CreateBox(&c, "View", Rect{0, 0, 400, 400});
            view->AddComponent<Image>();
            view->AddComponent<RectMask2D>();
            scroll = view->AddComponent<ScrollRect>();
            GameObject* column = view->CreateChild("Content");
            content = &column->transform();
            // Stretched across the viewport's width and pinned to its top edge, with the pivot on
            // top. So anchoredPosition.y is the scrolled distance: 0 at the top and 1200 - 400 =
            // 800 at the end.
            content->anchorMin = {0, 1};
            content->anchorMax = {1, 1};
            content->pivot = {0.5f, 1};
            content->anchoredPosition = {0, 0};
            content->sizeDelta = {0, 1200};
            scroll->content = column;
            rowButton = MakeButton(column, Rect{0, 1000, 400, 200}); // the top row
        });
        scroll->onBeginDrag.AddListener([&] { ++begins; });
        scroll->onEndDrag.AddListener([&] { ++ends; });
    }

    /// Moves the pointer `perFrame` pixels up every frame for `frames` frames.
    void MoveUp(Vector2& at, float perFrame, int frames)
    {
        // One move per frame lets the scroll area see steady motion. The final position stays in
        // at, so the caller can release, or press again, exactly there; a negative perFrame moves
        // down.
        for (int i = 0; i < frames; ++i)
        {
            at.y += perFrame;
            UiTest::Queue(PointerEventType::Move, at);
            StepFrames(1);
        }
    }
};

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerAndTakesTheClick)
{
    int clicks = 0;
    rowButton->onClick.AddListener([&] { ++clicks; });
    Vector2 at = Centre(rowButton);
    UiTest::Queue(PointerEventType::Down, at);
    StepFrames(1);
    MoveUp(at, 20, 1); // past the threshold: the drag begins here
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(scroll->isDragging());
    MoveUp(at, 50, 1); // 50 px = 100 canvas units
    // The 20 px that started the drag are not applied to the content; with them it would stand at
    // 140 instead of 100.
    EXPECT_NEAR(content->anchoredPosition.y, 100.0f, 1e-3f);
    UiTest::Queue(PointerEventType::Up, at);
    StepFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndDecelerates)
{
    // Starting at 0.2 of the height leaves room for the whole drag: 100 px in a view 200 px high
    // ends at 0.7.
    Vector2 at = UiTest::PointInRect(scroll->transform(), {0.5f, 0.2f});
    UiTest::Queue(PointerEventType::Down, at);
    StepFrames(1);
    MoveUp(at, 10, 10);
    UiTest::Queue(PointerEventType::Up, at);
    StepFrames(1);
    const float released = content->anchoredPosition.y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100.0f) << "about 20 units a frame";
    StepFrames(5);
    EXPECT_GT(content->anchoredPosition.y, released);
    EXPECT_LT(scroll->velocity().y, speed);
    // The speed is compared with exactly zero below, so the glide needs time to stop completely,
    // not just to become slow.
    StepFrames(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition.y, 800.0f + 0.5f) << "stops within the end (1200 - 400)";
}

TEST_F(ScrollRectTest, PulledPastTheTopItResistsAndSpringsBack)
{
    Vector2 at = UiTest::PointInRect(scroll->transform(), {0.5f, 0.8f});
    UiTest::Queue(PointerEventType::Down, at);
    StepFrames(1);
    MoveUp(at, -20, 1); // begin
    MoveUp(at, -50, 1); // 100 units past the top
    const float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f) << "the rubber band gives less than the finger moved";
    UiTest::Queue(PointerEventType::Up, at);
    StepFrames(60);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);

    // The second drag starts where the first ended. In fractions of the view's height the pointer
    // went from 0.8 to 0.45 and now goes on to 0.1, so it is still inside the view.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    UiTest::Queue(PointerEventType::Down, at);
    StepFrames(1);
    MoveUp(at, -20, 1);
    MoveUp(at, -50, 1);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f) << "clamped: no overshoot";
    UiTest::Queue(PointerEventType::Up, at);
    StepFrames(1);
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 2);
}
} // namespace
