#pragma once
/// FitInside: keeps an element authored at `designSize` reference units wholly inside its
/// parent: every frame its scale becomes min(1, parent width / design width, parent height /
/// design height), so a card made for the 3:4 reference shrinks on a short landscape
/// window or beside a tab bar and never grows past its authored size.

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

class FitInside : public ComponentOf<FitInside>
{
public:
    /// The element's authored size (reference units) including any margin it needs.
    Vector2 designSize{1536.0f, 2048.0f};

    /// The scale that fits `designSize` in `available` (at most 1; 1 for a degenerate design).
    static float ScaleFor(Vector2 designSize, Vector2 available);
    /// Applies the scale for the parent's current size.
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
};
