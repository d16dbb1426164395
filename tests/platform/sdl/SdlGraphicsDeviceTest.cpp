/*
 * Draws on a headless SdlGraphicsDevice, reads the pixels back and compares them with what should
 * be there. The usual path is Clear, filling a DrawList, Draw and then ReadPixels, with y pointing
 * up both in the lists and in the images. Besides plain drawing, the tests cover the frame cache,
 * whose output must equal that of a device without it, as well as text, emoji, and picture files
 * that are valid, broken or absent. Each test gets its own device and an emptied temporary folder.
 */
#include "platform/log/Log.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "platform/sdl/SdlPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
constexpr int kWidth = 120;
constexpr int kHeight = 160;
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

class HeadlessDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // No font files are passed, so the device falls back on its default fonts, which the text
        // and emoji tests need.
        device = SdlGraphicsDevice::CreateHeadless(kWidth, kHeight, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // device without checking it again.
        ASSERT_TRUE(device) << error;
        folder = std::filesystem::temp_directory_path() / ("inkfish-sdl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Number of pixels in [x0, x1) × [y0, y1) (y up) that differ from `colour`.
    int CountDifferent(const FrameImage& image, int x0, int y0, int x1, int y1, Color32 colour) const
    {
        int count = 0;
        // The upper bounds are left out, so neighbouring areas can share a border value without
        // counting a pixel twice.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += image.At(x, y) == colour ? 0 : 1;
        return count;
    }

    std::unique_ptr<SdlGraphicsDevice> device;
    std::filesystem::path folder;
};
} // namespace

TEST_F(HeadlessDevice, UsesTheSoftwareRendererAtTheAskedSize)
{
    EXPECT_TRUE(device->softwareRenderer());
    EXPECT_EQ(device->GetWindowSize(), (WindowSize{kWidth, kHeight}));
    EXPECT_EQ(device->window(), nullptr);
}

TEST_F(HeadlessDevice, DrawsInYUpWindowPixels)
{
    device->Clear(kWhite);
    DrawList list;
    // A red square in the bottom-left corner, 20 pixels wide.
    list.AddQuad(Texture{}, 0, 0, 20, 20, kRed);
    device->Draw(list);
    const FrameImage image = device->ReadPixels();
    ASSERT_EQ(image.width, kWidth);
    EXPECT_EQ(CountDifferent(image, 0, 0, 20, 20, kRed), 0);
    EXPECT_EQ(CountDifferent(image, 0, 20, kWidth, kHeight, kWhite), 0) << "the square is not at the bottom";
    // This point is near the top left. If y ran downwards, the square would cover rows 140 to 160
    // here and turn it red.
    EXPECT_EQ(image.At(5, kHeight - 5), kWhite);
}

TEST_F(HeadlessDevice, ClipRectanglesAreYUp)
{
    device->Clear(kWhite);
    DrawList list;
    // The quad fills the window, so the clip alone decides what turns red. It gives x, y, width
    // and height: 10 to 40 across and 100 to 140 up. Measured from the top, it would show at 20 to
    // 60 instead.
    list.AddQuad(Texture{}, 0, 0, kWidth, kHeight, kRed, 0, 0, 1, 1, PixelRect{10, 100, 30, 40});
    device->Draw(list);
    const FrameImage image = device->ReadPixels();
    EXPECT_EQ(CountDifferent(image, 10, 100, 40, 140, kRed), 0);
    EXPECT_EQ(CountDifferent(image, 0, 0, kWidth, 100, kWhite), 0);
    EXPECT_EQ(CountDifferent(image, 0, 140, kWidth, kHeight, kWhite), 0);
}

TEST_F(HeadlessDevice, TexturedTrianglesWithOutOfRangeUvStillDraw)
{
    const std::vector<std::uint8_t> blue(4 * 4 * 4, 0);
    std::vector<std::uint8_t> pixels = blue;
    // Each pixel takes four bytes, red, green, blue and alpha, so offsets 2 and 3 make it opaque
    // blue.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    const Texture texture = device->CreateTexture(4, 4, pixels);
    ASSERT_TRUE(texture.valid());
    device->Clear(kWhite);
    DrawList list;
    // Here u runs from -0.5 to 1.5. As the whole texture has one colour, the result does not
    // depend on how coordinates outside 0 to 1 are mapped.
    list.AddQuad(texture, 0, 0, 40, 40, kWhite, -0.5f, 0.0f, 1.5f, 1.0f);
    // Capturing starts just before Draw, so a failure message from it cannot be missed.
    LogCapture log;
    device->Draw(list);
    EXPECT_FALSE(log.Contains("Drawing failed"));
    EXPECT_EQ(device->ReadPixels().At(20, 20), (Color32{0, 0, 255, 255}));
}

