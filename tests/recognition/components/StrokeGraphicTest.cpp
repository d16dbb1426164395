// Ribbon geometry of the stroke graphics: vertex positions, u and v, triangle order, the cut at
// texture seams, and the glyph display.

#include "recognition/components/GlyphDisplay.h"
#include "recognition/components/StrokeGraphic.h"

#include "platform/engine/GameObject.h"
#include "platform/device/DrawList.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Scrivio::InkMatch;

namespace
{

// Tolerance for positions and u, in rectangle units. It absorbs float rounding at coordinates
// around 50.
constexpr float kEps = 1e-3f;

StrokePtr MakeStroke(std::vector<Vec2> points) { return std::make_shared<Stroke>(std::move(points)); }

/// A free-standing object of the given rectangle size (pivot centred) holding one graphic.
template <class G>
struct Ribbon
{
    std::unique_ptr<GameObject> object = std::make_unique<GameObject>("Ribbon");
    G* graphic = nullptr;

    // Stroke coordinates are shares of the rectangle about its centre: in a 100 wide object, x =
    // -0.5 lands at -50. Unlike the drawing field, no glyph size comes into it.
    Ribbon(float width, float height)
    {
        object->transform().sizeDelta = Vector2{width, height};
        graphic = object->AddComponent<G>();
    }
    // Hands the strokes over and rebuilds at once, since no frame loop does it here. The returned
    // reference is the graphic's own mesh, so it is valid only while the Ribbon lives and changes
    // with the next rebuild.
    const VertexHelper& Build(std::vector<StrokePtr> strokes)
    {
        graphic->SetStrokes(std::make_shared<const StrokeArray>(std::move(strokes)));
        graphic->Rebuild();
        return graphic->mesh();
    }
};

void ExpectVertex(const VertexHelper& vh, int index, Vector2 position, float u, float v)
{
    SCOPED_TRACE("vertex " + std::to_string(index));
    const UIVertex vertex = vh.GetUIVertex(index);
    EXPECT_NEAR(vertex.position.x, position.x, kEps);
    EXPECT_NEAR(vertex.position.y, position.y, kEps);
    EXPECT_NEAR(vertex.uv.x, u, kEps);
    // v is compared without the wider tolerance because it is exactly 0 on one side of the ribbon
    // and 1 on the other.
    EXPECT_FLOAT_EQ(vertex.uv.y, v);
}

} // namespace

TEST(StrokeGraphic, RibbonWidthIsAShareOfTheDiagonal)
{
    Ribbon<RepeatStrokeGraphic> ribbon(200.0f, 100.0f);
    ribbon.Build({MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})});
    // The diagonal is sqrt(200² + 100²) = 223.6, and 0.02 of it is 4.472. The literal on the next
    // line guards against the formula being wrong in both places.
    EXPECT_NEAR(ribbon.graphic->Width(), 0.02f * std::sqrt(200.0f * 200.0f + 100.0f * 100.0f), 1e-4f);
    EXPECT_NEAR(ribbon.graphic->Width(), 4.472f, 1e-3f);
}

TEST(StrokeGraphic, CapStretchTwoPointStroke)
{
    Ribbon<CapStretchStrokeGraphic> ribbon(100.0f, 100.0f);
    const VertexHelper& vh = ribbon.Build({MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})});
    // Two points and two cap ends make four pairs of vertices. The three quads between them take
    // six indices each, 18 in all.
    ASSERT_EQ(vh.currentVertCount(), 8);
    ASSERT_EQ(vh.currentIndexCount(), 18);
    const float h = 0.02f * std::sqrt(2.0f) * 100.0f * 0.5f; // half the ribbon width, about 1.41
    // Start cap half a width behind the first point, then the body, then the end cap.
    ExpectVertex(vh, 0, {-50.0f - h, -h}, 0.0f, 0.0f);
    ExpectVertex(vh, 1, {-50.0f - h, h}, 0.0f, 1.0f);
    // The start cap uses u from 0 to 0.5 and the end cap 0.5 to 1, so with this cap size the body
    // between them stays at 0.5 along its whole length.
    ExpectVertex(vh, 2, {-50.0f, -h}, 0.5f, 0.0f);
    ExpectVertex(vh, 3, {-50.0f, h}, 0.5f, 1.0f);
    ExpectVertex(vh, 4, {50.0f, -h}, 0.5f, 0.0f);
    ExpectVertex(vh, 5, {50.0f, h}, 0.5f, 1.0f);
    ExpectVertex(vh, 6, {50.0f + h, -h}, 1.0f, 0.0f);
    ExpectVertex(vh, 7, {50.0f + h, h}, 1.0f, 1.0f);
    // A quad starting at vertex n is n, n+1, n+2 and n+2, n+1, n+3. The next quad starts at n+2,
    // so neighbours share a pair and the strip has no gaps.
    const std::vector<int> expected = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
    EXPECT_EQ(vh.indices(), expected);
}

