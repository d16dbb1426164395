#pragma once
/// ShapeTextures: makes the soft shapes of the exam screen (rounded rectangles, circles,
/// vertical gradients) as textures when it is created and releases them with its object.
/// The builder asks for a shape per image; without a graphics device the images stay plain.

#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/Image.h"

class ShapeTextures : public ComponentOf<ShapeTextures>
{
public:
    /// Texture pixels per reference unit for pictures shown at the window's size (the canvas
    /// matches the window's width): drawn at the size they are shown, a picture is copied
    /// without scaling, which the software renderer does several times faster.
    static float PixelsPerUnit();

    /// `image` shows a white rounded rectangle of its size with corners of `radius` units
    /// (a radius of half the shorter side makes a pill or a circle); tint it with its colour.
    void RoundedRect(Image* image, float radius);
    /// `image` shows a vertical gradient from `bottom` to `top` (the image colour stays white).
    void VerticalGradient(Image* image, Color bottom, Color top);

    ShapeTextures() = default;
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Request
    {
        Ref<Image> image;
        float radius = 0.0f;
        bool gradient = false;
        Color bottom;
        Color top;
    };
    std::vector<Request> _requests;
    std::vector<Texture> _textures;
    GraphicsDevice* _device = nullptr;
};
