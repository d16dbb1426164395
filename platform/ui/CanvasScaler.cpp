#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

float CanvasScaler::ScaleFactorFor(Vector2 windowSize) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (!(windowSize.x > 0.0f) || !(windowSize.y > 0.0f) || !(referenceResolution.x > 0.0f) ||
        !(referenceResolution.y > 0.0f))
        return 1.0f;
    // Blending the logarithms keeps the result symmetric: with match 0.5 a
    // window of twice the width and half the height scales by 1.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(windowSize.x / referenceResolution.x);
    const float logHeight = std::log2(windowSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}