TEST(StrokeGraphic, CapStretchSpreadsTheBodyByPointIndex)
{
    Ribbon<CapStretchStrokeGraphic> ribbon(100.0f, 100.0f);
    // The body now gets u from 0.1 to 0.9. The middle point is index 1 of 2, so u = 0.1 + 0.8 ×
    // 1/2 = 0.5; by length it would be 0.18, as it lies only a tenth of the way along.
    ribbon.graphic->capSize = 0.1f;
    // Uneven spacing: u follows the point index, not the length.
    const VertexHelper& vh = ribbon.Build({MakeStroke({{-0.5f, 0.0f}, {-0.4f, 0.0f}, {0.5f, 0.0f}})});
    ASSERT_EQ(vh.currentVertCount(), 2 * 3 + 4);
    const float expectedU[] = {0.0f, 0.1f, 0.5f, 0.9f, 1.0f};
    for (int pair = 0; pair < 5; ++pair)
    {
        SCOPED_TRACE("pair " + std::to_string(pair));
        EXPECT_NEAR(vh.GetUIVertex(2 * pair).uv.x, expectedU[pair], 1e-5f);
        EXPECT_NEAR(vh.GetUIVertex(2 * pair + 1).uv.x, expectedU[pair], 1e-5f);
    }
}

TEST(StrokeGraphic, RepeatTwoPointStroke)
{
    Ribbon<RepeatStrokeGraphic> ribbon(100.0f, 100.0f);
    const VertexHelper& vh = ribbon.Build({MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})});
    ASSERT_EQ(vh.currentVertCount(), 4);
    // Half the ribbon width: the full width is 0.02 × 141.42 = 2.828. There are no caps, so the
    // first pair sits on the first point itself.
    const float h = std::sqrt(2.0f);
    ExpectVertex(vh, 0, {-50.0f, -h}, 0.0f, 0.0f);
    ExpectVertex(vh, 1, {-50.0f, h}, 0.0f, 1.0f);
    // u is the length travelled divided by the ribbon width, 100 / 2.828 = 35.36, so it counts
    // texture repeats and runs far past 1.
    ExpectVertex(vh, 2, {50.0f, -h}, 100.0f / 2.8284f, 0.0f);
    ExpectVertex(vh, 3, {50.0f, h}, 100.0f / 2.8284f, 1.0f);
    EXPECT_NEAR(vh.GetUIVertex(2).uv.x, 35.355f, 1e-2f);
    EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
}

TEST(StrokeGraphic, InnerOffsetsAreBisectorsOfHalfWidth)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2> points;
        Vector2 expectedOffset; // of the middle pair, first vertex minus the point
    };
    const float h = std::sqrt(2.0f); // half width in a 100 × 100 rectangle
    // The component of a diagonal offset of length h, here exactly 1. In the right-angle case the
    // normals (0, -1) and (1, 0) add up to the direction (1, -1), giving the offset (1, -1); a
    // lengthened mitre would give 1.41 on each axis.
    const float d = h / std::sqrt(2.0f);
    const Case cases[] = {
        // A right-angle turn: the bisector keeps half the width, it is not lengthened.
        {"right angle", {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}}, {d, -d}},
        {"straight", {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}}, {0.0f, -h}},
        // Doubling back: the normals cancel and both vertices sit on the turning point.
        {"reversal", {{-0.5f, 0.0f}, {0.0f, 0.0f}, {-0.5f, 0.0f}}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ribbon<RepeatStrokeGraphic> ribbon(100.0f, 100.0f);
        const VertexHelper& vh = ribbon.Build({MakeStroke(c.points)});
        // Three points give three pairs without caps, so the middle point owns vertices 2 and 3.
        ASSERT_EQ(vh.currentVertCount(), 6);
        const Vector2 lower = vh.GetUIVertex(2).position;
        const Vector2 upper = vh.GetUIVertex(3).position;
        EXPECT_NEAR(lower.x, c.expectedOffset.x, kEps);
        EXPECT_NEAR(lower.y, c.expectedOffset.y, kEps);
        // The second vertex mirrors the first about the point. The middle point is the origin in
        // each case, so the offsets can be read directly from the positions.
        EXPECT_NEAR(upper.x, -c.expectedOffset.x, kEps);
        EXPECT_NEAR(upper.y, -c.expectedOffset.y, kEps);
    }
}

