/*
 * Tests how a canvas turns its reference units into window pixels and in what order its content is
 * drawn. The first test asks a CanvasScaler directly for its factor; the others build a scene with
 * Load, run frames with StepFrames, and then read transforms or the draw lists kept by the test
 * device. A frame has to pass before results are read, because layout and drawing happen there. At
 * the fixture's starting window of 768 × 1024 pixels one canvas unit is half a pixel, and the
 * expected numbers rest on that.
 */
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(CanvasScaler, ScaleFactorFollowsTheWindowAndTheMatch)
{
    struct Row
    {
        const char* name;
        Vector2 window;
        float match;
        float factor;
    } rows[] = {
        {"reference size", {1536, 2048}, 0.0f, 1.0f},
        {"half size, width", {768, 1024}, 0.0f, 0.5f},
        {"half size, height", {768, 1024}, 1.0f, 0.5f},
        {"default window, width", {600, 800}, 0.0f, 600.0f / 1536.0f},
        {"wide window, width", {1536, 1024}, 0.0f, 1.0f},
        {"wide window, height", {1536, 1024}, 1.0f, 0.5f},
        {"wide window, halfway (geometric mean)", {1536, 1024}, 0.5f, std::sqrt(0.5f)},
        {"twice as wide, half as high, halfway", {3072, 1024}, 0.5f, 1.0f},
        {"match above 1 is clamped", {1536, 1024}, 3.0f, 0.5f},
        {"zero-sized window", {0, 0}, 0.0f, 1.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CanvasScaler scaler;
        scaler.matchWidthOrHeight = row.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(row.window), row.factor, 1e-5f);
    }
    // In this mode the window size plays no part: the fixed factor comes back as it was set.
    CanvasScaler constant;
    constant.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    constant.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(constant.ScaleFactorFor({100, 100}), 2.0f);
}

TEST_F(UiSceneTest, CanvasCoversTheWindowAndAnchorsMapToPixels)
{
    GameObject *canvas = nullptr, *stretched = nullptr, *corner = nullptr;
    Load([&](Scene& s) {
        canvas = UiTest::CreateCanvas(s);
        stretched = canvas->CreateChild("Stretched");
        stretched->transform().anchorMin = {0.25f, 0.5f};
        stretched->transform().anchorMax = {0.75f, 1.0f};
        // Offsets are measured from the anchored edges, so the negative maximum pulls the top
        // right corner inward.
        stretched->transform().SetOffsetMin({10, 20});
        stretched->transform().SetOffsetMax({-30, -40});
        corner = stretched->CreateChild("TopRight");
        corner->transform().anchorMin = corner->transform().anchorMax = {1, 1};
        corner->transform().pivot = {1, 1};
        corner->transform().sizeDelta = {100, 50};
        corner->transform().anchoredPosition = {-8, -4};
    });
    StepFrames(1);
    Canvas* c = canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_EQ(c->size(), (Vector2{1536, 2048}));
    EXPECT_EQ(c->CanvasToScreenPoint({1536, 2048}), (Vector2{768, 1024}));

    // Stretched: x from 384 + 10 to 1152 - 30, y from 1024 + 20 to 2048 - 40 (canvas units).
    const auto s = stretched->transform().GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, in pixels. The canvas box runs from
    // (394, 1044) to (1122, 2008), and half of that gives the values here.
    EXPECT_EQ(s[0], (Vector2{197, 522}));
    EXPECT_EQ(s[2], (Vector2{561, 1004}));
    const auto k = corner->transform().GetWorldCorners();
    // The pivot sits 8 left of and 4 below the parent's top right corner: (1122 - 8, 2008 - 4) =
    // (1114, 2004), or (557, 1002) in pixels. The 100 × 50 size extends down and left from there.
    EXPECT_EQ(k[2], (Vector2{557, 1002}));
    EXPECT_EQ(k[0], (Vector2{507, 977}));

    // A resized window re-places the canvas on the next frame.
    device.SetWindowSize({600, 800});
    StepFrames(1);
    // 600 × 800 has the same 3:4 shape as the reference size, so 2048 × 600 / 1536 = 800 and the
    // canvas fills the window in both directions.
    EXPECT_NEAR(c->scaleFactor(), 600.0f / 1536.0f, 1e-6f);
    EXPECT_NEAR(canvas->transform().GetWorldCorners()[2].x, 600.0f, 1e-3f);
    EXPECT_NEAR(canvas->transform().GetWorldCorners()[2].y, 800.0f, 1e-3f);
}

