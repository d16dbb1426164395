/*
 * Turns a tree of UI objects into a draw list for each root canvas. Enabling a canvas registers it
 * and adds a frame layer; when that layer runs, the canvas is rescaled and laid out before the
 * tree is walked to collect graphics with their clips. Hit testing uses the same registry and
 * walk, so drawing and picking agree on order and masks.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/device/FrameRenderer.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/device/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"

#include <algorithm>

namespace
{
std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Visits an object before its children, which gives back-to-front order. The clip is passed by
// value, so a mask narrows its own object and subtree but not its siblings. An inherited clip
// spanning x 0 to 100 and a mask spanning 50 to 150 leave 50 to 100.
void Walk(const GameObject& object, std::optional<PixelRect> clip,
    const std::function<void(Graphic&, const std::optional<PixelRect>&)>& visit)
{
    if (!object.activeSelf())
        return;
    for (RectMask2D* mask : object.GetComponents<RectMask2D>())
        if (mask->enabled())
            clip = clip ? clip->Intersect(mask->ClipRect()) : mask->ClipRect();
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->enabled())
            visit(*graphic, clip);
    for (int i = 0; i < object.childCount(); ++i)
        Walk(*object.GetChild(i), clip, visit);
}
/// True when the window-pixel bounds of the rectangle meet the clip.
bool Overlaps(const RectTransform& rect, const PixelRect& clip)
{
    // All four corners are measured because a rotated rectangle has no fixed minimum corner.
    // Merely touching edges do not count as overlap.
    const auto corners = rect.GetWorldCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners)
    {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return x1 > static_cast<float>(clip.x) && x0 < static_cast<float>(clip.x + clip.width) &&
        y1 > static_cast<float>(clip.y) && y0 < static_cast<float>(clip.y + clip.height);
}
} // namespace

Vector2 CurrentWindowSize()
{
    if (GraphicsDevice* device = GraphicsDevice::Current())
    {
        const WindowSize size = device->GetWindowSize();
        return {static_cast<float>(size.width), static_cast<float>(size.height)};
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 Canvas::size() const
{
    return transform().sizeDelta;
}

void Canvas::UpdateCanvas(Vector2 windowSize)
{
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    _scaleFactor = scaler && scaler->enabled() ? scaler->ScaleFactorFor(windowSize) : 1.0f;
    RectTransform& rt = transform();
    // Only a canvas without a parent is fitted to the window. At factor 0.5, a 768 × 1024 window
    // gives a size of 1536 × 2048 units, which the local scale brings back to 768 × 1024 pixels.
    if (!rt.parent())
    {
        rt.anchorMin = rt.anchorMax = rt.pivot = Vector2::half();
        rt.sizeDelta = windowSize / _scaleFactor;
        rt.anchoredPosition = windowSize * 0.5f;
        rt.localScale = Vector3{_scaleFactor, _scaleFactor, 1.0f};
        rt.localRotation = 0.0f;
    }
    // Layout comes last because children are arranged within the size set above.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const std::optional<PixelRect>&)>& visit) const
{
    if (gameObject())
        Walk(*gameObject(), std::nullopt, visit);
}

void Canvas::BuildDrawList(DrawList& list, GraphicsDevice* device) const
{
    GraphicDrawContext context{list, device, std::nullopt};
    ForEachGraphic([&](Graphic& graphic, const std::optional<PixelRect>& clip) {
        // An empty clip hides everything, but the bounds test applies only to graphics that
        // promise to stay inside their rectangle; others may still reach into the clip.
        if (clip && (clip->empty() || (graphic.DrawsWithinRect() && !Overlaps(graphic.transform(), *clip))))
            return; // masked away entirely: not worth a draw call
        context.clip = clip;
        graphic.Draw(context);
    });
}

bool Canvas::isRootCanvas() const
{
    for (const GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (o->GetComponent<Canvas>())
            return false;
    return true;
}

std::vector<Canvas*> Canvas::ActiveCanvases()
{
    std::vector<Canvas*> result;
    for (Canvas* canvas : Registry())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            result.push_back(canvas);
    std::stable_sort(result.begin(), result.end(),
        [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return result;
}

void Canvas::OnEnable()
{
    Registry().push_back(this);
    AddLayer();
}

void Canvas::LateUpdate()
{
    // Layer 0 means that none is held. The order is fixed when a layer is added, so a change needs
    // a new layer.
    if (_layer != 0 && _layerOrder != sortingOrder)
    {
        RemoveLayer();
        AddLayer();
    }
}

void Canvas::AddLayer()
{
    _layerOrder = sortingOrder;
    // The callback captures this canvas, so OnDisable must remove the layer. Root status is tested
    // at each draw because the object can be reparented while enabled.
    _layer = FrameRenderer::AddLayer(sortingOrder, [this](GraphicsDevice& device) {
        if (!isRootCanvas())
            return; // drawn by the canvas above it
        const WindowSize size = device.GetWindowSize();
        UpdateCanvas({static_cast<float>(size.width), static_cast<float>(size.height)});
        _list.Clear();
        BuildDrawList(_list, &device);
        if (!_list.empty())
            device.Draw(_list);
    });
}

void Canvas::RemoveLayer()
{
    FrameRenderer::RemoveLayer(_layer);
    _layer = 0;
}

void Canvas::OnDisable()
{
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    RemoveLayer();
}