TEST(StrokeGraphic, StrokesAreIndependentStripsAndShortOnesAreSkipped)
{
    Ribbon<RepeatStrokeGraphic> ribbon(100.0f, 100.0f);
    // The single point, the null entry and the empty stroke add nothing. The two-point and
    // three-point strokes give 4 and 6 vertices.
    const VertexHelper& vh = ribbon.Build({MakeStroke({{0.0f, 0.0f}}), MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}}),
        nullptr, MakeStroke({}), MakeStroke({{0.0f, -0.5f}, {0.0f, 0.0f}, {0.0f, 0.5f}})});
    EXPECT_EQ(vh.currentVertCount(), 4 + 6);
    // The second strip starts with its own vertices: its first triangle names 4, 5, 6.
    ASSERT_EQ(vh.currentIndexCount(), 6 + 12);
    // Index 6 is the first one after the six of the first strip. Naming vertex 2 or 3 here would
    // draw a stray band joining the two strokes.
    EXPECT_EQ(vh.indices()[6], 4);
    EXPECT_EQ(vh.indices()[7], 5);
    EXPECT_EQ(vh.indices()[8], 6);
}

TEST(StrokeGraphic, SetStrokesOfAGlyphKeepsItsOwnArray)
{
    Ribbon<RepeatStrokeGraphic> ribbon(100.0f, 100.0f);
    auto glyph = std::make_shared<Glyph>(StrokeArray{MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})});
    ribbon.graphic->SetStrokes(glyph);
    // Replaces the glyph's array after it was handed over. A graphic that followed the glyph would
    // show two strokes and 8 vertices; the 4 below prove that it kept the earlier array.
    glyph->strokes = {MakeStroke({{0.0f, 0.0f}, {0.1f, 0.0f}}), MakeStroke({{0.0f, 0.0f}, {0.0f, 0.1f}})};
    ribbon.graphic->Rebuild();
    EXPECT_EQ(ribbon.graphic->mesh().currentVertCount(), 4);
    EXPECT_FALSE(ribbon.graphic->IsClear());

    ribbon.graphic->ClearStrokes();
    EXPECT_TRUE(ribbon.graphic->IsClear());
    // Clearing only empties the strokes and marks the mesh as stale. The old vertices go at the
    // next rebuild.
    EXPECT_TRUE(ribbon.graphic->verticesDirty());
    ribbon.graphic->Rebuild();
    EXPECT_EQ(ribbon.graphic->mesh().currentVertCount(), 0);
}

TEST(StrokeGraphic, MaterialWithoutTextureDrawsPlainColour)
{
    Ribbon<CapStretchStrokeGraphic> ribbon(100.0f, 100.0f);
    ribbon.graphic->material = Material{"no texture", Texture{}};
    ribbon.Build({MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})});
    DrawList list;
    GraphicDrawContext context{list, nullptr, std::nullopt};
    ribbon.graphic->Draw(context);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_FALSE(list.batches[0].texture.valid());

    // Only the material changes and nothing is rebuilt, so the second draw shows that the texture
    // is read at draw time and is not stored in the mesh.
    ribbon.graphic->material.mainTexture = Texture{7, 64, 64};
    // The list gathers batches across draws, so it is emptied to count the second draw alone.
    list.Clear();
    ribbon.graphic->Draw(context);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture.id, 7u);
}

