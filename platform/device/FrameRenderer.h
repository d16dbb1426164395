#pragma once
/// The frame's drawing. The backend calls Render once per frame from the
/// engine's render stage (it clears the frame, then calls every layer); the UI
/// canvases and anything else that draws add a layer instead of installing a
/// render stage of their own. Main thread only.

#include "platform/device/DrawList.h"

#include <functional>

class GraphicsDevice;

class FrameRenderer
{
public:
    /// Draws one layer into the frame.
    using Layer = std::function<void(GraphicsDevice&)>;

    /// Adds a layer; layers draw by ascending `order` (a canvas's sorting
    /// order), equal orders in the order they were added. Returns an id for
    /// RemoveLayer (never 0).
    static int AddLayer(int order, Layer layer);
    /// Removes a layer; an unknown id does nothing. Safe inside a layer.
    static void RemoveLayer(int id);
    /// Number of layers now.
    static int layerCount();

    /// The colour the frame is cleared to before the layers draw.
    static void SetClearColor(Color32 color);
    static Color32 clearColor();

    /// Clears the frame and draws every layer (does not present).
    static void Render(GraphicsDevice& device);
};
