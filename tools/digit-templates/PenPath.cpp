/*
 * Builds pen strokes as dense polylines out of lines, elliptical arcs and cubic curves. Start
 * opens a stroke and must come before any drawing call; each later call continues from the last
 * point, so calls can be chained. Every segment is cut into enough steps to keep neighbouring
 * points about kStep apart at most.
 */
#include "tools/digit-templates/PenPath.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace DigitTemplates
{

PenPath& PenPath::Start(Vec2 p)
{
    _strokes.push_back({p});
    return *this;
}

PenPath& PenPath::LineTo(Vec2 p)
{
    assert(!_strokes.empty() && "PenPath: call Start before drawing");
    const Vec2 from = Current();
    const int steps = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(from, p) / kStep)));
    // Starts at 1 because from is already in the stroke. A distance of 2.5 kStep gives three equal
    // steps.
    for (int k = 1; k <= steps; ++k)
        Append(Vec2::Lerp(from, p, static_cast<float>(k) / static_cast<float>(steps)));
    return *this;
}

PenPath& PenPath::ArcTo(Vec2 centre, Vec2 radii, float fromDeg, float toDeg)
{
    // Joins the pen to the arc's start with a straight line. Angles are not wrapped, so 0 to 360
    // draws a full ellipse and a smaller toDeg runs backwards.
    LineTo(OnEllipse(centre, radii, fromDeg));
    // The arc length is at most the sweep times the larger radius.
    const float sweep = std::abs(toDeg - fromDeg) * std::numbers::pi_v<float> / 180.0f;
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep * std::max(radii.x, radii.y) / kStep)));
    for (int k = 1; k <= steps; ++k)
        Append(OnEllipse(centre, radii, fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / static_cast<float>(steps)));
    return *this;
}

PenPath& PenPath::CurveTo(Vec2 c1, Vec2 c2, Vec2 end)
{
    assert(!_strokes.empty() && "PenPath: call Start before drawing");
    const Vec2 from = Current();
    // The curve's speed |B'(t)| is a convex combination of 3 x the control legs, so this many
    // equal parameter steps keep every gap within kStep.
    const float leg = std::max({Vec2::Distance(from, c1), Vec2::Distance(c1, c2), Vec2::Distance(c2, end)});
    const int steps = std::max(1, static_cast<int>(std::ceil(3.0f * leg / kStep)));
    for (int k = 1; k <= steps; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float u = 1.0f - t;
        Append(from * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + end * (t * t * t));
    }
    return *this;
}

Vec2 PenPath::Current() const
{
    return _strokes.empty() || _strokes.back().empty() ? Vec2{} : _strokes.back().back();
}

Vec2 PenPath::OnEllipse(Vec2 centre, Vec2 radii, float deg)
{
    const float rad = deg * std::numbers::pi_v<float> / 180.0f;
    return {centre.x + radii.x * std::cos(rad), centre.y + radii.y * std::sin(rad)};
}

void PenPath::Append(Vec2 p)
{
    Polyline& stroke = _strokes.back();
    // Skips a point equal to the last one, as when a line ends where it began.
    if (stroke.empty() || stroke.back() != p)
        stroke.push_back(p);
}

} // namespace DigitTemplates
