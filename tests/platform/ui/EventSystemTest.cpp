/*
 * Tests the way from a pointer position to the object under it, and from queued pointer events to
 * the handlers that receive them. LoadCanvas builds a scene and runs a frame; a test then queues
 * events or uses the Tap and Drag helpers, and compares what ClickProbe and DragProbe recorded.
 * Queued events are handled when a frame is stepped, so the number of frames between events is
 * part of a gesture. Rectangles are given in canvas units and pointer positions in pixels, at two
 * units to the pixel.
 */
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// Records the press-side events it receives.
class ClickProbe : public ComponentOf<ClickProbe>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler
{
public:
    // Entry i here belongs to entry i of data. Tests rely on this when they look up the details of
    // an event by its place in the sequence.
    std::vector<std::string> events;
    std::vector<PointerEventData> data;
    void OnPointerDown(PointerEventData& e) override { Record("down", e); }
    void OnPointerUp(PointerEventData& e) override { Record("up", e); }
    void OnPointerClick(PointerEventData& e) override { Record("click", e); }

private:
    void Record(const char* what, const PointerEventData& e)
    {
        events.emplace_back(what);
        // Stores a copy, so later changes to the event while it travels on do not alter what was
        // recorded.
        data.push_back(e);
    }
};

/// Records the drag-side events it receives.
class DragProbe : public ComponentOf<DragProbe>,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler
{
public:
    // Runs parallel to data, as in ClickProbe. The two probes are separate types so that a test
    // can put press and drag handlers on different objects.
    std::vector<std::string> events;
    std::vector<PointerEventData> data;
    void OnInitializePotentialDrag(PointerEventData& e) override { Record("init", e); }
    void OnBeginDrag(PointerEventData& e) override { Record("begin", e); }
    void OnDrag(PointerEventData& e) override { Record("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Record("end", e); }

private:
    void Record(const char* what, const PointerEventData& e)
    {
        events.emplace_back(what);
        data.push_back(e);
    }
};

using Events = std::vector<std::string>;

class EventSystemTest : public UiSceneTest
{
protected:
    GameObject* canvas = nullptr;

    // May be called more than once in a test; canvas then points to the newest one. The frame at
    // the end lets layout settle, so that positions and hit tests are valid when the test sends
    // its first event.
    void LoadCanvas(const std::function<void(GameObject&)>& build)
    {
        Load([&](Scene& s) {
            canvas = UiTest::CreateCanvas(s);
            build(*canvas);
        });
        StepFrames(1);
    }

    // The Image is what makes the box a target for the pointer. A plain box from CreateBox is not
    // hit itself and gets events only when they bubble up from a child.
    static GameObject* AddImage(GameObject* parent, const char* name, Rect rect)
    {
        GameObject* o = UiTest::CreateBox(parent, name, rect);
        o->AddComponent<Image>();
        return o;
    }
};

TEST_F(EventSystemTest, HitTestFollowsScaleAndRotation)
{
    GameObject* box = nullptr;
    LoadCanvas([&](GameObject& c) {
        box = AddImage(&c, "Box", Rect{0, 0, 400, 200});
        RectTransform& t = box->transform();
        t.pivot = Vector2::half();
        t.anchoredPosition = {768, 1024}; // the middle of the canvas: pixel (384, 512)
        t.localScale = Vector3{1.5f, 1.0f, 1.0f};
        t.localRotation = 90.0f;
    });
    // Canvas factor 0.5: the box is 600 × 200 canvas units before rotation,
    // so on screen it spans ±50 px across x and ±150 px along y.
    struct Row
    {
        Vector2 point;
        bool hit;
    } rows[] = {
        {{384, 512 + 140}, true}, {{384, 512 - 140}, true}, {{384 + 45, 512}, true}, {{384 + 140, 512}, false},
        {{384, 512 + 160}, false}, {{384 - 55, 512}, false}, {{384 + 45, 512 + 145}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "point " << row.point.x << "," << row.point.y);
        // The event system and the rectangle utility have to agree on each point, since a handler
        // may use the second to check what the first decided.
        EXPECT_EQ(EventSystem::current()->RaycastTopmost(row.point) == box, row.hit);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(box->transform(), row.point), row.hit);
    }

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box->transform(), {384, 587}, nullptr, local));
    EXPECT_NEAR(local.x, 100.0f, 1e-3f); // 75 px up = 150 units along the rotated x axis, over a scale of 1.5
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // After a quarter turn counter-clockwise the box's own y axis points left on screen. 50 px to
    // the right is 100 canvas units against that axis, hence -100.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box->transform(), {434, 512}, nullptr, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, -100.0f, 1e-3f); // outside points map too: the inside test is separate

    // A zero scale flattens the box to a line, so no local point can be computed from a screen
    // point. The call reports this by returning false, and the hit test finds nothing.
    box->transform().localScale = Vector3{0.0f, 1.0f, 1.0f};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box->transform(), {384, 512}, nullptr, local));
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({384, 512}), nullptr);
}

