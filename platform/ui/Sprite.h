#pragma once
/// Sprite: a texture, or a sub-rectangle of one, shown by an Image.

#include "platform/engine/Rect.h"
#include "platform/device/Texture.h"

#include <string>

struct Sprite
{
    std::string name;
    Texture texture;
    /// The part of the texture shown, in texture fractions: (x, y) is the
    /// top-left corner with v growing downward like the texture rows;
    /// the whole texture by default.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    /// The whole texture.
    static Sprite FromTexture(Texture texture, std::string spriteName = {})
    {
        return Sprite{std::move(spriteName), texture, Rect{0.0f, 0.0f, 1.0f, 1.0f}};
    }
    /// A sub-rectangle given in texture pixels (x right, y down from the top row).
    static Sprite FromPixels(Texture texture, Rect pixels, std::string spriteName = {})
    {
        const float w = texture.width > 0 ? static_cast<float>(texture.width) : 1.0f;
        const float h = texture.height > 0 ? static_cast<float>(texture.height) : 1.0f;
        return Sprite{std::move(spriteName), texture,
            Rect{pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h}};
    }

    bool valid() const { return texture.valid(); }
    /// Size of the shown part in texture pixels (0 when the texture has no size).
    Vector2 pixelSize() const
    {
        return {uvRect.width * static_cast<float>(texture.width), uvRect.height * static_cast<float>(texture.height)};
    }

    friend bool operator==(const Sprite&, const Sprite&) = default;
};