TEST(RepeatStrokeGraphic, DrawCutsTheRibbonAtEveryTextureSeam)
{
    Ribbon<RepeatStrokeGraphic> ribbon(100.0f, 100.0f);
    ribbon.graphic->material.mainTexture = Texture{3, 64, 64};
    ribbon.Build({MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})});
    DrawList list;
    GraphicDrawContext context{list, nullptr, std::nullopt};
    ribbon.graphic->Draw(context);

    // u runs 0 … 35.36: 36 tiles, each its own quad with u inside 0…1.
    ASSERT_EQ(list.vertices.size(), 4u * 36u);
    ASSERT_EQ(list.indices.size(), 6u * 36u);
    float previousRight = -50.0f;
    for (std::size_t quad = 0; quad < 36; ++quad)
    {
        SCOPED_TRACE("quad " + std::to_string(quad));
        // A quad's vertices 0 and 1 form its left edge and 2 and 3 its right edge, so q[0] and
        // q[2] are enough to measure a tile.
        const DrawVertex* q = &list.vertices[4 * quad];
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_GE(q[k].u, 0.0f);
            EXPECT_LE(q[k].u, 1.0f);
        }
        // Each tile starts at a seam (u = 0) where the previous one ended (u = 1).
        EXPECT_NEAR(q[0].x, previousRight, 1e-3f);
        EXPECT_FLOAT_EQ(q[0].u, 0.0f);
        // One unit of u is one ribbon width, so a full tile is 2.828 long and the last one 0.355 ×
        // 2.828, about 1.
        const float tileLength = (q[2].u - q[0].u) * ribbon.graphic->Width();
        EXPECT_NEAR(q[2].x - q[0].x, tileLength, 1e-2f);
        // Quads 0 to 34 are full tiles. The last covers what is left of 35.355, so it ends at
        // 0.355.
        EXPECT_NEAR(q[2].u, quad < 35 ? 1.0f : 0.3553f, 1e-3f);
        previousRight = q[2].x;
    }
    // Together with the check at each seam, this proves that the tiles cover the whole stroke
    // without gaps or overlaps.
    EXPECT_NEAR(previousRight, 50.0f, 1e-3f);
}

TEST(RepeatStrokeGraphic, SplitKeepsAZeroLengthSegmentAsOneQuad)
{
    VertexHelper mesh;
    // Each pair is placed at x = u, and the repeated 2.5 makes a segment with no length, which
    // crosses no seam but must still be emitted.
    for (float u : {0.0f, 2.5f, 2.5f})
    {
        mesh.AddVert(Vector2{u, -1.0f}, Color::white(), Vector2{u, 0.0f});
        mesh.AddVert(Vector2{u, 1.0f}, Color::white(), Vector2{u, 1.0f});
    }
    VertexHelper out;
    RepeatStrokeGraphic::SplitAtSeams(mesh, {0}, out);
    // 0 … 2.5 crosses two seams (three quads); the zero-length segment stays one quad.
    ASSERT_EQ(out.currentVertCount(), 4 * 4);
    // Vertices 8 to 11 are the third quad, u 2 to 2.5 shifted down to 0 to 0.5. Vertices 12 to 15
    // are the zero-length one, with both edges at 0.5.
    EXPECT_FLOAT_EQ(out.GetUIVertex(8).uv.x, 0.0f);
    EXPECT_FLOAT_EQ(out.GetUIVertex(10).uv.x, 0.5f);
    EXPECT_FLOAT_EQ(out.GetUIVertex(12).uv.x, 0.5f);
    EXPECT_FLOAT_EQ(out.GetUIVertex(14).uv.x, 0.5f);
    for (const UIVertex& v : out.vertices())
        EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
}

TEST(GlyphDisplay, ShowsItsGlyphOrLogsWithoutAStrokeGraphic)
{
    LogCapture log;
    auto glyph = std::make_shared<Glyph>(StrokeArray{MakeStroke({{-0.5f, 0.0f}, {0.5f, 0.0f}})});

    GameObject bare("Bare");
    auto* lonely = bare.AddComponent<GlyphDisplay>();
    lonely->SetGlyph(glyph);
    lonely->RebuildGlyph();
    // The display has no stroke graphic beside it, so SetGlyph and RebuildGlyph each log the error
    // once and neither fails harder.
    EXPECT_EQ(log.Count(std::string("ERROR: ") + GlyphDisplay::kMissingGraphicMessage), 2);

    GameObject object("Display");
    auto* graphic = object.AddComponent<CapStretchStrokeGraphic>();
    auto* display = object.AddComponent<GlyphDisplay>();
    display->SetGlyph(glyph);
    ASSERT_NE(graphic->Strokes(), nullptr);
    // Comparing the arrays compares stroke pointers, so the graphic shows the glyph's own strokes
    // and not copies of them.
    EXPECT_EQ(*graphic->Strokes(), glyph->strokes);
    display->SetGlyph(nullptr);
    EXPECT_TRUE(graphic->IsClear());
    // Still the two errors from the bare object: with a graphic present, neither a glyph nor null
    // logs anything.
    EXPECT_EQ(log.Count("ERROR: "), 2);
}
