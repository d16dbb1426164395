#pragma once
/// A draw list: batches of coloured, optionally textured triangles in window
/// pixels (y up, origin at the bottom-left corner of the window), each batch
/// with an optional clip rectangle. The UI layer fills one per frame and the
/// graphics device draws it in order.

#include "platform/device/Texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// A colour of four 8-bit channels, not premultiplied.
struct Color32
{
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

/// A rectangle of whole window pixels, y up: (x, y) is its bottom-left corner.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// The overlap of two rectangles (empty when they do not meet).
    PixelRect Intersect(const PixelRect& other) const;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// One vertex: position in window pixels (y up), colour, texture coordinates.
/// u and v must lie in 0..1 (there is no texture repeat); the device clamps
/// anything outside.
struct DrawVertex
{
    float x = 0.0f;
    float y = 0.0f;
    Color32 color;
    float u = 0.0f;
    float v = 0.0f;
};

/// A run of triangles that share one texture and one clip rectangle.
struct DrawBatch
{
    Texture texture;
    /// Clip rectangle in window pixels (y up); none draws unclipped.
    std::optional<PixelRect> clip;
    /// Range of `DrawList::indices` this batch draws (a multiple of 3).
    int firstIndex = 0;
    int indexCount = 0;
};

class DrawList
{
public:
    /// Appends triangles: `indices` refer to `vertices` (0-based, three per
    /// triangle). Consecutive additions with the same texture and clip are
    /// merged into one batch.
    void AddTriangles(const Texture& texture, std::span<const DrawVertex> vertices,
        std::span<const int> indices, const std::optional<PixelRect>& clip = std::nullopt);

    /// Appends an axis-aligned quad covering [x0, x1] × [y0, y1] (window
    /// pixels, y up) showing the texture's sub-rectangle [u0, u1] × [v0, v1]
    /// (v = 0 is the top row of the texture, as in the picture files).
    void AddQuad(const Texture& texture, float x0, float y0, float x1, float y1, Color32 color,
        float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f,
        const std::optional<PixelRect>& clip = std::nullopt);

    /// Forgets every batch (keeps the memory for the next frame).
    void Clear();

    bool empty() const { return batches.empty(); }

    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
};
