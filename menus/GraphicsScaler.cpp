/*
 * Corrects an element's scale or size once for the screen's aspect: Awake stores the original
 * values, and Start replaces them with those values times the factor.
 */
#include "menus/GraphicsScaler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/device/Screen.h"

float GraphicsScaler::FactorFor(int screenWidth, int screenHeight) const
{
    if (screenWidth <= 0 || screenHeight <= 0 || referenceWidth <= 0.0f || referenceHeight <= 0.0f)
        return 1.0f;
    // On a 1080 x 1920 screen this is 0.75 / 0.5625 = 1.333; on 1536 x 2048 it is 1.
    return (referenceWidth / referenceHeight) / (static_cast<float>(screenWidth) / static_cast<float>(screenHeight));
}

void GraphicsScaler::Awake()
{
    _defaultScale = transform().localScale;
    _defaultRectSize = transform().sizeDelta;
}

void GraphicsScaler::Start()
{
    const float f = FactorFor(Screen::width(), Screen::height());
    RectTransform& t = transform();
    if (updateScale)
    {
        t.localScale = _defaultScale * f;
        return;
    }
    t.sizeDelta = Vector2{updateRectWidth ? _defaultRectSize.x * f : _defaultRectSize.x,
        updateRectHeigh ? _defaultRectSize.y * f : _defaultRectSize.y};
}
