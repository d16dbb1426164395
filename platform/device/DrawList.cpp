/*
 * Packs triangles into three linked arrays: batches hold ranges of indices, and indices point into
 * the shared vertices. AddQuad builds four corners and hands them to AddTriangles, which shifts
 * the indices to their place in the shared array and then extends the last batch or starts a new
 * one. Intersect stands apart and works out the overlap of two rectangles.
 */
#include "platform/device/DrawList.h"

#include <algorithm>
#include <cassert>

PixelRect PixelRect::Intersect(const PixelRect& other) const
{
    const int left = std::max(x, other.x);
    const int bottom = std::max(y, other.y);
    // Right and top are exclusive edges, so rectangles that only touch count as empty. {0, 0, 100,
    // 50} and {80, 10, 50, 50} give {80, 10, 20, 40}.
    const int right = std::min(x + width, other.x + other.width);
    const int top = std::min(y + height, other.y + other.height);
    if (right <= left || top <= bottom)
        return PixelRect{left, bottom, 0, 0};
    return PixelRect{left, bottom, right - left, top - bottom};
}

void DrawList::AddTriangles(const Texture& texture, std::span<const DrawVertex> newVertices,
    std::span<const int> newIndices, const std::optional<PixelRect>& clip)
{
    assert(newIndices.size() % 3 == 0 && "AddTriangles takes three indices per triangle");
    if (newIndices.empty())
        return;
    // Must be read before the insert, as it is the offset of the new vertices: after one quad,
    // indices 0 1 2 become 4 5 6.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
    const int first = static_cast<int>(indices.size());
    const int vertexCount = static_cast<int>(newVertices.size());
    for (int index : newIndices)
    {
        assert(index >= 0 && index < vertexCount && "AddTriangles index outside its vertices");
        // An out-of-range index in a release build is redirected to the first
        // vertex: it draws a degenerate triangle instead of reading past the end.
        indices.push_back(base + ((index >= 0 && index < vertexCount) ? index : 0));
    }
    const int count = static_cast<int>(newIndices.size());
    if (!batches.empty())
    {
        DrawBatch& last = batches.back();
        // Only the last batch may grow; joining an earlier one would change the drawing order.
        if (last.texture == texture && last.clip == clip && last.firstIndex + last.indexCount == first)
        {
            last.indexCount += count;
            return;
        }
    }
    batches.push_back(DrawBatch{texture, clip, first, count});
}

void DrawList::AddQuad(const Texture& texture, float x0, float y0, float x1, float y1, Color32 color,
    float u0, float v0, float u1, float v1, const std::optional<PixelRect>& clip)
{
    // y0 is the bottom edge (y up) and shows the texture's v1 row.
    const DrawVertex quad[4] = {
        {x0, y0, color, u0, v1},
        {x1, y0, color, u1, v1},
        {x1, y1, color, u1, v0},
        {x0, y1, color, u0, v0},
    };
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, quad, kQuadIndices, clip);
}

void DrawList::Clear()
{
    vertices.clear();
    indices.clear();
    batches.clear();
}
