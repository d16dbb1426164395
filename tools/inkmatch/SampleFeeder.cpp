/*
 * Scales recorded pen samples into a square virtual field and replays them as drag events.
 * SamplePlacement derives one centre and scale from the bounding box of all strokes, so the
 * strokes keep their relative positions. The size checks use the same placement to measure stroke
 * length in glyph units, independent of the tablet's resolution. FeedSample does no size check of
 * its own, so callers that need the limits run the checks first.
 */
#include "tools/inkmatch/SampleFeeder.h"

#include <algorithm>
#include <cmath>

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

// For a box of 800 by 400 tablet units and a glyph size of 0.5, the glyph square is 400 * 0.5 =
// 200 pixels and the scale 200 / 800 = 0.25.
SamplePlacement SamplePlacement::For(const UnipenSample& sample, float normalizedGlyphSize)
{
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& stroke : sample.strokes)
        for (TabletPoint p : stroke)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    SamplePlacement placement;
    // Without points the minimum is still +infinity and the maximum -infinity, so the test fails
    // and the default placement with scale 1 is returned.
    if (!(minX <= maxX))
        return placement; // no points at all
    placement.centre = {0.5f * (minX + maxX), 0.5f * (minY + maxY)};
    float extent = std::max(maxX - minX, maxY - minY);
    float glyphSquarePixels = kVirtualFieldPixels * normalizedGlyphSize;
    // All points coincide when the extent is 0. Scale 1 avoids the division, and the subtraction
    // in ToField puts them at the centre anyway.
    placement.pixelsPerUnit = extent > 0.0f ? glyphSquarePixels / extent : 1.0f;
    return placement;
}

Vec2 SamplePlacement::ToField(TabletPoint p) const
{
    return (Vec2(p.x, p.y) - centre) * pixelsPerUnit;
}

float FieldLength(const UnipenSample& sample)
{
    // The placement maps the larger side of the bounding box onto one glyph unit.
    const SamplePlacement placement = SamplePlacement::For(sample, 1.0f);
    const double unitsPerTabletUnit = static_cast<double>(placement.pixelsPerUnit) / kVirtualFieldPixels;
    double length = 0.0;
    for (const auto& stroke : sample.strokes)
        for (size_t i = 1; i < stroke.size(); ++i)
            length += std::hypot(static_cast<double>(stroke[i].x) - stroke[i - 1].x,
                                 static_cast<double>(stroke[i].y) - stroke[i - 1].y);
    return static_cast<float>(length * unitsPerTabletUnit);
}

// The point count is tested before the length, so a sample that breaks both limits is reported for
// its points. The limits themselves are allowed: 100000 points pass, 100001 do not.
std::optional<std::string> CheckSampleSize(const UnipenSample& sample, const std::string& fileName)
{
    size_t points = 0;
    for (const auto& stroke : sample.strokes)
        points += stroke.size();
    const std::string where = fileName + ": line " + std::to_string(sample.line) + ": sample \"" + sample.label + "\" ";
    if (points > static_cast<size_t>(kMaxDrawingPoints))
        return where + "has " + std::to_string(points) + " points (at most " + std::to_string(kMaxDrawingPoints) + ")";
    const float length = FieldLength(sample);
    if (!(length <= kMaxDrawingLength))
        return where + "is too long to draw: " + std::to_string(static_cast<long long>(length)) +
               " glyph units of stroke (at most " + std::to_string(static_cast<int>(kMaxDrawingLength)) + ")";
    return std::nullopt;
}

std::optional<std::string> CheckSampleSizes(const std::vector<UnipenSample>& samples, const std::string& fileName)
{
    for (const UnipenSample& s : samples)
        if (auto error = CheckSampleSize(s, fileName))
            return error;
    return std::nullopt;
}

void FeedSample(GlyphDrawCore& field, const UnipenSample& sample)
{
    const SamplePlacement placement = SamplePlacement::For(sample, field.normalizedGlyphSize);
    const float half = 0.5f * kVirtualFieldPixels;
    // Reports through inside whether the point lies within the field, edges included. Calls below
    // store the result first, because C++ does not fix the order in which arguments are evaluated
    // and inside could be read before it is set.
    auto event = [&](TabletPoint p, bool& inside) {
        Vec2 local = placement.ToField(p);
        inside = std::fabs(local.x) <= half && std::fabs(local.y) <= half;
        return GlyphDrawCore::MapToFrame(local, kVirtualFieldPixels, kVirtualFieldPixels, field.normalizedGlyphSize);
    };
    for (const auto& stroke : sample.strokes)
    {
        // front() and back() need at least one point.
        if (stroke.empty())
            continue;
        bool inside = false;
        Vec2 point = event(stroke.front(), inside);
        field.BeginDrag(point, inside);
        for (size_t i = 1; i < stroke.size(); ++i)
        {
            point = event(stroke[i], inside);
            field.Drag(point, inside);
        }
        // The last point is sent twice, as a drag and as the end: points p0, p1, p2 give begin p0,
        // drag p1, drag p2, end p2. A one-point stroke gives begin and end without a drag.
        point = event(stroke.back(), inside);
        field.EndDrag(point, inside);
    }
}

} // namespace InkMatchTool
