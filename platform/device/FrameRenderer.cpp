/*
 * Keeps one process-wide list of drawing callbacks, sorted by order, and runs it over a cleared
 * frame. Render raises a flag while it walks the list; during the walk AddLayer parks new layers
 * in a second list and RemoveLayer only zeroes ids, so a layer may call both while it draws.
 * Render applies both kinds of change once the walk is over.
 */
#include "platform/device/FrameRenderer.h"

#include "platform/device/GraphicsDevice.h"

#include <algorithm>
#include <vector>

namespace
{
struct LayerEntry
{
    int id;
    int order;
    FrameRenderer::Layer draw;
};

struct Layers
{
    std::vector<LayerEntry> entries; // sorted by order, stable
    std::vector<LayerEntry> pending; // added while rendering
    bool rendering = false;
    int nextId = 1;
    Color32 clear{255, 255, 255, 255};
};

// Built on the first call, so layers can be added even from static initialisers in other files.
Layers& State()
{
    static Layers layers;
    return layers;
}

void Insert(std::vector<LayerEntry>& entries, LayerEntry entry)
{
    // upper_bound lands after equal orders: adding 5 to 0, 5, 10 puts it at index 2, behind the
    // older 5.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.order,
        [](int value, const LayerEntry& e) { return value < e.order; });
    entries.insert(at, std::move(entry));
}
} // namespace

int FrameRenderer::AddLayer(int order, Layer layer)
{
    Layers& s = State();
    const int id = s.nextId++;
    if (s.rendering)
        s.pending.push_back(LayerEntry{id, order, std::move(layer)}); // draws from the next frame
    else
        Insert(s.entries, LayerEntry{id, order, std::move(layer)});
    return id;
}

void FrameRenderer::RemoveLayer(int id)
{
    Layers& s = State();
    if (!s.rendering)
    {
        std::erase_if(s.entries, [id](const LayerEntry& e) { return e.id == id; });
        std::erase_if(s.pending, [id](const LayerEntry& e) { return e.id == id; });
        return;
    }
    // While rendering, only mark: the loop's indices must not move.
    for (LayerEntry& e : s.entries)
        if (e.id == id)
            e.id = 0;
    std::erase_if(s.pending, [id](const LayerEntry& e) { return e.id == id; });
}

int FrameRenderer::layerCount()
{
    const Layers& s = State();
    int count = static_cast<int>(s.pending.size());
    for (const LayerEntry& e : s.entries)
        count += e.id != 0 ? 1 : 0;
    return count;
}

void FrameRenderer::SetClearColor(Color32 color)
{
    State().clear = color;
}

Color32 FrameRenderer::clearColor()
{
    return State().clear;
}

void FrameRenderer::Render(GraphicsDevice& device)
{
    Layers& s = State();
    device.Clear(s.clear);
    s.rendering = true;
    for (std::size_t i = 0; i < s.entries.size(); ++i)
    {
        // A layer removed earlier in this walk is skipped in the same frame, though its entry
        // remains.
        if (s.entries[i].id == 0)
            continue;
        Layer draw = s.entries[i].draw; // a copy: the layer may remove itself
        draw(device);
    }
    s.rendering = false;
    std::erase_if(s.entries, [](const LayerEntry& e) { return e.id == 0; });
    // Pending layers are in the order they were added, so equal orders keep it here too.
    for (LayerEntry& e : s.pending)
        Insert(s.entries, std::move(e));
    s.pending.clear();
}
