#pragma once
/// CanvasScaler: how many window pixels one canvas unit covers. Screens are
/// authored for a reference resolution (1536 × 2048 portrait); with
/// ScaleWithScreenSize the factor follows the window, matching its width
/// (matchWidthOrHeight = 0), its height (1) or a blend in between. Put it on
/// the object of a Canvas.

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

class CanvasScaler : public ComponentOf<CanvasScaler>
{
public:
    enum class ScaleMode
    {
        /// One canvas unit is `scaleFactor` pixels whatever the window.
        ConstantPixelSize,
        /// The reference resolution is fitted to the window.
        ScaleWithScreenSize
    };

    /// The resolution the game's screens are authored for (canvas units).
    static constexpr Vector2 kReferenceResolution{1536.0f, 2048.0f};

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution = kReferenceResolution;
    /// 0 matches the width, 1 the height; in between blends the two on a
    /// logarithmic scale (so a window twice as wide and half as high keeps 1).
    float matchWidthOrHeight = 0.0f;
    /// The factor of ConstantPixelSize.
    float scaleFactor = 1.0f;

    /// Pixels per canvas unit for a window of `windowSize` pixels. Degenerate
    /// sizes (zero or negative) give 1 rather than an infinite or zero scale.
    float ScaleFactorFor(Vector2 windowSize) const;
};
