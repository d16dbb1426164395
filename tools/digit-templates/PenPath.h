#pragma once
/// A pen that draws the strokes of one template as dense polylines: straight lines,
/// elliptic arcs and cubic Bezier curves, in a frame with y growing upward.

#include <vector>

#include "recognition/core/Vec2.h"

namespace DigitTemplates
{

using Scrivio::InkMatch::Vec2;
using Polyline = std::vector<Vec2>;

class PenPath
{
public:
    /// Spacing of the points written along curves and lines, in frame units. Much finer than
    /// any sample distance, so resampling sees the curve and not its chords.
    static constexpr float kStep = 0.005f;

    /// Lifts the pen and puts it down at p: the next commands draw a new stroke.
    PenPath& Start(Vec2 p);
    /// A straight line from the current point to p.
    PenPath& LineTo(Vec2 p);
    /// An arc of the ellipse (centre, radii) from angle fromDeg to toDeg, in degrees,
    /// counter-clockwise when toDeg > fromDeg. If the arc does not begin at the current
    /// point, a line joins them first.
    PenPath& ArcTo(Vec2 centre, Vec2 radii, float fromDeg, float toDeg);
    /// A cubic Bezier curve from the current point through the controls c1, c2 to end.
    PenPath& CurveTo(Vec2 c1, Vec2 c2, Vec2 end);

    /// The current point (the origin before the first Start).
    Vec2 Current() const;
    /// The strokes drawn so far, in drawing order.
    const std::vector<Polyline>& Strokes() const { return _strokes; }

    /// Point at angle deg (degrees) of the ellipse (centre, radii).
    static Vec2 OnEllipse(Vec2 centre, Vec2 radii, float deg);

private:
    /// Appends p unless it repeats the stroke's last point.
    void Append(Vec2 p);

    std::vector<Polyline> _strokes;
};

} // namespace DigitTemplates
