/*
 * Turns test gestures into queued pointer events and the frames that consume them. Canvas units
 * and rectangle fractions are first converted to window pixels, then Tap or Drag queues events and
 * steps the engine. The device, screen, pointer queue and input state are process-wide, so UiScene
 * sets them up on construction and clears the queue and its device when it ends.
 */
#include "tests/support/UiTestHelpers.h"

#include "platform/engine/RectTransform.h"
#include "platform/device/FrameRenderer.h"
#include "platform/device/Screen.h"
#include "platform/engine/Scene.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>

void UiTest::Queue(PointerEventType type, Vector2 screenPoint, PointerButton button)
{
    PointerEvent e;
    e.type = type;
    e.button = button;
    e.x = screenPoint.x;
    e.y = screenPoint.y;
    PointerQueue::Main().Push(e);
}

Vector2 UiTest::PointInRect(const RectTransform& rect, Vector2 fraction)
{
    const Rect r = rect.rect();
    // The rectangle may start at a negative offset: with x -50 and width 200, fraction 0.25 gives
    // local x 0.
    const Vector2 local{r.x + r.width * fraction.x, r.y + r.height * fraction.y};
    return rect.localToWorldMatrix().MultiplyPoint(local);
}

GameObject* UiTest::CreateCanvas(Scene& scene)
{
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    return canvas;
}

GameObject* UiTest::CreateBox(GameObject* parent, std::string name, Rect rect)
{
    GameObject* box = parent->CreateChild(std::move(name));
    RectTransform& t = box->transform();
    // With both anchors on one point, sizeDelta is the box's full size and anchoredPosition is its
    // bottom-left corner.
    t.anchorMin = t.anchorMax = t.pivot = Vector2{0.0f, 0.0f};
    t.anchoredPosition = rect.position();
    t.sizeDelta = rect.size();
    return box;
}

UiScene::UiScene()
{
    GraphicsDevice::SetCurrent(&device);
    Screen::Set(ScreenInfo{kWindowWidth, kWindowHeight, 96.0f});
    // Drops events and input state left by an earlier test, which the first frame would otherwise
    // pick up.
    PointerQueue::Main().Clear();
    Input::Reset();
    engine.SetRenderStage([this] { FrameRenderer::Render(device); });
}

UiScene::~UiScene()
{
    PointerQueue::Main().Clear();
    if (GraphicsDevice::Current() == &device)
        GraphicsDevice::SetCurrent(nullptr);
}

Vector2 UiScene::CanvasPoint(Vector2 canvasUnits) const
{
    const auto canvases = Canvas::ActiveCanvases();
    // Without an active canvas there is no scale to apply, so the point comes back unchanged.
    if (canvases.empty())
        return canvasUnits;
    Canvas* canvas = canvases.front();
    // Lays the canvas out for the window size first, so the conversion does not depend on a frame
    // having run.
    canvas->UpdateCanvas({static_cast<float>(kWindowWidth), static_cast<float>(kWindowHeight)});
    return canvas->CanvasToScreenPoint(canvasUnits);
}

void UiScene::Tap(Vector2 screenPoint, PointerButton button)
{
    // Both events are queued before the step, so press and release arrive in the same frame.
    UiTest::Queue(PointerEventType::Down, screenPoint, button);
    UiTest::Queue(PointerEventType::Up, screenPoint, button);
    StepFrames(1);
}

void UiScene::Drag(const std::vector<Vector2>& screenPoints)
{
    if (screenPoints.empty())
        return;
    UiTest::Queue(PointerEventType::Down, screenPoints.front());
    StepFrames(1);
    for (std::size_t i = 1; i < screenPoints.size(); ++i)
    {
        const Vector2 a = screenPoints[i - 1], b = screenPoints[i];
        // Rounds up so no move exceeds the spacing: 20 pixels at 8 give 2.5, hence 3 moves. At
        // least one move is sent even when two points coincide.
        const int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / kDragStepPixels)));
        for (int s = 1; s <= steps; ++s)
        {
            UiTest::Queue(PointerEventType::Move, Vector2::Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps)));
            StepFrames(1);
        }
    }
    UiTest::Queue(PointerEventType::Up, screenPoints.back());
    StepFrames(1);
}

void UiScene::DragThrough(const RectTransform& rect, const std::vector<Vector2>& fractions)
{
    std::vector<Vector2> points;
    points.reserve(fractions.size());
    for (Vector2 f : fractions)
        points.push_back(UiTest::PointInRect(rect, f));
    Drag(points);
}

void UiScene::TapCanvas(Vector2 canvasUnits)
{
    Tap(CanvasPoint(canvasUnits));
}

void UiScene::DragCanvas(const std::vector<Vector2>& canvasPoints)
{
    // Every point is converted before the drag starts, so frames run during the drag cannot shift
    // the later ones.
    std::vector<Vector2> points;
    points.reserve(canvasPoints.size());
    for (Vector2 p : canvasPoints)
        points.push_back(CanvasPoint(p));
    Drag(points);
}