TEST_F(EventSystemTest, TopmostTargetHonoursOrderRaycastFlagMasksAndCanvases)
{
    GameObject *below = nullptr, *above = nullptr, *masked = nullptr, *maskedChild = nullptr;
    LoadCanvas([&](GameObject& c) {
        // In pixels Below covers 0 to 200 and Above 100 to 300 on both axes. So (150, 150) lies in
        // both, (50, 50) only in Below, and (450, 50) in neither.
        below = AddImage(&c, "Below", Rect{0, 0, 400, 400});
        above = AddImage(&c, "Above", Rect{200, 200, 400, 400});
        masked = UiTest::CreateBox(&c, "Mask", Rect{1000, 0, 200, 200});
        masked->AddComponent<RectMask2D>();
        maskedChild = AddImage(masked, "Inside", Rect{0, 0, 400, 400}); // pokes out of the mask
    });
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({150, 150}), above) << "later sibling draws on top";
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({50, 50}), below);
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({50 + 400, 50}), nullptr);

    above->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({150, 150}), below) << "a non-target lets the pointer through";

    // The mask covers x 500 to 600 and y 0 to 100 in pixels, while its child reaches up to y 200.
    // Both points are inside the child, but only the first is inside the mask.
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({550, 50}), maskedChild);
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({550, 150}), nullptr) << "outside its mask a graphic is not hit";

    above->SetActive(false);
    // Made a target again, so that being inactive is the only reason left for the pointer to pass
    // through.
    above->GetComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({150, 150}), below) << "inactive objects are not hit";

    // A second canvas with a higher sorting order takes the pointer first.
    GameObject* overlayRoot = SceneManager::GetActiveScene()->CreateGameObject("Overlay");
    overlayRoot->AddComponent<Canvas>()->sortingOrder = 5;
    overlayRoot->AddComponent<CanvasScaler>();
    GameObject* overlay = AddImage(overlayRoot, "Cover", Rect{0, 0, 100, 100});
    // The overlay was added to a running scene and needs a frame before it is laid out and can be
    // hit.
    StepFrames(1);
    EXPECT_EQ(EventSystem::current()->RaycastTopmost({20, 20}), overlay);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerOfEachKind)
{
    GameObject *grandparent = nullptr, *parent = nullptr, *child = nullptr;
    LoadCanvas([&](GameObject& c) {
        grandparent = UiTest::CreateBox(&c, "Grandparent", Rect{0, 0, 800, 800});
        grandparent->AddComponent<ClickProbe>();
        grandparent->AddComponent<DragProbe>();
        parent = UiTest::CreateBox(grandparent, "Parent", Rect{0, 0, 800, 800});
        parent->AddComponent<ClickProbe>();
        child = AddImage(parent, "Child", Rect{100, 100, 200, 200});
    });
    // The middle of the child, which is the only object here with a graphic. Whatever the parents
    // receive has therefore bubbled up.
    const Vector2 p = UiTest::PointInRect(child->transform(), {0.5f, 0.5f});
    Tap(p);
    EXPECT_EQ(parent->GetComponent<ClickProbe>()->events, (Events{"down", "up", "click"}));
    EXPECT_TRUE(grandparent->GetComponent<ClickProbe>()->events.empty()) << "only the nearest handler is called";
    // The parent has no drag handler, so that search goes on to the grandparent. The press alone
    // delivers init, before it is known whether a drag follows.
    EXPECT_EQ(grandparent->GetComponent<DragProbe>()->events, (Events{"init"})) << "drag handlers are found separately";
    const PointerEventData& click = parent->GetComponent<ClickProbe>()->data.back();
    // The raycast field names the object actually hit, and pointerPress names the one whose
    // handler took the press.
    EXPECT_EQ(click.pointerCurrentRaycast, child);
    EXPECT_EQ(click.pointerPress, parent);
    EXPECT_EQ(click.button, PointerButton::Primary);
    EXPECT_EQ(click.position, p);
    EXPECT_EQ(click.pressPosition, p);

    // A disabled handler does not count: the event goes further up.
    parent->GetComponent<ClickProbe>()->SetEnabled(false);
    Tap(p);
    EXPECT_EQ(grandparent->GetComponent<ClickProbe>()->events, (Events{"down", "up", "click"}));
    // Still the three events of the first tap: the second one passed this object by.
    EXPECT_EQ(parent->GetComponent<ClickProbe>()->events.size(), 3u);
}

