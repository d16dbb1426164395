#pragma once
/// Canvas: the root of a screen of UI. Put it on a root object (with a
/// CanvasScaler beside it); every graphic below it is drawn each frame in
/// sibling order (later siblings on top), in the frame layer of
/// `sortingOrder`. The canvas object's rectangle covers the window: its size
/// is the window divided by the scale factor (canvas units) and its local
/// scale is the factor, so world space below a canvas is window pixels (y
/// up, origin bottom-left) and children are laid out in canvas units.
/// A Canvas below another one is drawn as part of the outer canvas (its
/// sortingOrder and scaler are not used).

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/device/DrawList.h"

#include <functional>
#include <optional>
#include <vector>

class Graphic;
class GraphicsDevice;

/// The size of the window in pixels: the current graphics device's, else the Screen's.
Vector2 CurrentWindowSize();

class Canvas : public ComponentOf<Canvas>
{
public:
    /// Canvases draw in ascending order, and the higher one takes the pointer first.
    int sortingOrder = 0;

    Canvas() = default;
    Canvas(const Canvas& other) : ComponentOf<Canvas>(other), sortingOrder(other.sortingOrder) {}
    Canvas& operator=(const Canvas&) = delete;

    /// Window pixels per canvas unit, as of the last UpdateCanvas.
    float scaleFactor() const { return _scaleFactor; }
    /// The canvas size in canvas units, as of the last UpdateCanvas.
    Vector2 size() const;

    /// Places the canvas rectangle over a window of `windowSize` pixels using
    /// the CanvasScaler (factor 1 without one), then lays out the subtree.
    /// Runs before every draw and before every pointer raycast.
    void UpdateCanvas(Vector2 windowSize);

    /// Calls `visit` for every enabled graphic of an active object below the
    /// canvas, in draw order, with the window-pixel clip of its masks.
    void ForEachGraphic(const std::function<void(Graphic&, const std::optional<PixelRect>&)>& visit) const;
    /// Fills `list` with the frame's triangles (after UpdateCanvas).
    void BuildDrawList(DrawList& list, GraphicsDevice* device) const;

    /// Canvas units (origin bottom-left of the window) to window pixels, and back.
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const { return canvasPoint * _scaleFactor; }
    Vector2 ScreenToCanvasPoint(Vector2 screenPoint) const { return screenPoint / _scaleFactor; }

    /// True when no ancestor carries a Canvas (only root canvases draw and take the pointer).
    bool isRootCanvas() const;

    /// The enabled root canvases of active objects, by ascending sortingOrder
    /// (equal orders in the order they were enabled).
    static std::vector<Canvas*> ActiveCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Moves the frame layer when sortingOrder changed.
    void LateUpdate() override;

private:
    void AddLayer();
    void RemoveLayer();

    float _scaleFactor = 1.0f;
    int _layer = 0;
    int _layerOrder = 0;
    DrawList _list;
};
