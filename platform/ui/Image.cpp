/*
 * Builds the mesh that shows a sprite, or the material's texture, on the rectangle. OnPopulateMesh
 * takes the drawn area from DrawingRect and adds one quad for a simple image or a straight fill,
 * or a triangle fan for a radial one. Texture coordinates are always measured against the whole
 * drawn area, so a partial fill crops the picture instead of squeezing it. The settings are plain
 * public fields, so OnRebuilt stores a snapshot of them and HasChangedSinceRebuild compares
 * against it to notice edits.
 */
#include "platform/ui/Image.h"

#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
/// Texture coordinates of a local point of the drawn rectangle `d`.
Vector2 UvAt(const Rect& d, const Rect& uvRect, Vector2 p)
{
    // An area without width or height maps to fraction 0 instead of dividing by zero.
    const float fx = d.width != 0.0f ? (p.x - d.x) / d.width : 0.0f;
    const float fy = d.height != 0.0f ? (p.y - d.y) / d.height : 0.0f;
    // The vertical fraction is flipped because uvRect.y belongs to the top edge: with a full
    // uvRect, a point a quarter of the way up gets v = 0.75.
    return {uvRect.x + fx * uvRect.width, uvRect.y + (1.0f - fy) * uvRect.height};
}

// Draws the piece `part` of the area `d`. With d 200 wide and part covering its left 50, u runs
// over the first quarter of uvRect.
void AddRectQuad(VertexHelper& vh, const Rect& d, const Rect& uvRect, const Rect& part, Color color)
{
    const Vector2 bl{part.xMin(), part.yMin()}, tl{part.xMin(), part.yMax()};
    const Vector2 tr{part.xMax(), part.yMax()}, br{part.xMax(), part.yMin()};
    vh.AddUIVertexQuad({UIVertex{bl, color, UvAt(d, uvRect, bl)}, UIVertex{tl, color, UvAt(d, uvRect, tl)},
        UIVertex{tr, color, UvAt(d, uvRect, tr)}, UIVertex{br, color, UvAt(d, uvRect, br)}});
}

/// Point where the ray from the centre at `degrees` leaves the square [-1, 1]².
Vector2 SquareBoundary(double degrees)
{
    const double rad = degrees * std::numbers::pi / 180.0;
    const double x = std::cos(rad), y = std::sin(rad);
    // The larger component is at least about 0.707, so the division is safe from zero and puts
    // that component on the square's edge: 45 degrees gives (1, 1).
    const double m = std::max(std::fabs(x), std::fabs(y));
    return {static_cast<float>(x / m), static_cast<float>(y / m)};
}

/// A radial fill as a triangle fan from the centre. The boundary points are
/// the sweep's two ends and every square corner in between, so the straight
/// edges of the rectangle are reproduced exactly.
void AddRadialFill(VertexHelper& vh, const Rect& d, const Rect& uvRect, float amount, int origin, bool clockwise,
    Color color)
{
    static constexpr double kOriginDegrees[4] = {-90.0, 0.0, 90.0, 180.0}; // bottom, right, top, left
    const double start = kOriginDegrees[std::clamp(origin, 0, 3)];
    const double sweep = 360.0 * static_cast<double>(amount);
    const double direction = clockwise ? -1.0 : 1.0;

    std::vector<double> steps{0.0};
    // Corners lie at 45 + 90k degrees; find the first one after the start in the sweep direction.
    for (int k = -8; k <= 8; ++k)
    {
        const double corner = 45.0 + 90.0 * k;
        const double along = (corner - start) * direction;
        // Corners that coincide with either end of the sweep are dropped, as the ends are added
        // separately and a duplicate would make an empty triangle.
        if (along > 1e-9 && along < sweep - 1e-9)
            steps.push_back(along);
    }
    steps.push_back(sweep);
    // A clockwise sweep finds its corners in descending order, and the fan needs neighbours in
    // sequence. Half a fill clockwise from the top yields 0, 45, 135, 180: top middle, top-right
    // corner, bottom-right corner, bottom middle, giving three triangles.
    std::sort(steps.begin(), steps.end());

    // Stretches the square onto the drawn area, so an eighth of a sweep from the top ends at a
    // corner whatever the aspect ratio.
    auto toLocal = [&](Vector2 s) { return Vector2{d.x + (s.x + 1.0f) * 0.5f * d.width, d.y + (s.y + 1.0f) * 0.5f * d.height}; };
    const Vector2 centre = d.center();
    const int centreIndex = vh.currentVertCount();
    vh.AddVert(centre, color, UvAt(d, uvRect, centre));
    for (double along : steps)
    {
        const Vector2 p = toLocal(SquareBoundary(start + direction * along));
        vh.AddVert(p, color, UvAt(d, uvRect, p));
    }
    const int count = static_cast<int>(steps.size());
    for (int i = 0; i + 1 < count; ++i)
        vh.AddTriangle(centreIndex, centreIndex + 1 + i, centreIndex + 2 + i);
}
} // namespace

