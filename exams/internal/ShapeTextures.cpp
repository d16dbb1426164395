/*
 * Draws shapes into pixel buffers and hands them to images as sprites. The two request methods
 * only queue work; Awake turns the queue into textures in one pass, so requests have to be made
 * before it runs. Each texture created is remembered with its device, and OnDestroy gives them
 * back.
 */
#include "exams/internal/ShapeTextures.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace
{
// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 becomes 127.5, then 128. The
// clamp comes first because converting an out-of-range float to a byte is undefined.
std::uint8_t Byte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// White pixels covering a rounded rectangle, with a one-pixel soft edge.
std::vector<std::uint8_t> RoundedPixels(int width, int height, float radius)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    // Corners cannot exceed half the shorter side: for 100 by 40 pixels a radius of 50 becomes 20,
    // which gives a pill.
    radius = std::min({radius, width * 0.5f, height * 0.5f});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Distance outside the rounded rectangle (signed distance of a rounded box).
            const float qx = std::abs(px - width * 0.5f) - (width * 0.5f - radius);
            const float qy = std::abs(py - height * 0.5f) - (height * 0.5f - radius);
            // Negative inside, zero on the outline, positive outside. For 100 by 40 pixels and
            // radius 10, pixel (0, 0) has qx = qy = 9.5, so it lies about 13.4 - 10 = 3.4 outside
            // and is transparent. Pixel (0, 20) has qx = 9.5 and qy = -9.5, giving -0.5, so it is
            // opaque.
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // A pixel centre exactly on the outline gets half coverage; alpha runs from full to
            // none between half a pixel inside and half a pixel outside.
            p[3] = Byte(0.5f - outside);
        }
    return rgba;
}

std::vector<std::uint8_t> GradientPixels(int height, Color bottom, Color top)
{
    // The colour changes only from row to row, so two columns are enough for any image width.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(height * 2 * 4));
    for (int y = 0; y < height; ++y)
    {
        // Texture rows run from the top down.
        const float t = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const Color c = Color::Lerp(bottom, top, t);
        for (int x = 0; x < 2; ++x)
        {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * 2 + x) * 4)];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    }
    return rgba;
}
} // namespace

float ShapeTextures::PixelsPerUnit()
{
    // Bounds keep a degenerate window from making huge or empty textures.
    constexpr float kMin = 0.1f;
    constexpr float kMax = 2.0f;
    const float width = CurrentWindowSize().x;
    return std::clamp(width / CanvasScaler::kReferenceResolution.x, kMin, kMax);
}

void ShapeTextures::RoundedRect(Image* image, float radius)
{
    _requests.push_back(Request{image, radius, false, {}, {}});
}

void ShapeTextures::VerticalGradient(Image* image, Color bottom, Color top)
{
    _requests.push_back(Request{image, 0.0f, true, bottom, top});
}

void ShapeTextures::Awake()
{
    // Kept so that OnDestroy can tell whether the textures' device is still the current one.
    _device = GraphicsDevice::Current();
    if (!_device)
        return;
    constexpr int kGradientRows = 128;
    const float pixelsPerUnit = PixelsPerUnit();
    for (const Request& request : _requests)
    {
        Image* image = request.image.get();
        if (!image)
            continue;
        Texture texture;
        if (request.gradient)
            texture = _device->CreateTexture(2, kGradientRows, GradientPixels(kGradientRows, request.bottom, request.top));
        else
        {
            // The size is read once, here, so the image's rectangle must already have its final
            // size. At 0.5 pixels per unit, 300 by 100 units make a 150 by 50 texture; the minimum
            // of 4 covers empty rectangles.
            const Vector2 size = image->transform().rect().size();
            const int width = std::max(4, static_cast<int>(std::lround(size.x * pixelsPerUnit)));
            const int height = std::max(4, static_cast<int>(std::lround(size.y * pixelsPerUnit)));
            texture = _device->CreateTexture(width, height, RoundedPixels(width, height, request.radius * pixelsPerUnit));
        }
        if (!texture.valid())
            continue;
        _textures.push_back(texture);
        image->sprite = Sprite::FromTexture(texture, request.gradient ? "gradient" : "rounded");
        image->SetVerticesDirty();
    }
}

void ShapeTextures::OnDestroy()
{
    // If the device has been replaced, the stored pointer is only compared, not used, and the list
    // is simply dropped.
    if (_device && _device == GraphicsDevice::Current())
        for (const Texture& texture : _textures)
            _device->ReleaseTexture(texture);
    _textures.clear();
}