TEST_F(EventSystemTest, ReleaseOverAnotherObjectIsNoClick)
{
    GameObject *a = nullptr, *b = nullptr;
    LoadCanvas([&](GameObject& c) {
        a = AddImage(&c, "A", Rect{0, 0, 200, 200});
        a->AddComponent<ClickProbe>();
        b = AddImage(&c, "B", Rect{400, 0, 200, 200});
        b->AddComponent<ClickProbe>();
    });
    UiTest::Queue(PointerEventType::Down, {50, 50});
    StepFrames(1);
    // B covers x 200 to 300 in pixels, so the pointer is over it at the release.
    UiTest::Queue(PointerEventType::Move, {250, 50});
    UiTest::Queue(PointerEventType::Up, {250, 50});
    StepFrames(1);
    // The object that took the press also gets the release, wherever the pointer is by then. Only
    // the click depends on both happening over the same object.
    EXPECT_EQ(a->GetComponent<ClickProbe>()->events, (Events{"down", "up"}));
    EXPECT_TRUE(b->GetComponent<ClickProbe>()->events.empty());
    const PointerEventData& up = a->GetComponent<ClickProbe>()->data.back();
    EXPECT_EQ(up.pointerCurrentRaycast, b);
    EXPECT_EQ(up.pressPosition, (Vector2{50, 50}));
    EXPECT_EQ(up.position, (Vector2{250, 50}));
}

TEST_F(EventSystemTest, DragStartsAtTheThreshold)
{
    struct Row
    {
        float distance;
        // Just under the threshold is still a click, and exactly on it is already a drag.
        bool drags;
    } rows[] = {{0.0f, false}, {EventSystem::kDragThresholdPixels - 0.1f, false}, {EventSystem::kDragThresholdPixels, true},
        {40.0f, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "moved " << row.distance << " px");
        GameObject *list = nullptr, *item = nullptr;
        // Each row loads a new scene, so the probes start empty and no gesture carries over from
        // the row before.
        LoadCanvas([&](GameObject& c) {
            list = UiTest::CreateBox(&c, "List", Rect{0, 0, 1000, 1000});
            list->AddComponent<DragProbe>();
            item = AddImage(list, "Item", Rect{0, 0, 400, 400});
            item->AddComponent<ClickProbe>();
        });
        const Vector2 press{100, 100};
        // (0.6, 0.8) has length 1, so the pointer moves by exactly the row's distance. At 40 px it
        // goes from (100, 100) to (124, 132), still over the item, so a lost click is due to the
        // drag and not to leaving the object.
        const Vector2 release = press + Vector2{0.6f, 0.8f} * row.distance;
        UiTest::Queue(PointerEventType::Down, press);
        StepFrames(1);
        UiTest::Queue(PointerEventType::Move, release);
        StepFrames(1);
        UiTest::Queue(PointerEventType::Up, release);
        StepFrames(1);

        auto* drag = list->GetComponent<DragProbe>();
        auto* click = item->GetComponent<ClickProbe>();
        if (row.drags)
        {
            EXPECT_EQ(drag->events, (Events{"init", "begin", "drag", "end"}));
            EXPECT_EQ(click->events, (Events{"down", "up"})) << "the drag takes the click away";
            // Index 1 is begin and index 2 is drag. The whole movement came in one move event, so
            // begin already carries the final position and the drag's delta is the full distance.
            EXPECT_EQ(drag->data[1].pressPosition, press);
            EXPECT_EQ(drag->data[1].position, release);
            EXPECT_TRUE(drag->data[2].dragging);
            EXPECT_EQ(drag->data[2].delta, release - press);
        }
        else
        {
            EXPECT_EQ(drag->events, (Events{"init"}));
            EXPECT_EQ(click->events, (Events{"down", "up", "click"}));
        }
    }
}

