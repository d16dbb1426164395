#pragma once
/// One finger movement: the ordered sample points of a stroke.

#include <cstddef>
#include <vector>

#include "recognition/core/Forward.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/StrokeRect.h"

namespace Scrivio::InkMatch
{

class Stroke
{
public:
    /// Smallest sample distance that resampling accepts (frame units).
    static constexpr float minSampleDistance = 0.001f;
    /// Most points a resampling produces; a longer result (a stroke of raw coordinates
    /// thousands of units long) leaves the stroke unchanged.
    static constexpr int kMaxResampledPoints = 1 << 22;

    /// An empty stroke.
    Stroke() = default;
    /// A stroke holding its own copy of the points.
    explicit Stroke(std::vector<Vec2> pointArray) : points(std::move(pointArray)) {}
    /// A stroke of `count` points, all (0, 0); a negative count gives an empty stroke.
    explicit Stroke(int count) : points(count > 0 ? static_cast<std::size_t>(count) : 0u) {}

    int Length() const { return static_cast<int>(points.size()); }
    const Vec2& operator[](int index) const { return points[static_cast<std::size_t>(index)]; }
    std::vector<Vec2>::const_iterator begin() const { return points.begin(); }
    std::vector<Vec2>::const_iterator end() const { return points.end(); }

    /// Bounding rectangle of the points; (0, 0, 0, 0) without points.
    Rect Bounds() const;
    /// Adds the offset to every point.
    void Translate(Vec2 offset);
    /// Multiplies every point component-wise by the factors.
    void Scale(Vec2 factors);
    /// Replaces the points by an arc-length resampling: the first and last points are kept,
    /// consecutive points lie S / floor(S / sampleDistance) apart along the old polyline.
    /// Does nothing when sampleDistance < minSampleDistance, the stroke has no points, or its
    /// length is not finite or needs more than kMaxResampledPoints points.
    void Resample(float sampleDistance);
    /// Makes the stroke the pairing interpolated at t: point i = strokeMatch(i, t).
    void SetToMatchLerp(const GlyphMatch::StrokeMatch& strokeMatch, float t);
    /// A new stroke with the points in reverse order.
    StrokePtr Inverse() const;
    /// Debug drawing: one line per consecutive pair, each point mapped to point * scale + position.
    /// Does nothing without a sink or with fewer than 2 points.
    void DrawStroke(Vec2 position, Vec2 scale, const LineSink& sink) const;

    /// Same point count and every pair of points equal under Vec2 equality.
    bool operator==(const Stroke& other) const;
    bool operator!=(const Stroke& other) const { return !(*this == other); }
    /// Reference equality: the same object, or both present and equal; absent equals only absent.
    static bool Equals(const Stroke* a, const Stroke* b);
    static bool Equals(const StrokePtr& a, const StrokePtr& b) { return Equals(a.get(), b.get()); }
    /// The point count (consistent with the tolerant equality).
    int GetHashCode() const { return Length(); }

    std::vector<Vec2> points; ///< sample points in drawing order; may be empty
};

} // namespace Scrivio::InkMatch

template <>
struct std::hash<Scrivio::InkMatch::Stroke>
{
    std::size_t operator()(const Scrivio::InkMatch::Stroke& s) const noexcept
    {
        return static_cast<std::size_t>(s.GetHashCode());
    }
};
