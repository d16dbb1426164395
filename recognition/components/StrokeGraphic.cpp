#include "recognition/components/StrokeGraphic.h"

#include <algorithm>
#include <cmath>

namespace Scrivio::InkMatch
{
namespace
{

Vector2 ToVector2(Vec2 v) { return {v.x, v.y}; }

/// Most quads one repeating strip is cut into; a ribbon of (near) zero width would otherwise
/// ask for millions of tiles. Beyond it the strip is drawn with its u clamped.
constexpr double kMaxSeamPieces = 200000.0;

} // namespace

void StrokeGraphic::SetStrokes(const Glyph* glyph)
{
    if (!glyph)
    {
        ClearStrokes();
        return;
    }
    _strokes = std::make_shared<const StrokeArray>(glyph->strokes);
    SetVerticesDirty();
}

void StrokeGraphic::SetStrokes(std::shared_ptr<const StrokeArray> strokeArray)
{
    _strokes = std::move(strokeArray);
    SetVerticesDirty();
}

void StrokeGraphic::SetStrokes(const StrokeArray* strokeArray)
{
    if (!strokeArray)
    {
        ClearStrokes();
        return;
    }
    SetStrokes(std::make_shared<const StrokeArray>(*strokeArray));
}

void StrokeGraphic::ClearStrokes()
{
    _strokes.reset();
    SetVerticesDirty();
}

void StrokeGraphic::OnPopulateMesh(VertexHelper& vh)
{
    vh.Clear();
    stripStarts.clear();
    if (!_strokes)
        return;
    const ::Rect r = transform().rect();
    scale = Vec2(r.width, r.height);
    width = relativeWidth * scale.Length();
    for (const StrokePtr& s : *_strokes)
    {
        if (!s || s->Length() < 2)
            continue;
        stripStarts.push_back(vh.currentVertCount());
        BuildStrokeMesh(*s, vh);
    }
}

Vec2 StrokeGraphic::SegmentNormal(Vec2 a, Vec2 b) const
{
    Vec2 n(a.y - b.y, b.x - a.x);
    const float ratio = n.Length() / width;
    if (ratio > 0.0f)
        n = n * 0.5f / ratio;
    return n;
}

Vec2 StrokeGraphic::PointOffset(const Stroke& s, int k) const
{
    const int n = s.Length();
    if (k == 0)
        return SegmentNormal(Place(s, 0), Place(s, 1));
    if (k == n - 1)
        return SegmentNormal(Place(s, n - 2), Place(s, n - 1));
    // Bisector of the two segment normals, kept at half the width: sharp turns are not
    // lengthened, and a full reversal (opposite normals) collapses to the point itself.
    const Vec2 sum = SegmentNormal(Place(s, k - 1), Place(s, k)) + SegmentNormal(Place(s, k), Place(s, k + 1));
    const float length = sum.Length();
    if (!(length > 0.0f))
        return Vec2();
    return sum * (width * 0.5f / length);
}

void StrokeGraphic::AddPair(VertexHelper& vh, Vec2 q, Vec2 o, float u, bool join) const
{
    vh.AddVert(ToVector2(q - o), color, Vector2(u, 0.0f));
    vh.AddVert(ToVector2(q + o), color, Vector2(u, 1.0f));
    if (join)
    {
        const int c = vh.currentVertCount();
        vh.AddTriangle(c - 4, c - 3, c - 2);
        vh.AddTriangle(c - 2, c - 3, c - 1);
    }
}

void CapStretchStrokeGraphic::BuildStrokeMesh(const Stroke& s, VertexHelper& vh)
{
    const int n = s.Length();
    const Vec2 q0 = Place(s, 0);
    const Vec2 o0 = PointOffset(s, 0);
    // A quarter turn of the left-hand offset points back along the stroke, width / 2 long.
    const Vec2 back(-o0.y, o0.x);
    AddPair(vh, q0 + back, o0, 0.0f, false);
    AddPair(vh, q0, o0, capSize, true);

    const float du = (1.0f - 2.0f * capSize) / static_cast<float>(n - 1);
    float u = capSize;
    Vec2 o = o0;
    for (int k = 1; k < n; ++k)
    {
        u += du;
        o = PointOffset(s, k);
        AddPair(vh, Place(s, k), o, u, true);
    }
    const Vec2 fwd(o.y, -o.x);
    AddPair(vh, Place(s, n - 1) + fwd, o, u + capSize, true);
}

void RepeatStrokeGraphic::BuildStrokeMesh(const Stroke& s, VertexHelper& vh)
{
    const int n = s.Length();
    AddPair(vh, Place(s, 0), PointOffset(s, 0), 0.0f, false);
    float length = 0.0f;
    for (int k = 1; k < n; ++k)
    {
        length += Vec2::Distance(Place(s, k - 1), Place(s, k));
        AddPair(vh, Place(s, k), PointOffset(s, k), length / width, true);
    }
}

void RepeatStrokeGraphic::Draw(GraphicDrawContext& context)
{
    Rebuild();
    // The cut mesh is kept until the next rebuild; drawing an unchanged ribbon cuts nothing.
    if (rebuildCount() != _splitOfRebuild)
    {
        SplitAtSeams(mesh(), stripStarts, _split);
        _splitOfRebuild = rebuildCount();
    }
    EmitMesh(context, _split, mainTexture());
}

void RepeatStrokeGraphic::SplitAtSeams(const VertexHelper& mesh, const std::vector<int>& stripStartIndices,
    VertexHelper& out)
{
    out.Clear();
    const std::vector<UIVertex>& verts = mesh.vertices();
    const int total = static_cast<int>(verts.size());

    auto lerp = [](const UIVertex& a, const UIVertex& b, float t) {
        UIVertex v = a;
        v.position = Vector2(a.position.x + (b.position.x - a.position.x) * t,
            a.position.y + (b.position.y - a.position.y) * t);
        return v;
    };
    // One quad of a tile: the pair (a0, a1) at u = ua and (b0, b1) at u = ub, both in 0…1.
    auto emit = [&out](UIVertex a0, UIVertex a1, UIVertex b0, UIVertex b1, float ua, float ub) {
        a0.uv.x = a1.uv.x = ua;
        b0.uv.x = b1.uv.x = ub;
        const int c = out.currentVertCount();
        out.AddVert(a0);
        out.AddVert(a1);
        out.AddVert(b0);
        out.AddVert(b1);
        out.AddTriangle(c, c + 1, c + 2);
        out.AddTriangle(c + 2, c + 1, c + 3);
    };

    for (std::size_t strip = 0; strip < stripStartIndices.size(); ++strip)
    {
        const int first = stripStartIndices[strip];
        const int end = strip + 1 < stripStartIndices.size() ? stripStartIndices[strip + 1] : total;
        for (int i = first; i + 3 < end; i += 2)
        {
            const UIVertex& a0 = verts[static_cast<std::size_t>(i)];
            const UIVertex& a1 = verts[static_cast<std::size_t>(i + 1)];
            const UIVertex& b0 = verts[static_cast<std::size_t>(i + 2)];
            const UIVertex& b1 = verts[static_cast<std::size_t>(i + 3)];
            const double u0 = a0.uv.x;
            const double u1 = b0.uv.x;
            const double span = u1 - u0;
            if (!std::isfinite(u0) || !std::isfinite(u1) || !(span > 0.0) || span > kMaxSeamPieces)
            {
                // A zero-length segment (or a degenerate ribbon) keeps one quad in its tile.
                const float f = std::isfinite(u0) ? static_cast<float>(u0 - std::floor(u0)) : 0.0f;
                emit(a0, a1, b0, b1, f, f);
                continue;
            }
            for (double ua = u0; ua < u1;)
            {
                const double tile = std::floor(ua);
                const double ub = std::min(u1, tile + 1.0);
                const float t0 = static_cast<float>((ua - u0) / span);
                const float t1 = static_cast<float>((ub - u0) / span);
                emit(lerp(a0, b0, t0), lerp(a1, b1, t0), lerp(a0, b0, t1), lerp(a1, b1, t1),
                    static_cast<float>(ua - tile), static_cast<float>(ub - tile));
                ua = ub;
            }
        }
    }
}

} // namespace Scrivio::InkMatch