Texture Image::mainTexture() const
{
    return sprite.valid() ? sprite.texture : material.mainTexture;
}

void Image::SetNativeSize()
{
    if (!sprite.valid())
        return;
    const Vector2 size = sprite.pixelSize();
    transform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    transform().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    SetVerticesDirty();
}

Image::Snapshot Image::Current() const
{
    return Snapshot{sprite, type, fillMethod, fillOrigin, fillAmount, fillClockwise, preserveAspect};
}

bool Image::HasChangedSinceRebuild() const
{
    return !(Current() == _built);
}

void Image::OnRebuilt()
{
    _built = Current();
}

Rect Image::DrawingRect() const
{
    Rect r = transform().rect();
    if (!preserveAspect || !sprite.valid())
        return r;
    const Vector2 size = sprite.pixelSize();
    // Guards the ratios below against division by zero.
    if (size.x <= 0.0f || size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const Vector2 pivot = transform().pivot;
    const float spriteRatio = size.x / size.y;
    const float rectRatio = r.width / r.height;
    // Shrink the long side about the pivot, as the rectangle itself scales about it.
    if (spriteRatio > rectRatio)
    {
        // A 200x100 sprite in a 100x100 rectangle has ratio 2 against 1, so the height becomes 50;
        // with a pivot of 0.5, y rises by 25 and the area stays centred.
        const float oldHeight = r.height;
        r.height = r.width / spriteRatio;
        r.y += (oldHeight - r.height) * pivot.y;
    }
    else
    {
        const float oldWidth = r.width;
        r.width = r.height * spriteRatio;
        r.x += (oldWidth - r.width) * pivot.x;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh)
{
    const Rect d = DrawingRect();
    const Rect uvRect = sprite.valid() ? sprite.uvRect : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (type == Type::Simple)
    {
        AddRectQuad(vh, d, uvRect, d, color);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Leaves the mesh empty, so EmitMesh draws nothing; a NaN amount ends here too.
    if (!(amount > 0.0f))
        return;
    switch (fillMethod)
    {
    case FillMethod::Horizontal:
    {
        Rect part = d;
        part.width = d.width * amount;
        // Any origin other than Right fills from the left. A quarter of a 200 wide area from the
        // right covers its last 50.
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
            part.x = d.xMax() - part.width;
        AddRectQuad(vh, d, uvRect, part, color);
        break;
    }
    case FillMethod::Vertical:
    {
        Rect part = d;
        part.height = d.height * amount;
        if (fillOrigin == static_cast<int>(OriginVertical::Top))
            part.y = d.yMax() - part.height;
        AddRectQuad(vh, d, uvRect, part, color);
        break;
    }
    case FillMethod::Radial360:
        AddRadialFill(vh, d, uvRect, amount, fillOrigin, fillClockwise, color);
        break;
    }
}