TEST_F(HeadlessDevice, ARectangleLooksTheSameWhateverTheTriangleOrder)
{
    // A 4 × 4 checker of distinct colours, drawn scaled 5× at a fractional
    // position, where seams between the two triangles would show.
    std::vector<std::uint8_t> pixels;
    // Red rises by 16 per pixel while green falls by 16, so no two of the 16 pixels are alike and
    // a shifted sample shows up as another colour.
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t((i % 2) * 255), 255});
    const Texture texture = device->CreateTexture(4, 4, pixels);
    ASSERT_TRUE(texture.valid());
    const Color32 white = kWhite;
    // Corners: bottom-left, top-left, top-right, bottom-right (y up).
    const DrawVertex corners[4] = {{10.3f, 10.6f, white, 0, 1}, {10.3f, 30.6f, white, 0, 0},
        {30.3f, 30.6f, white, 1, 0}, {30.3f, 10.6f, white, 1, 1}};
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 2, 3, 0}, {0, 1, 2, 0, 2, 3}, {1, 2, 3, 3, 0, 1}, {3, 0, 1, 1, 2, 3}, {2, 1, 0, 0, 3, 2}};
    std::vector<FrameImage> frames;
    for (const std::vector<int>& order : orders)
    {
        device->Clear(kWhite);
        DrawList list;
        list.AddTriangles(texture, corners, order);
        device->Draw(list);
        frames.push_back(device->ReadPixels());
    }
    // Comparing each frame with the first is enough to show that all of them are equal.
    for (std::size_t i = 1; i < frames.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(frames[i].rgba == frames[0].rgba);
    }
    // Blank frames would also equal each other, so one pixel inside the square must differ from
    // the background.
    EXPECT_NE(frames[0].At(20, 20), kWhite) << "nothing was drawn";
}

TEST_F(HeadlessDevice, ReleasedTextureIsNotDrawn)
{
    const std::vector<std::uint8_t> pixels(4, 0);
    const Texture texture = device->CreateTexture(1, 1, pixels);
    device->ReleaseTexture(texture);
    // Released twice on purpose: the second call for the same handle must do no harm.
    device->ReleaseTexture(texture);
    device->Clear(kWhite);
    DrawList list;
    list.AddQuad(texture, 0, 0, 10, 10, kWhite);
    device->Draw(list);
    EXPECT_EQ(device->ReadPixels().At(5, 5), kWhite);
}

/// What a frame of the cache test shows: a gradient over the whole window, a card on it
/// and a small marker moving over the card.
struct CachedScene
{
    Texture sea;
    Texture paper; // white: the card is a batch of its own, apart from the marker
    Color32 card{255, 251, 240, 255};
    float cardX = 20.0f;
    float markerX = 30.0f;

    DrawList List() const
    {
        // The list is built anew from the fields on each call, so a changed field appears in the
        // next frame drawn.
        DrawList list;
        list.AddQuad(sea, 0, 0, kWidth, kHeight, kWhite);
        list.AddQuad(paper, cardX, 40, cardX + 60, 120, card);
        // The marker is partly transparent, so its pixels also depend on the card below it.
        list.AddQuad(Texture{}, markerX, 70, markerX + 8, 78, Color32{28, 40, 86, 200});
        return list;
    }
};

