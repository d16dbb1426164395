#pragma once
/// GraphicsScaler: keeps an element's proportions on screens narrower or wider than the
/// reference 3:4. On its first frame it multiplies the element's scale (or the width and
/// height of its rectangle) once by f = reference aspect / screen aspect; later changes of
/// the window are not followed.

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

class GraphicsScaler : public ComponentOf<GraphicsScaler>
{
public:
    float referenceWidth = 1536.0f;
    float referenceHeight = 2048.0f;
    /// Scale the element by f.
    bool updateScale = true;
    /// With updateScale off: multiply the rectangle's width, its height (or both) by f.
    bool updateRectWidth = false;
    bool updateRectHeigh = false;

    /// (referenceWidth / referenceHeight) / (width / height); 1 for a degenerate screen size.
    float FactorFor(int screenWidth, int screenHeight) const;

protected:
    void Awake() override;
    void Start() override;

private:
    Vector3 _defaultScale{1.0f, 1.0f, 1.0f};
    Vector2 _defaultRectSize{0.0f, 0.0f};
};
