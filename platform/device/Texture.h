#pragma once
/// A texture handle: an id that the graphics device owns and the pixel size
/// of the texture. Copying a handle does not copy the texture.

#include <cstdint>

struct Texture
{
    /// Device-chosen id; 0 means "no texture" (draw untextured, colour only).
    std::uint32_t id = 0;
    /// Size of the texture in pixels.
    int width = 0;
    int height = 0;

    /// True when the handle names a texture.
    bool valid() const { return id != 0; }
    friend bool operator==(const Texture&, const Texture&) = default;
};
