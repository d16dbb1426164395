#pragma once
/// UI test harness: a headless scene with a null graphics device (fixed text
/// metrics), a render stage that runs the frame layers, and pointer helpers
/// that queue synthetic events on PointerQueue::Main():
///
///     TEST_F(UiSceneTest, ButtonClicks)
///     {
///         Load([&](Scene& s) { ... });
///         Tap(CanvasPoint({768, 1024}));            // the middle of the reference canvas
///         DragThrough(field, {{0.1f, 0.5f}, {0.9f, 0.5f}});   // across a rectangle
///     }
///
/// Positions are window pixels unless the name says canvas (reference units).

#include "platform/device/NullGraphicsDevice.h"
#include "platform/device/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "tests/support/HeadlessScene.h"

#include <string>
#include <vector>

class RectTransform;

namespace UiTest
{
/// Queues one raw pointer event (window pixels, y up).
void Queue(PointerEventType type, Vector2 screenPoint, PointerButton button = PointerButton::Primary);
/// The window point at fractions (0..1 from the bottom-left) of a rectangle.
Vector2 PointInRect(const RectTransform& rect, Vector2 fraction);
/// A root object with a Canvas and a CanvasScaler (reference 1536 × 2048, match width),
/// and an EventSystem object beside it.
GameObject* CreateCanvas(Scene& scene);
/// A child whose rectangle is `rect` in its parent's units, measured from
/// the parent's bottom-left corner (anchors and pivot at the bottom-left).
GameObject* CreateBox(GameObject* parent, std::string name, Rect rect);
} // namespace UiTest

/// The harness without the GoogleTest fixture base.
class UiScene : public HeadlessScene
{
public:
    /// Window size of the null device (a quarter of the reference canvas, so one unit is half a pixel).
    static constexpr int kWindowWidth = 768;
    static constexpr int kWindowHeight = 1024;
    /// Spacing of the move events of a drag (window pixels).
    static constexpr float kDragStepPixels = 8.0f;

    UiScene();
    ~UiScene();

    /// Window pixels of a point on the first active canvas (canvas units).
    Vector2 CanvasPoint(Vector2 canvasUnits) const;
    /// Presses and releases at the point, then runs one frame.
    void Tap(Vector2 screenPoint, PointerButton button = PointerButton::Primary);
    /// Presses at the first point, moves along the polyline one event per
    /// frame every kDragStepPixels, releases at the last point, one frame each.
    void Drag(const std::vector<Vector2>& screenPoints);
    /// Drag through a rectangle: the points are fractions (0..1) of it.
    void DragThrough(const RectTransform& rect, const std::vector<Vector2>& fractions);
    /// Tap and Drag with points in reference-canvas units (the first active canvas).
    void TapCanvas(Vector2 canvasUnits);
    void DragCanvas(const std::vector<Vector2>& canvasPoints);

    NullGraphicsDevice device{kWindowWidth, kWindowHeight};
};

class UiSceneTest : public ::testing::Test, public UiScene
{
};
