/*
 * Checks the text cache of the graphics device, along with the null device's text metrics, its
 * texture creation and the pixel lookup of a frame image. The cache tests ask for texts and then
 * read the rasterisation counter, which rises on a miss and stays put on a hit. Texture ids and
 * the live texture count show whether a texture was reused or released.
 */
#include "platform/device/NullGraphicsDevice.h"

#include <gtest/gtest.h>

TEST(TextCache, SameTextIsRasterisedOnce)
{
    NullGraphicsDevice device;
    const Color32 white{};
    const TextTexture first = device.RasterizeText(FontId::Text, 40, "7 + 5", white);
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(device.RasterizeText(FontId::Text, 40, "7 + 5", white).texture, first.texture);
    EXPECT_EQ(device.textRasterizations(), 1u);
    EXPECT_TRUE(first.texture.valid());
    // The texture is exactly as wide as the measured text.
    EXPECT_EQ(first.metrics.width, first.texture.width);
}

TEST(TextCache, EachPartOfTheKeyMakesANewTexture)
{
    NullGraphicsDevice device;
    const TextTexture base = device.RasterizeText(FontId::Text, 40, "12", Color32{});
    const TextTexture variants[] = {
        device.RasterizeText(FontId::Bold, 40, "12", Color32{}),
        device.RasterizeText(FontId::Text, 41, "12", Color32{}),
        device.RasterizeText(FontId::Text, 40, "13", Color32{}),
        device.RasterizeText(FontId::Text, 40, "12", Color32{0, 0, 0, 255}),
    };
    for (const TextTexture& v : variants)
        EXPECT_NE(v.texture.id, base.texture.id);
    // One rasterisation for the base and one for each of the four variants, which differ in font,
    // size, text or colour alone.
    EXPECT_EQ(device.textRasterizations(), 5u);
}

TEST(TextCache, EmptyTextHasMetricsButNoTexture)
{
    NullGraphicsDevice device;
    const TextTexture empty = device.RasterizeText(FontId::Text, 20, "", Color32{});
    EXPECT_FALSE(empty.texture.valid());
    EXPECT_EQ(empty.metrics.width, 0);
    // The line height stays positive, so a caller can still lay out an empty line.
    EXPECT_GT(empty.metrics.lineHeight, 0);
}

TEST(TextCache, EvictsTheLeastRecentlyUsedTextAndReleasesItsTexture)
{
    NullGraphicsDevice device;
    const std::size_t capacity = GraphicsDevice::kTextCacheCapacity;
    for (std::size_t i = 0; i < capacity; ++i)
        device.RasterizeText(FontId::Text, 20, std::to_string(i), Color32{});
    // Touch "0" so that "1" is now the oldest.
    device.RasterizeText(FontId::Text, 20, "0", Color32{});
    // The cache is full, so this entry pushes out "1". Had the hit on "0" not renewed its age, "0"
    // would go instead.
    device.RasterizeText(FontId::Text, 20, "new", Color32{});
    EXPECT_EQ(device.cachedTextCount(), capacity);
    // As many live textures as cached texts means the evicted text's texture was released too.
    EXPECT_EQ(device.liveTextureCount(), capacity);

    const std::size_t before = device.textRasterizations();
    device.RasterizeText(FontId::Text, 20, "0", Color32{});
    EXPECT_EQ(device.textRasterizations(), before) << "a recently used text was evicted";
    device.RasterizeText(FontId::Text, 20, "1", Color32{});
    EXPECT_EQ(device.textRasterizations(), before + 1) << "the oldest text was kept";
}

TEST(NullGraphicsDevice, MeasuresWithFixedMetrics)
{
    NullGraphicsDevice device;
    const TextMetrics text = device.MeasureText(FontId::Text, 40, "1234");
    // Each text character is half the size wide: 4 * 20 = 80. The line height is 1.25 times the
    // size, 50.
    EXPECT_EQ(text.width, 80);
    EXPECT_EQ(text.lineHeight, 50);
    EXPECT_EQ(text.ascent + text.descent, text.lineHeight);
    // A two-code-point emoji sequence in UTF-8 bytes still counts code points.
    EXPECT_EQ(device.MeasureText(FontId::Emoji, 40, "\xF0\x9F\x90\x9F").width, 40);
}

TEST(NullGraphicsDevice, RefusesPixelBuffersOfTheWrongSize)
{
    NullGraphicsDevice device;
    // 16 bytes fit 2 x 2 pixels of four bytes each, while 3 x 2 needs 24. A 0 x 0 texture is
    // refused although its empty buffer has the matching size.
    const std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
    EXPECT_TRUE(device.CreateTexture(2, 2, pixels).valid());
    EXPECT_FALSE(device.CreateTexture(3, 2, pixels).valid());
    EXPECT_FALSE(device.CreateTexture(0, 0, {}).valid());
}

TEST(FrameImage, ReadsPixelsYUp)
{
    FrameImage image;
    image.width = 2;
    image.height = 2;
    // Stored top row first: top row red, bottom row blue.
    image.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // y = 0 is the bottom row, which is stored last, so this reads blue. Coordinates outside the
    // image give a colour of all zeros.
    EXPECT_EQ(image.At(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(image.At(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(image.At(2, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(image.At(0, -1), (Color32{0, 0, 0, 0}));
}
