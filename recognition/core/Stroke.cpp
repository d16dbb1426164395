#include "recognition/core/Stroke.h"

#include <cmath>

namespace Scrivio::InkMatch
{

Rect Stroke::Bounds() const
{
    if (points.empty())
        return {};
    float xMin = points[0].x, xMax = points[0].x;
    float yMin = points[0].y, yMax = points[0].y;
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        const Vec2 p = points[k];
        if (p.x < xMin)
            xMin = p.x;
        else if (p.x > xMax)
            xMax = p.x;
        if (p.y < yMin)
            yMin = p.y;
        else if (p.y > yMax)
            yMax = p.y;
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

void Stroke::Translate(Vec2 offset)
{
    for (Vec2& p : points)
        p += offset;
}

void Stroke::Scale(Vec2 factors)
{
    for (Vec2& p : points)
        p = p * factors;
}

void Stroke::Resample(float sampleDistance)
{
    // Not written as `sampleDistance < min` alone: a NaN distance must also leave the stroke alone.
    if (!(sampleDistance >= minSampleDistance) || points.empty())
        return;

    const std::size_t n = points.size();
    std::vector<float> segment(n - 1);
    float total = 0.0f;
    for (std::size_t j = 0; j + 1 < n; ++j)
    {
        segment[j] = Vec2::Distance(points[j], points[j + 1]);
        total += segment[j];
    }

    const float quotient = std::floor(total / sampleDistance);
    // A non-finite length (points at infinity or NaN) cannot be divided into samples, and a
    // stroke far longer than any drawing (raw coordinates, not the normalised frame) would
    // need more points than memory allows: both keep their points.
    if (!std::isfinite(quotient) || quotient > static_cast<float>(kMaxResampledPoints))
        return;
    const int count = static_cast<int>(quotient);
    std::vector<Vec2> output(static_cast<std::size_t>(count) + 1);
    const float step = count >= 1 ? total / static_cast<float>(count) : 0.0f;

    // Arc-length walk: pos is the distance from the start of the current segment.
    float pos = 0.0f;
    int i = 0;
    for (std::size_t j = 0; j + 1 < n; ++j)
    {
        const float length = segment[j];
        while (pos < length && i < count)
        {
            output[static_cast<std::size_t>(i)] = Vec2::Lerp(points[j], points[j + 1], pos / length);
            pos += step;
            ++i;
        }
        pos -= length;
    }
    output[static_cast<std::size_t>(count)] = points[n - 1];
    points = std::move(output);
}

void Stroke::SetToMatchLerp(const GlyphMatch::StrokeMatch& strokeMatch, float t)
{
    const int length = strokeMatch.Length();
    if (Length() != length)
        points = std::vector<Vec2>(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        points[static_cast<std::size_t>(i)] = strokeMatch(i, t);
}

StrokePtr Stroke::Inverse() const
{
    return std::make_shared<Stroke>(std::vector<Vec2>(points.rbegin(), points.rend()));
}

void Stroke::DrawStroke(Vec2 position, Vec2 scale, const LineSink& sink) const
{
    if (!sink || points.size() < 2)
        return;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        sink(points[k] * scale + position, points[k + 1] * scale + position);
}

bool Stroke::operator==(const Stroke& other) const
{
    if (this == &other)
        return true;
    if (points.size() != other.points.size())
        return false;
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        if (points[k] != other.points[k])
            return false;
    }
    return true;
}

bool Stroke::Equals(const Stroke* a, const Stroke* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

} // namespace Scrivio::InkMatch