TEST_F(HeadlessDevice, TheCachedPictureShowsEveryChangeUnderItInTheNextFrame)
{
    std::string error;
    // This second device draws without the cache and supplies the reference pixels.
    auto plain = SdlGraphicsDevice::CreateHeadless(kWidth, kHeight, error);
    ASSERT_TRUE(plain) << error;
    plain->SetFrameCacheEnabled(false);
    std::vector<std::uint8_t> gradient;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 2; ++column)
            gradient.insert(gradient.end(), {std::uint8_t(40 + row * 8), std::uint8_t(120 + row * 4), 200, 255});
    const std::vector<std::uint8_t> white(4, 255);
    CachedScene scene;
    scene.sea = device->CreateTexture(2, 16, gradient);
    scene.paper = device->CreateTexture(1, 1, white);
    // A texture handle belongs to the device that created it, so the copied scene needs textures
    // of its own before it can be drawn.
    CachedScene plainScene = scene;
    plainScene.sea = plain->CreateTexture(2, 16, gradient);
    plainScene.paper = plain->CreateTexture(1, 1, white);
    ASSERT_TRUE(scene.sea.valid() && plainScene.sea.valid() && scene.paper.valid() && plainScene.paper.valid());

    // Draws a frame on both devices; the cached one must show the plain one's pixels.
    int frame = 0;
    // Returns the cached device's image, so a caller can also look at single pixels after the full
    // comparison.
    const auto step = [&](const char* what) {
        SCOPED_TRACE(std::string(what) + ", frame " + std::to_string(frame++));
        for (auto [target, shown] : {std::pair{device.get(), &scene}, std::pair{plain.get(), &plainScene}})
        {
            target->Clear(kWhite);
            target->Draw(shown->List());
            target->Present();
        }
        const FrameImage cached = device->ReadPixels();
        EXPECT_TRUE(cached.rgba == plain->ReadPixels().rgba);
        return cached;
    };
    // Applies one change to both scenes. Changing only one would make the frames differ for a
    // reason that has nothing to do with the cache.
    const auto both = [&](auto change) {
        change(scene);
        change(plainScene);
    };

    for (int i = 0; i < 4; ++i)
    {
        both([&](CachedScene& s) { s.markerX = 30.0f + static_cast<float>(i); });
        step("the marker moves");
    }
    // Of the four frames, one draws the picture and the later ones reuse it while the marker goes
    // from x 30 to 33.
    EXPECT_EQ(device->frameCacheRedraws(), 1) << "the sea and the card are drawn once, the marker live";

    both([](CachedScene& s) { s.card = Color32{255, 127, 80, 255}; });
    // The point lies on the card, which spans x 20 to 80 and y 40 to 120, and clear of the marker,
    // which ends at y 78.
    EXPECT_EQ(step("the card changes colour").At(60, 100), (Color32{255, 127, 80, 255}));
    both([](CachedScene& s) { s.cardX = 50.0f; });
    const FrameImage moved = step("the card moves");
    // The card now starts at x 50, so x 25 is uncovered and x 5 was never covered. The gradient
    // changes only from row to row, so both points must show the same sea colour.
    EXPECT_EQ(moved.At(25, 100), moved.At(5, 100)) << "the card still shows where it was";
    EXPECT_GE(device->frameCacheRedraws(), 2) << "the picture was not drawn again";

    // The sea is part of the cached picture, so releasing its texture must also stop that picture
    // from being reused. What remains at the corner is the clear colour.
    device->ReleaseTexture(scene.sea);
    plain->ReleaseTexture(plainScene.sea);
    EXPECT_EQ(step("the sea's texture is gone").At(5, 5), kWhite);
}

TEST_F(HeadlessDevice, RasterisesTextOnceAndMeasuresIt)
{
    const TextMetrics one = device->MeasureText(FontId::Text, 40, "1");
    const TextMetrics many = device->MeasureText(FontId::Text, 40, "12 + 34 = 46");
    EXPECT_GT(one.width, 0);
    // The longer text has twelve characters, so five times the width of one digit is a loose lower
    // limit that holds without knowing the font's exact widths.
    EXPECT_GT(many.width, one.width * 5);
    EXPECT_GT(one.lineHeight, 30);
    EXPECT_EQ(device->MeasureText(FontId::Text, 40, "").width, 0);

    const TextTexture text = device->RasterizeText(FontId::Text, 40, "8", kWhite);
    ASSERT_TRUE(text.texture.valid());
    EXPECT_EQ(text.texture.width, text.metrics.width);
    // The same text, size and colour must give back the texture already made. The count of one
    // also shows that the measuring above rasterised nothing.
    EXPECT_EQ(device->RasterizeText(FontId::Text, 40, "8", kWhite).texture, text.texture);
    EXPECT_EQ(device->textRasterizations(), 1u);

    // The glyph really is in the texture: drawn on white in red, red pixels show.
    device->Clear(kWhite);
    DrawList list;
    // The text was rasterised in white, so the quad's colour tints it red without a new texture.
    list.AddQuad(text.texture, 10, 10, 10.0f + text.metrics.width, 10.0f + text.metrics.height, kRed);
    device->Draw(list);
    const FrameImage image = device->ReadPixels();
    EXPECT_GT(CountDifferent(image, 10, 10, 10 + text.metrics.width, 10 + text.metrics.height, kWhite), 20);
}

TEST_F(HeadlessDevice, EmojiAreScaledToTheTextLineAndKeepTheirColours)
{
    const int textHeight = device->MeasureText(FontId::Text, 32, "A").height;
    const TextTexture fish = device->RasterizeText(FontId::Emoji, 32, "\xF0\x9F\x90\x9F", kWhite);
    ASSERT_TRUE(fish.texture.valid()) << "Noto Color Emoji missing?";
    EXPECT_EQ(fish.texture.height, textHeight) << "emoji bitmaps come at 128 pixels and must be scaled";
    // The width must follow the bitmap's proportions of 136 to 128. A text height of 40, for
    // example, gives 40 * 136 / 128 = 42 in whole numbers, and two pixels are allowed for
    // rounding.
    EXPECT_NEAR(fish.texture.width, textHeight * 136 / 128, 2);

    device->Clear(kWhite);
    DrawList list;
    list.AddQuad(fish.texture, 0, 0, static_cast<float>(fish.texture.width), static_cast<float>(fish.texture.height), kWhite);
    device->Draw(list);
    const FrameImage image = device->ReadPixels();
    // A colour picture: some pixel is clearly coloured (not grey).
    bool coloured = false;
    for (int y = 0; y < fish.texture.height && !coloured; ++y)
        for (int x = 0; x < fish.texture.width && !coloured; ++x)
        {
            const Color32 c = image.At(x, y);
            // Grey has equal channels, so a gap of more than 60 between blue and another channel
            // means real colour. The white quad colour leaves the picture's own colours as they
            // are.
            coloured = std::abs(int(c.r) - int(c.b)) > 60 || std::abs(int(c.g) - int(c.b)) > 60;
        }
    EXPECT_TRUE(coloured);
}