TEST_F(EventSystemTest, SecondaryButtonIsReportedAndPrimaryQueryTracksFrames)
{
    GameObject* target = nullptr;
    LoadCanvas([&](GameObject& c) {
        target = AddImage(&c, "Target", Rect{0, 0, 400, 400});
        target->AddComponent<ClickProbe>();
    });
    Tap({50, 50}, PointerButton::Secondary);
    ASSERT_EQ(target->GetComponent<ClickProbe>()->events.size(), 3u);
    EXPECT_EQ(target->GetComponent<ClickProbe>()->data[2].button, PointerButton::Secondary);
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "released a frame ago, and with the secondary button";

    UiTest::Queue(PointerEventType::Down, {50, 50});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // A frame without events: the press is no longer new, but the button still counts as held.
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The release is outside the target, which ends at 200 px. Input follows the button and the
    // position no matter which object is underneath.
    UiTest::Queue(PointerEventType::Up, {300, 300});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{300, 300}));
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "only in the frame of the release";
}

TEST_F(EventSystemTest, PressTargetDestroyedMidGestureGetsNothingMore)
{
    GameObject* target = nullptr;
    ClickProbe* parentProbe = nullptr;
    LoadCanvas([&](GameObject& c) {
        GameObject* parent = UiTest::CreateBox(&c, "Parent", Rect{0, 0, 1000, 1000});
        parentProbe = parent->AddComponent<ClickProbe>();
        // The target has its own probe, so it takes the press and the parent sees none of it. That
        // is why the parent's list must be empty at the end, not just free of a click.
        target = AddImage(parent, "Target", Rect{0, 0, 400, 400});
        target->AddComponent<ClickProbe>();
    });
    UiTest::Queue(PointerEventType::Down, {50, 50});
    StepFrames(1);
    Object::Destroy(target);
    // Lets the destruction take effect before the release is queued. The target pointer is not
    // used again after this.
    StepFrames(1);
    UiTest::Queue(PointerEventType::Up, {50, 50});
    StepFrames(1);
    EXPECT_TRUE(parentProbe->events.empty()) << "a release after the press target is gone is no click on its parent";
}
TEST_F(EventSystemTest, PolylineDragThroughAFieldDeliversEveryMoveInOrder)
{
    GameObject* field = nullptr;
    LoadCanvas([&](GameObject& c) {
        field = AddImage(&c, "Field", Rect{200, 200, 600, 400});
        field->AddComponent<DragProbe>();
    });
    // An L through the field: right along its middle, then up.
    DragThrough(field->transform(), {{0.1f, 0.5f}, {0.9f, 0.5f}, {0.9f, 0.9f}});
    auto* probe = field->GetComponent<DragProbe>();
    ASSERT_GE(probe->events.size(), 4u);
    EXPECT_EQ(probe->events.front(), "init");
    EXPECT_EQ(probe->events[1], "begin");
    EXPECT_EQ(probe->events.back(), "end");
    // With the field at 200 to 800 by 200 to 600 units, the path runs in pixels from (130, 200) to
    // (370, 200) and up to (370, 280).
    const Vector2 start = UiTest::PointInRect(field->transform(), {0.1f, 0.5f});
    const Vector2 corner = UiTest::PointInRect(field->transform(), {0.9f, 0.5f});
    const Vector2 end = UiTest::PointInRect(field->transform(), {0.9f, 0.9f});
    float previousX = start.x, previousY = start.y;
    bool reachedCorner = false;
    // Skips init and begin at the front and end at the back; what lies between must be drags only.
    // Writing i + 1 < size keeps the unsigned arithmetic from going below zero.
    for (std::size_t i = 2; i + 1 < probe->events.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe->events[i], "drag");
        const PointerEventData& e = probe->data[i];
        EXPECT_EQ(e.pressPosition, start);
        // The helper splits long segments into short moves, so no single step may exceed its
        // limit. The small allowance covers float rounding.
        EXPECT_LE(e.delta.magnitude(), UiScene::kDragStepPixels + 1e-3f);
        EXPECT_GE(e.position.x, previousX - 1e-3f) << "moves only rightward, then upward";
        EXPECT_GE(e.position.y, previousY - 1e-3f);
        // Compared exactly, because the corner has to be one of the moves. A path that cut across
        // it would pass the checks on direction.
        reachedCorner = reachedCorner || e.position == corner;
        previousX = e.position.x;
        previousY = e.position.y;
    }
    EXPECT_TRUE(reachedCorner);
    EXPECT_EQ(probe->data.back().position, end);

    // The same gesture given in reference-canvas units.
    probe->events.clear();
    probe->data.clear();
    DragCanvas({{260, 400}, {740, 400}});
    ASSERT_GE(probe->data.size(), 3u);
    // (740, 400) in canvas units is (370, 200) in pixels, the corner of the first gesture.
    EXPECT_EQ(probe->data.back().position, (Vector2{370, 200}));
    TapCanvas({400, 400});
    EXPECT_EQ(probe->events.back(), "init") << "a tap starts no drag";
}
TEST_F(EventSystemTest, EventTriggerForwardsEveryKindToItsListeners)
{
    EventTrigger* trigger = nullptr;
    LoadCanvas([&](GameObject& c) {
        GameObject* list = UiTest::CreateBox(&c, "List", Rect{0, 0, 1000, 1000});
        list->AddComponent<DragProbe>();
        GameObject* field = AddImage(list, "Field", Rect{0, 0, 600, 600});
        trigger = field->AddComponent<EventTrigger>();
    });
    // One list for all kinds, so the order between press and drag events shows, which separate
    // lists would hide. The listeners hold references to it and to beginPress, so both have to
    // outlive the gestures.
    Events seen;
    Vector2 beginPress;
    trigger->onPointerDown.AddListener([&](PointerEventData&) { seen.push_back("down"); });
    trigger->onPointerUp.AddListener([&](PointerEventData&) { seen.push_back("up"); });
    trigger->onPointerClick.AddListener([&](PointerEventData&) { seen.push_back("click"); });
    trigger->onBeginDrag.AddListener([&](PointerEventData& e) {
        seen.push_back("begin");
        beginPress = e.pressPosition;
    });
    trigger->onDrag.AddListener([&](PointerEventData&) { seen.push_back("drag"); });
    trigger->onEndDrag.AddListener([&](PointerEventData&) { seen.push_back("end"); });

    Tap({100, 100});
    EXPECT_EQ(seen, (Events{"down", "up", "click"}));
    seen.clear();
    // 16 px upward is enough to start a drag and short enough to arrive as a single move, hence
    // one drag entry.
    Drag({{100, 100}, {100, 116}});
    EXPECT_EQ(seen, (Events{"down", "begin", "drag", "up", "click", "end"}))
        << "the press is the drag target itself: it keeps its click, which comes before end-drag";
    EXPECT_EQ(beginPress, (Vector2{100, 100}));
    // Not even init reached the list, since the trigger on the field handles the drag kinds itself
    // and the search stops there.
    EXPECT_TRUE(trigger->gameObject()->parent()->GetComponent<DragProbe>()->events.empty())
        << "the trigger takes the drag";
}
} // namespace
