#pragma once
/// StrokeGraphic: a UI graphic that draws an array of strokes as textured ribbons, one quad
/// strip per stroke. Stroke points are in the normalised glyph frame: a point p is placed at
/// (p.x * width, p.y * height) of the rectangle, relative to its pivot, so with a centred pivot
/// the [-0.5, 0.5] square fills the rectangle. The brush look is the material's main texture;
/// without one the ribbon is drawn in its plain colour. Subclasses decide how the texture runs
/// along a stroke (BuildStrokeMesh).

#include <memory>
#include <vector>

#include "platform/ui/Graphic.h"
#include "recognition/core/Forward.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

class StrokeGraphic : public Graphic
{
public:
    /// Ribbon width as a fraction of the rectangle's diagonal (0 to 0.5).
    float relativeWidth = 0.02f;

    /// Shows the glyph's strokes: a new array of the glyph's stroke references (the strokes
    /// themselves are shared, so a later change of the glyph's array does not show). An absent
    /// glyph clears.
    void SetStrokes(const Glyph* glyph);
    void SetStrokes(const GlyphPtr& glyph) { SetStrokes(glyph.get()); }
    /// Shows this array itself (shared with the caller); null clears.
    void SetStrokes(std::shared_ptr<const StrokeArray> strokeArray);
    /// Shows a copy of the array (the same Stroke objects); null clears.
    void SetStrokes(const StrokeArray* strokeArray);
    /// Shows nothing; the next rebuild is an empty mesh.
    void ClearStrokes();
    /// True when no strokes are set.
    bool IsClear() const { return !_strokes; }
    /// The array shown, or null when clear.
    const std::shared_ptr<const StrokeArray>& Strokes() const { return _strokes; }

    /// The material's main texture; an invalid texture draws the plain (white-textured) colour.
    Texture mainTexture() const override { return material.mainTexture; }

    /// Ribbon width in local units as of the last rebuild.
    float Width() const { return width; }

protected:
    StrokeGraphic() = default;
    StrokeGraphic(const StrokeGraphic& other) = default;

    /// Clears `vh`, refreshes scale and width from the rectangle, then builds every stroke.
    void OnPopulateMesh(VertexHelper& vh) override;
    /// Appends one stroke's strip; strokes share no vertices.
    virtual void BuildStrokeMesh(const Stroke& s, VertexHelper& vh) = 0;

    // Geometry shared by the ribbon kinds (local units).
    /// Point k of the stroke in local coordinates.
    Vec2 Place(const Stroke& s, int k) const { return s[k] * scale; }
    /// Left-hand normal of a -> b scaled to width / 2; zero for a zero-length segment.
    Vec2 SegmentNormal(Vec2 a, Vec2 b) const;
    /// Offset of the vertex pair at point k: the segment normal at the ends, the normalised
    /// bisector of the two adjacent normals (width / 2 long, zero at a full reversal) inside.
    Vec2 PointOffset(const Stroke& s, int k) const;
    /// Appends the pair (q - o, v = 0), (q + o, v = 1) with texture coordinate u, and when
    /// `join` the two triangles to the previous pair.
    void AddPair(VertexHelper& vh, Vec2 q, Vec2 o, float u, bool join) const;

    Vec2 scale{1.0f, 1.0f}; ///< rectangle size, refreshed at every rebuild
    float width = 0.0f;     ///< ribbon width in local units, refreshed at every rebuild
    /// Index of the first vertex of every strip of the last rebuild.
    std::vector<int> stripStarts;

private:
    std::shared_ptr<const StrokeArray> _strokes;
};

/// Stretches the texture once over the whole stroke, with an end cap of half the ribbon width
/// at both ends that takes `capSize` of the u range each.
class CapStretchStrokeGraphic : public ComponentOf<CapStretchStrokeGraphic, StrokeGraphic>
{
public:
    /// Share of the texture's u range given to each end cap (0 to 0.5).
    float capSize = 0.5f;

protected:
    void BuildStrokeMesh(const Stroke& s, VertexHelper& vh) override;
};

/// Repeats the texture along the stroke, one texture width per ribbon width of length. The
/// mesh keeps the running u (0 … length / width); drawing splits every strip at the texture
/// seams, because the renderer only takes u in 0…1.
class RepeatStrokeGraphic : public ComponentOf<RepeatStrokeGraphic, StrokeGraphic>
{
public:
    void Draw(GraphicDrawContext& context) override;

    /// The mesh cut at every whole u: each segment between two pairs becomes one quad per
    /// texture tile it crosses, with u brought into 0…1. `stripStartIndices` are the first
    /// vertex of every strip of `mesh` (strips of vertex pairs, as built here).
    static void SplitAtSeams(const VertexHelper& mesh, const std::vector<int>& stripStartIndices, VertexHelper& out);

protected:
    void BuildStrokeMesh(const Stroke& s, VertexHelper& vh) override;

private:
    VertexHelper _split;
    int _splitOfRebuild = -1; ///< rebuildCount() that _split was cut from
};

} // namespace Scrivio::InkMatch
