/*
 * Compares the window's shape with the reference and writes the result into the CanvasScaler
 * beside it, if there is one.
 */
#include "menus/CanvasFit.h"

#include "platform/engine/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/CanvasScaler.h"

float CanvasFit::MatchFor(int windowWidth, int windowHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0)
        return 0.0f;
    // With a 3:4 reference, a 900 by 1200 window gives equal products and 0, while 1200 by 900
    // gives 1.
    const Vector2 reference = CanvasScaler::kReferenceResolution;
    // Compared as products, so the reference aspect itself stays on the width.
    return static_cast<float>(windowWidth) * reference.y > static_cast<float>(windowHeight) * reference.x ? 1.0f : 0.0f;
}

void CanvasFit::Fit()
{
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = MatchFor(Screen::width(), Screen::height());
}
