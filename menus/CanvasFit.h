#pragma once
/// CanvasFit: keeps the whole 3:4 reference canvas inside the window whatever its shape. On
/// a window narrower than the reference its CanvasScaler matches the width (the canvas grows
/// taller); on a wider one, a landscape window say, it matches the height (the canvas grows
/// wider), so screens keep their authored height instead of being cut at the bottom.
/// Followed every frame, so a resized window is fitted again. Put it beside the CanvasScaler.

#include "platform/engine/Component.h"

class CanvasFit : public ComponentOf<CanvasFit>
{
public:
    /// 0 (match the width) for windows up to the reference aspect, 1 (the height) beyond it.
    static float MatchFor(int windowWidth, int windowHeight);

protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};
