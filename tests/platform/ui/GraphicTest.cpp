/*
 * Exercises UI graphics at two levels. The mesh tests build a free-standing object, set fields,
 * call Rebuild by hand and inspect the vertices and indices with the area helpers. The scene tests
 * load a canvas, advance it with StepFrames and read either a graphic's tint or the draw lists
 * recorded by the device. The order of calls matters in both: a changed field shows in the mesh
 * only after Rebuild, and in a draw list only after a further frame. The time scale is state
 * shared by the whole process, so the scene fixture restores it.
 */
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Half the absolute cross product of two edges. Taking the absolute value makes the result
// independent of winding, so callers need not know which way a triangle turns.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c)
{
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// Sums the triangles separately, so an overlap counts twice. A fill mesh therefore matches its
// expected share only if its triangles neither overlap nor leave gaps.
float MeshArea(const VertexHelper& vh)
{
    float area = 0.0f;
    const auto& v = vh.vertices();
    const auto& i = vh.indices();
    // Written as k + 2 < size because the size is unsigned: size - 2 would wrap around on an empty
    // mesh.
    for (std::size_t k = 0; k + 2 < i.size(); k += 3)
        area += TriangleArea(v[i[k]].position, v[i[k + 1]].position, v[i[k + 2]].position);
    return area;
}

/// True when some triangle of the mesh covers the point.
bool Covers(const VertexHelper& vh, Vector2 p)
{
    const auto& v = vh.vertices();
    const auto& i = vh.indices();
    // A point inside a triangle splits it into three smaller ones whose areas add up to the whole;
    // for a point outside, the sum is larger. Points on an edge count as covered.
    for (std::size_t k = 0; k + 2 < i.size(); k += 3)
    {
        const Vector2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
        const float whole = TriangleArea(a, b, c);
        // Zero-area triangles are skipped, since a point lying on such a collapsed triangle would
        // otherwise pass with 0 = 0.
        if (whole > 0.0f && std::fabs(TriangleArea(p, b, c) + TriangleArea(a, p, c) + TriangleArea(a, b, p) - whole) < 1e-3f)
            return true;
    }
    return false;
}

/// A free-standing image of 200 × 100 units with its pivot at the centre.
struct ImageFixture
{
    // Must stay declared before the image pointer, whose initialiser adds the component to this
    // object.
    GameObject object{"Image"};
    Image* image = object.AddComponent<Image>();
    ImageFixture() { object.transform().sizeDelta = {200, 100}; }
};

TEST(ImageMesh, FillMethodsCoverTheRightShareAndPlace)
{
    using M = Image::FillMethod;
    // Each row pairs the expected share of the area with two probe points, because a fill from the
    // wrong side would have the right area too. With a quarter filled from the left, x runs from
    // -100 to -50, so -60 is covered and -40 is not. The rows also fix the origin numbers: 0 is
    // left or bottom, 1 is right or top for linear fills, while radial fills use 0 bottom, 1 right
    // and 2 top.
    struct Row
    {
        const char* name;
        Image::Type type;
        M method;
        int origin;
        bool clockwise;
        float amount;
        // Fraction of the full 200 × 100 rectangle. For radial fills the sweep follows the
        // rectangle's proportions, not true degrees: an eighth counter-clockwise from the right
        // ends at the corner (100, 50), giving 100 × 50 / 2 = 2500, which is 0.125 of 20000.
        float share;
        Vector2 inside;  // a local point that must be covered (rect spans -100..100 × -50..50)
        Vector2 outside; // one that must not
    } rows[] = {
        {"simple ignores the amount", Image::Type::Simple, M::Horizontal, 0, true, 0.3f, 1.0f, {99, 49}, {101, 0}},
        {"horizontal from the left", Image::Type::Filled, M::Horizontal, 0, true, 0.25f, 0.25f, {-60, 0}, {-40, 0}},
        {"horizontal from the right", Image::Type::Filled, M::Horizontal, 1, true, 0.25f, 0.25f, {60, 0}, {40, 0}},
        {"vertical from the bottom", Image::Type::Filled, M::Vertical, 0, true, 0.5f, 0.5f, {0, -10}, {0, 10}},
        {"vertical from the top", Image::Type::Filled, M::Vertical, 1, true, 0.5f, 0.5f, {0, 10}, {0, -10}},
        {"radial quarter clockwise from the bottom", Image::Type::Filled, M::Radial360, 0, true, 0.25f, 0.25f,
            {-50, -25}, {50, -25}},
        {"radial quarter counter-clockwise from the bottom", Image::Type::Filled, M::Radial360, 0, false, 0.25f,
            0.25f, {50, -25}, {-50, -25}},
        {"radial eighth from the right", Image::Type::Filled, M::Radial360, 1, false, 0.125f, 0.125f, {90, 20},
            {90, -20}},
        {"radial three quarters from the top", Image::Type::Filled, M::Radial360, 2, true, 0.75f, 0.75f, {50, 25},
            {-50, 25}},
        {"radial full circle", Image::Type::Filled, M::Radial360, 0, true, 1.0f, 1.0f, {-99, 49}, {0, 51}},
        {"amount above one is clamped", Image::Type::Filled, M::Horizontal, 0, true, 1.5f, 1.0f, {99, 0}, {101, 0}},
        {"nothing at zero", Image::Type::Filled, M::Radial360, 0, true, 0.0f, 0.0f, {-200, -200}, {0, 0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new fixture per row keeps one row's fill settings from leaking into the next.
        ImageFixture f;
        f.image->type = row.type;
        f.image->fillMethod = row.method;
        f.image->fillOrigin = row.origin;
        f.image->fillClockwise = row.clockwise;
        f.image->fillAmount = row.amount;
        f.image->Rebuild();
        EXPECT_NEAR(MeshArea(f.image->mesh()), row.share * 200.0f * 100.0f, 0.5f);
        // An empty fill has no covered point, so the inside value of the zero row is only a
        // filler.
        if (row.share > 0.0f)
        {
            EXPECT_TRUE(Covers(f.image->mesh(), row.inside));
        }
        EXPECT_FALSE(Covers(f.image->mesh(), row.outside));
        // Cutting the shape must also cut the texture coordinates; a vertex interpolated beyond
        // the rectangle would leave the 0..1 range.
        for (const UIVertex& v : f.image->mesh().vertices())
        {
            EXPECT_GE(v.uv.x, 0.0f);
            EXPECT_LE(v.uv.x, 1.0f);
            EXPECT_GE(v.uv.y, 0.0f);
            EXPECT_LE(v.uv.y, 1.0f);
        }
    }
}

TEST(ImageMesh, SpriteSubRectAndPreservedAspect)
{
    ImageFixture f;
    // The pixel rectangle counts y from the top of the texture. x 200..400 of 400 gives u 0.5..1,
    // and y 0..100 of 200 gives v 0 at the top edge and 0.5 at the bottom edge.
    f.image->sprite = Sprite::FromPixels(Texture{7, 400, 200}, Rect{200, 0, 200, 100});
    f.image->color = Color::red();
    f.image->Rebuild();
    const auto& v = f.image->mesh().vertices();
    // Stops the test before the indexing below if the quad is missing. Vertex 0 is the bottom-left
    // corner and vertex 2 the opposite one.
    ASSERT_EQ(v.size(), 4u);
    // Bottom-left shows the sub-rectangle's bottom-left: u = 0.5, v = 0.5 (v grows downward).
    EXPECT_EQ(v[0].position, (Vector2{-100, -50}));
    EXPECT_EQ(v[0].uv, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(v[2].position, (Vector2{100, 50}));
    EXPECT_EQ(v[2].uv, (Vector2{1.0f, 0.0f}));
    EXPECT_EQ(v[0].color, Color::red());
    EXPECT_EQ(f.image->mainTexture().id, 7u);

    // A 2:1 sprite in a 100 × 100 rectangle shrinks to 100 × 50 about the pivot.
    f.object.transform().sizeDelta = {100, 100};
    f.image->preserveAspect = true;
    f.image->Rebuild();
    EXPECT_EQ(f.image->mesh().vertices()[0].position, (Vector2{-50, -25}));
    EXPECT_EQ(f.image->mesh().vertices()[2].position, (Vector2{50, 25}));
}

TEST(GraphicRebuild, RebuildsOnlyWhenSomethingChanged)
{
    ImageFixture f;
    f.image->Rebuild();
    // Taken as a baseline after the first build, so the test does not depend on the counter's
    // absolute value.
    const int first = f.image->rebuildCount();
    f.image->Rebuild();
    EXPECT_EQ(f.image->rebuildCount(), first) << "nothing changed";

    // The changes pile up on one fixture, so each must differ from the state left by the one
    // before. The first three are bare assignments: Rebuild itself has to notice them, including
    // the size, which belongs to the transform and not to the image. The last changes no value and
    // must still force a build.
    struct Change
    {
        const char* name;
        std::function<void(ImageFixture&)> apply;
    } changes[] = {
        {"colour", [](ImageFixture& x) { x.image->color = Color::blue(); }},
        {"size", [](ImageFixture& x) { x.object.transform().sizeDelta = {50, 50}; }},
        {"fill amount", [](ImageFixture& x) { x.image->fillAmount = 0.5f; }},
        {"explicit dirty", [](ImageFixture& x) { x.image->SetVerticesDirty(); }},
    };
    int expected = first;
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        change.apply(f);
        f.image->Rebuild();
        // Demands exactly one more build per change; a missed build and a doubled one both fail.
        EXPECT_EQ(f.image->rebuildCount(), ++expected);
    }
}

TEST(VertexHelper, QuadsAndTrianglesIndexTheirVertices)
{
    VertexHelper vh;
    // A lone vertex takes index 0 first, so the quad's indices must be offset by the vertices
    // already present: 1, 2, 3 and 3, 4, 1 instead of starting at 0.
    vh.AddVert({0, 0}, Color::white(), {0, 0});
    const Color w = Color::white();
    vh.AddUIVertexQuad({UIVertex{{0, 0}, w, {0, 1}}, UIVertex{{0, 1}, w, {0, 0}}, UIVertex{{1, 1}, w, {1, 0}},
        UIVertex{{1, 0}, w, {1, 1}}});
    EXPECT_EQ(vh.currentVertCount(), 5);
    EXPECT_EQ(vh.indices(), (std::vector<int>{1, 2, 3, 3, 4, 1}));
    // The local variable is a copy, so the edit reaches the mesh only through SetUIVertex.
    UIVertex v = vh.GetUIVertex(2);
    v.color = Color::green();
    vh.SetUIVertex(v, 2);
    EXPECT_EQ(vh.GetUIVertex(2).color, Color::green());
    vh.Clear();
    EXPECT_EQ(vh.currentVertCount(), 0);
    EXPECT_EQ(vh.currentIndexCount(), 0);
}

TEST(MeshGraphic, BrokenTrianglesAreDropped)
{
    GameObject object("Mesh");
    auto* mesh = object.AddComponent<MeshGraphic>();
    mesh->vertices = {UIVertex{{0, 0}, Color::red(), {0, 0}}, UIVertex{{10, 0}, Color::green(), {1, 0}},
        UIVertex{{0, 10}, Color::blue(), {0, 1}}};
    // One valid triangle, one that refers to vertex 7 of only three, and two leftover indices that
    // form no triangle. Only the bad parts go; the valid triangle and the vertices remain.
    mesh->triangles = {0, 1, 2, 0, 1, 7, 2, 1};
    mesh->Rebuild();
    EXPECT_EQ(mesh->mesh().indices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh->mesh().vertices()[1].color, Color::green());
}

class GraphicSceneTest : public UiSceneTest
{
protected:
    // Runs even when an assertion ends a test early, so a frozen clock cannot carry over into
    // later tests.
    void TearDown() override { Time::SetTimeScale(1.0f); }
};

// Thirty frames make half a second here, so one frame moves a one-second fade by about 0.017. The
// default tolerance absorbs being one frame off.
void ExpectColorNear(Color actual, Color expected, float tolerance = 0.02f)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST_F(GraphicSceneTest, CrossFadeRunsOnRealTimeWhileTheGameIsFrozen)
{
    Image *realTime = nullptr, *scaled = nullptr, *rgbOnly = nullptr;
    Load([&](Scene& s) {
        GameObject* c = UiTest::CreateCanvas(s);
        realTime = UiTest::CreateBox(c, "Real", Rect{0, 0, 10, 10})->AddComponent<Image>();
        scaled = UiTest::CreateBox(c, "Scaled", Rect{0, 0, 10, 10})->AddComponent<Image>();
        rgbOnly = UiTest::CreateBox(c, "Rgb", Rect{0, 0, 10, 10})->AddComponent<Image>();
    });
    StepFrames(1);
    Time::SetTimeScale(0.0f);
    const Color target = Color::red().WithAlpha(0.0f);
    // The two flags select real time over scaled time, and whether alpha fades along with the
    // colour. The three images differ only in these flags.
    realTime->CrossFadeColor(target, 1.0f, true, true);
    scaled->CrossFadeColor(target, 1.0f, false, true);
    rgbOnly->CrossFadeColor(target, 1.0f, true, false);

    StepFrames(30); // half a second of real time
    ExpectColorNear(realTime->GetTint(), Color::Lerp(Color::white(), target, 0.5f));
    EXPECT_TRUE(realTime->isCrossFading());
    ExpectColorNear(scaled->GetTint(), Color::white());
    // Brings the total to 61 frames, just past the one-second duration, so the finished tint can
    // be compared exactly.
    StepFrames(31);
    EXPECT_EQ(realTime->GetTint(), target);
    EXPECT_FALSE(realTime->isCrossFading());
    EXPECT_EQ(rgbOnly->GetTint(), Color::red()) << "without useAlpha the alpha stays";
    ExpectColorNear(scaled->GetTint(), Color::white());

    // Scaled fades move once time runs again; a deactivated graphic takes the target at once.
    Time::SetTimeScale(1.0f);
    // The fade was held at its start, not lost: half a second of running time brings it to the
    // halfway colour.
    StepFrames(30);
    ExpectColorNear(scaled->GetTint(), Color::Lerp(Color::white(), target, 0.5f));
    scaled->gameObject()->SetActive(false);
    EXPECT_EQ(scaled->GetTint(), target);
    EXPECT_FALSE(scaled->isCrossFading());

    // The tint multiplies what is drawn.
    realTime->SetTint(Color::white().WithAlpha(0.5f));
    realTime->color = Color::blue();
    EXPECT_EQ(realTime->renderedColor(), Color::blue().WithAlpha(0.5f));
}

TEST_F(GraphicSceneTest, CanvasDrawsInSiblingOrderWithMaskClipsAndTints)
{
    Image *back = nullptr, *front = nullptr, *clipped = nullptr;
    Load([&](Scene& s) {
        GameObject* c = UiTest::CreateCanvas(s);
        back = UiTest::CreateBox(c, "Back", Rect{0, 0, 200, 200})->AddComponent<Image>();
        // Each image gets its own texture, so the images cannot share a batch and the texture ids
        // reveal the drawing order.
        back->sprite = Sprite::FromTexture(Texture{101, 4, 4});
        front = UiTest::CreateBox(c, "Front", Rect{100, 100, 200, 200})->AddComponent<Image>();
        front->sprite = Sprite::FromTexture(Texture{102, 4, 4});
        front->color = Color::FromBytes(255, 0, 0, 255);
        GameObject* mask = UiTest::CreateBox(c, "Mask", Rect{1000, 1000, 100, 60});
        mask->AddComponent<RectMask2D>();
        clipped = UiTest::CreateBox(mask, "Clipped", Rect{0, 0, 400, 400})->AddComponent<Image>();
        clipped->sprite = Sprite::FromTexture(Texture{103, 4, 4});
    });
    front->SetTint(Color::white().WithAlpha(0.5f));
    StepFrames(1);
    ASSERT_EQ(device.drawnLists().size(), 1u);
    const DrawList& list = device.drawnLists()[0];
    // Stops here on a wrong count, because the checks below index the batches directly.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].texture.id, 101u);
    EXPECT_EQ(list.batches[1].texture.id, 102u);
    EXPECT_EQ(list.batches[2].texture.id, 103u);
    EXPECT_FALSE(list.batches[0].clip.has_value());
    ASSERT_TRUE(list.batches[2].clip.has_value());
    EXPECT_EQ(*list.batches[2].clip, (PixelRect{500, 500, 50, 30})) << "the mask's rectangle in window pixels";

    // Canvas units are half a pixel here: the front image covers pixels 50..150.
    const DrawVertex& v = list.vertices[static_cast<std::size_t>(list.indices[static_cast<std::size_t>(list.batches[1].firstIndex)])];
    EXPECT_FLOAT_EQ(v.x, 50.0f);
    EXPECT_FLOAT_EQ(v.y, 50.0f);
    // Red times a tint alpha of 0.5 gives 127.5, which becomes 128 as a byte.
    EXPECT_EQ(v.color, (Color32{255, 0, 0, 128}));

    // An inactive graphic or a disabled one is not drawn.
    back->SetEnabled(false);
    front->gameObject()->SetActive(false);
    StepFrames(1);
    ASSERT_EQ(device.drawnLists().size(), 1u);
    // Only the clipped image is left, so both ways of switching a graphic off are covered by one
    // count.
    ASSERT_EQ(device.drawnLists()[0].batches.size(), 1u);
    EXPECT_EQ(device.drawnLists()[0].batches[0].texture.id, 103u);
}
TEST_F(GraphicSceneTest, MaskedAwayImagesAreSkippedButMeshesOutsideTheirRectAreNot)
{
    Load([&](Scene& s) {
        GameObject* c = UiTest::CreateCanvas(s);
        GameObject* mask = UiTest::CreateBox(c, "Mask", Rect{0, 0, 200, 200});
        mask->AddComponent<RectMask2D>();
        // Spans x 400..500 while the mask ends at 200, so nothing of it could show and no batch is
        // expected.
        UiTest::CreateBox(mask, "Hidden", Rect{400, 0, 100, 100})->AddComponent<Image>()->sprite =
            Sprite::FromTexture(Texture{201, 1, 1});
        // A mesh whose rectangle lies outside the mask but whose triangle reaches into it.
        auto* mesh = UiTest::CreateBox(mask, "Ink", Rect{400, 0, 10, 10})->AddComponent<MeshGraphic>();
        mesh->texture = Texture{202, 1, 1};
        // Vertices are relative to the object's own position near x = 400, so offsets of -400 to
        // -300 bring the triangle back inside the mask. Skipping by rectangle, which suits images,
        // would wrongly lose this mesh.
        mesh->vertices = {UIVertex{{-400, 0}, Color::white(), {0, 0}}, UIVertex{{-300, 0}, Color::white(), {1, 0}},
            UIVertex{{-350, 50}, Color::white(), {0, 1}}};
        mesh->triangles = {0, 1, 2};
    });
    StepFrames(1);
    ASSERT_EQ(device.drawnLists().size(), 1u);
    const DrawList& list = device.drawnLists()[0];
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture.id, 202u);
}
} // namespace