TEST_F(UiSceneTest, TextDrawsAlignedTintedRunsFromTheCache)
{
    Text* label = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = UiTest::CreateCanvas(s);
        label = UiTest::CreateBox(canvas, "Label", Rect{0, 0, 400, 200})->AddComponent<Text>();
        label->fontSize = 40; // 20 px at this window: 10 px per character, 25 px per line
        // The colour tag overrides the label's red only for the run it encloses. The escaped bytes
        // form a single UTF-8 character, so it takes one place in the line.
        label->text = "ab<color=#00ff00>cd</color> \xF0\x9F\x90\x9F";
        label->alignment = TextAnchor::MiddleCenter;
        label->color = Color::red();
    });
    StepFrames(1);
    ASSERT_EQ(device.drawnLists().size(), 1u);
    const DrawList& list = device.drawnLists()[0];
    ASSERT_EQ(list.batches.size(), 3u) << "red run, green run, emoji";
    // A batch points into the index buffer, and the index found there points to the vertex.
    auto firstVertex = [&](const DrawBatch& b) { return list.vertices[static_cast<std::size_t>(list.indices[static_cast<std::size_t>(b.firstIndex)])]; };
    // The line is 20 + 20 + 10 (space) + 20 (emoji) = 70 px wide in a 200 × 100 px box: it starts at x 65.
    EXPECT_FLOAT_EQ(firstVertex(list.batches[0]).x, 65.0f);
    EXPECT_EQ(firstVertex(list.batches[0]).color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(firstVertex(list.batches[1]).color, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(firstVertex(list.batches[2]).color, (Color32{255, 255, 255, 255})) << "emoji keep their colours";
    // Vertically centred: a 25 px line in 100 px puts its bottom at 37.5, snapped to whole pixels.
    EXPECT_FLOAT_EQ(firstVertex(list.batches[0]).y, 38.0f);

    // The counter is read after the first frame has filled the cache, so any growth over the next
    // five frames would mean the cache was missed.
    const std::size_t rasterised = device.textRasterizations();
    StepFrames(5);
    EXPECT_EQ(device.textRasterizations(), rasterised) << "unchanged text is not rasterised again";
}
TEST_F(UiSceneTest, CanvasesDrawBySortingOrderAndNestedCanvasesOnce)
{
    Canvas *first = nullptr, *second = nullptr;
    Load([&](Scene& s) {
        GameObject* a = UiTest::CreateCanvas(s);
        first = a->GetComponent<Canvas>();
        // Each image gets a texture with its own id, so the ids in the draw lists tell which image
        // was drawn when.
        UiTest::CreateBox(a, "A", Rect{0, 0, 10, 10})->AddComponent<Image>()->sprite = Sprite::FromTexture(Texture{1, 1, 1});
        GameObject* nested = UiTest::CreateBox(a, "Nested", Rect{0, 0, 10, 10});
        // If nested canvases were sorted with the root ones, order 100 would put this image last
        // and give 1, 3, 2.
        nested->AddComponent<Canvas>()->sortingOrder = 100;
        UiTest::CreateBox(nested, "N", Rect{0, 0, 10, 10})->AddComponent<Image>()->sprite = Sprite::FromTexture(Texture{2, 1, 1});
        GameObject* b = s.CreateGameObject("Second");
        second = b->AddComponent<Canvas>();
        second->sortingOrder = 5;
        UiTest::CreateBox(b, "B", Rect{0, 0, 10, 10})->AddComponent<Image>()->sprite = Sprite::FromTexture(Texture{3, 1, 1});
    });
    StepFrames(1);
    // Reads the lists of the latest frame on each call and returns one texture id per batch, in
    // drawing order.
    auto firstTextures = [&] {
        std::vector<std::uint32_t> ids;
        for (const DrawList& list : device.drawnLists())
            for (const DrawBatch& batch : list.batches)
                ids.push_back(batch.texture.id);
        return ids;
    };
    EXPECT_EQ(firstTextures(), (std::vector<std::uint32_t>{1, 2, 3})) << "the nested canvas is drawn once, inside its parent";
    // The nested canvas is missing from this list, which holds root canvases in drawing order.
    EXPECT_EQ(Canvas::ActiveCanvases(), (std::vector<Canvas*>{first, second}));

    second->sortingOrder = -1;
    StepFrames(2); // the layer moves after the frame's updates
    EXPECT_EQ(firstTextures(), (std::vector<std::uint32_t>{3, 1, 2}));
    EXPECT_EQ(Canvas::ActiveCanvases(), (std::vector<Canvas*>{second, first}));
}
} // namespace