TEST_F(HeadlessDevice, LoadsSvgAtTheAskedSizeAndCachesPictures)
{
    const std::filesystem::path svg = folder / "dot.svg";
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                       << R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
    // The drawing is square but is asked for at 64 × 48, and the texture must have exactly that
    // size.
    const Texture big = device->LoadPicture(svg, 64, 48);
    ASSERT_TRUE(big.valid());
    EXPECT_EQ(big.width, 64);
    EXPECT_EQ(big.height, 48);
    // The asked size is part of what identifies a cached picture: the same path and size give the
    // same texture, another size gives a different one.
    EXPECT_EQ(device->LoadPicture(svg, 64, 48), big);
    EXPECT_NE(device->LoadPicture(svg, 32, 32).id, big.id);

    device->Clear(kWhite);
    DrawList list;
    list.AddQuad(big, 0, 0, 64, 48, kWhite);
    device->Draw(list);
    EXPECT_EQ(device->ReadPixels().At(32, 24), (Color32{0, 255, 0, 255}));
}

TEST_F(HeadlessDevice, PngRoundTripAndPictureAtItsOwnSize)
{
    // Three unequal channels and a square in just one corner make swapped channels or a flip on
    // one side of the round trip visible in the byte comparison.
    device->Clear(Color32{10, 20, 30, 255});
    DrawList list;
    list.AddQuad(Texture{}, 0, 0, 10, 10, kRed);
    device->Draw(list);
    const FrameImage frame = device->ReadPixels();
    const std::filesystem::path png = folder / "frame.png";
    std::string error;
    ASSERT_TRUE(SavePng(frame, png, error)) << error;
    const FrameImage back = LoadPng(png, error);
    ASSERT_EQ(back.width, kWidth) << error;
    EXPECT_EQ(back.rgba, frame.rgba);

    // Without an asked size, the picture keeps the one stored in the file.
    const Texture picture = device->LoadPicture(png);
    EXPECT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.height, kHeight);
}

TEST_F(HeadlessDevice, MissingOrCorruptPicturesWarnOnceAndGiveNoTexture)
{
    const std::filesystem::path corrupt = folder / "broken.png";
    std::ofstream(corrupt) << "not a picture";
    for (const std::filesystem::path& path : {folder / "missing.png", corrupt})
    {
        SCOPED_TRACE(path.string());
        // Each path gets a new capture, so the count covers just its own two attempts.
        LogCapture log;
        EXPECT_FALSE(device->LoadPicture(path).valid());
        EXPECT_FALSE(device->LoadPicture(path).valid());
        EXPECT_EQ(log.Count("WARNING: "), 1);
    }
    // A picture that appears later (a download) is loaded then.
    const std::filesystem::path later = folder / "later.svg";
    // The same path and size are asked for before and after the file exists, so an earlier failure
    // must not be remembered as the final answer.
    EXPECT_FALSE(device->LoadPicture(later, 8, 8).valid());
    std::ofstream(later) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
    EXPECT_TRUE(device->LoadPicture(later, 8, 8).valid());

    std::string error;
    // A failed load is reported as an empty image together with an error text.
    EXPECT_TRUE(LoadPng(corrupt, error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SavePng(FrameImage{}, folder / "empty.png", error));
}

TEST_F(HeadlessDevice, MissingFontsLeaveTextEmptyButDoNotFail)
{
    std::string error;
    LogCapture log;
    // An empty FontFiles names no font at all. The capture has to exist before this call, because
    // the warning is logged while the device is being created.
    auto bare = SdlGraphicsDevice::CreateHeadless(32, 32, error, FontFiles{});
    ASSERT_TRUE(bare) << error;
    EXPECT_TRUE(log.Contains("No text font found"));
    EXPECT_FALSE(bare->RasterizeText(FontId::Text, 20, "1", kWhite).texture.valid());
    // The line height stays above zero even without a font, so code that places lines of text
    // still has a value to work with.
    EXPECT_GT(bare->MeasureText(FontId::Text, 20, "1").lineHeight, 0);
}
