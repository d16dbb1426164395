#pragma once
/// Image: a sprite (or a plain colour when it has none) on the rectangle of
/// its transform, tinted by `color`. A Filled image shows only part of
/// itself: `fillAmount` of it, cut horizontally, vertically or as a radial
/// sweep of 360 degrees (progress rings, timer circles).

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/Sprite.h"

class Image : public ComponentOf<Image, Graphic>, public ILayoutElement
{
public:
    enum class Type
    {
        Simple,
        Filled
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial360
    };
    /// Origins of a horizontal fill.
    enum class OriginHorizontal
    {
        Left = 0,
        Right = 1
    };
    /// Origins of a vertical fill.
    enum class OriginVertical
    {
        Bottom = 0,
        Top = 1
    };
    /// Where a radial fill starts.
    enum class Origin360
    {
        Bottom = 0,
        Right = 1,
        Top = 2,
        Left = 3
    };

    /// The picture; none (an invalid texture) draws the material's texture or a plain colour.
    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// The fill's origin, one of the Origin* values for the method.
    int fillOrigin = 0;
    /// Share shown by a Filled image, clamped to [0, 1] when drawing.
    float fillAmount = 1.0f;
    /// Direction of a radial fill.
    bool fillClockwise = true;
    /// Shrinks the drawn area to the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;

    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = delete;

    Texture mainTexture() const override;
    /// Every fill and the preserved aspect stay inside the rectangle.
    bool DrawsWithinRect() const override { return true; }

    /// Preferred size: the sprite's pixel size (0 without a sprite).
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override { return sprite.valid() ? sprite.pixelSize().x : 0.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override { return sprite.valid() ? sprite.pixelSize().y : 0.0f; }

    /// Sets the rectangle to the sprite's pixel size.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool HasChangedSinceRebuild() const override;
    void OnRebuilt() override;

private:
    struct Snapshot
    {
        Sprite sprite;
        Type type = Type::Simple;
        FillMethod fillMethod = FillMethod::Radial360;
        int fillOrigin = 0;
        float fillAmount = 1.0f;
        bool fillClockwise = true;
        bool preserveAspect = false;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot Current() const;
    /// The drawn area: rect() adjusted for preserveAspect.
    Rect DrawingRect() const;

    Snapshot _built;
};
