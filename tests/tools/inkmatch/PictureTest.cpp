// The PNG encoder and the confusion picture, read back with SDL2_image as an
// independent decoder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "tests/tools/inkmatch/ToolProcess.h"
#include "tools/inkmatch/BitmapFont.h"
#include "tools/inkmatch/ConfusionImage.h"
#include "tools/inkmatch/PngWriter.h"

using namespace InkMatchTool;
using namespace InkMatchToolTest;

namespace
{

// Pixels are packed four bytes each with no padding between rows. When ok is false the buffer is
// empty, so tests must check ok before calling At, which does no bounds check of its own.
struct Decoded
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok = false;
    uint8_t At(int x, int y, int channel) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel]; }
};

// Returns a default Decoded, with ok false, if either the load or the conversion fails; ok is set
// only after every row has been copied.
Decoded Decode(const std::vector<uint8_t>& png)
{
    Decoded d;
    // The stream reads straight from the vector's memory, so it is closed here while png is still
    // alive. Closing it before the null check covers the failed load too.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded)
        return d;
    // RGBA32 means R, G, B, A in byte order on either endianness, which is what lets At pick a
    // channel by its index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return d;
    d.width = rgba->w;
    d.height = rgba->h;
    d.rgba.resize(static_cast<size_t>(d.width) * d.height * 4);
    // Copied row by row because a surface's pitch may be larger than width × 4; one big copy would
    // then shift the later rows.
    for (int y = 0; y < d.height; ++y)
        std::memcpy(d.rgba.data() + static_cast<size_t>(y) * d.width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(d.width) * 4);
    SDL_FreeSurface(rgba);
    d.ok = true;
    return d;
}

} // namespace

TEST(PngWriter, ChecksumsMatchTheirReferenceValues)
{
    const char* check = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
    const char* wiki = "Wikipedia";
    EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(wiki), 9), 0x11E60398u);
    // Adler-32 starts from 1, so empty input yields 1 and the null pointer is never read.
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
}

TEST(PngWriter, DecodesBackToTheSamePixels)
{
    // 1 × 1, a small odd size, and one whose raw data needs several stored blocks (> 65535 bytes).
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{257, 91}})
    {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The fill colour is fully overwritten by a pattern that depends on x in red, y in green
        // and both in blue, so swapped axes or channels would show. Values wrap to a byte: x = 37
        // gives 259, stored as 3. At 257 × 91 the pixels alone take 70161 bytes.
        RgbImage image(w, h, 10, 20, 30);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.Set(x, y, static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13), static_cast<uint8_t>(x ^ y));
        std::vector<uint8_t> png = EncodePng(image);
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        Decoded d = Decode(png);
        ASSERT_TRUE(d.ok) << IMG_GetError();
        ASSERT_EQ(d.width, w);
        ASSERT_EQ(d.height, h);
        // ASSERT ends the test at the first differing pixel instead of reporting thousands of
        // them.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                ASSERT_EQ(d.At(x, y, 0), static_cast<uint8_t>(x * 7)) << x << "," << y;
                ASSERT_EQ(d.At(x, y, 1), static_cast<uint8_t>(y * 13)) << x << "," << y;
                ASSERT_EQ(d.At(x, y, 2), static_cast<uint8_t>(x ^ y)) << x << "," << y;
            }
    }
}

TEST(PngWriter, WritesWholeFilesAndReportsOnesThatCannotBeWritten)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "p.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, RgbImage(5, 4, 1, 2, 3), error)) << error;
    std::string bytes = ReadFile(path);
    // The file must equal the in-memory encoding byte for byte, so a cut-off or altered write
    // fails.
    std::vector<uint8_t> expected = EncodePng(RgbImage(5, 4, 1, 2, 3));
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", RgbImage(2, 2), error));
    EXPECT_EQ(error, "/nonexistent-folder/x.png: cannot write the picture (the folder /nonexistent-folder does not exist)");
    // A folder in the way: the picture cannot replace it, and nothing is left behind.
    const std::string folderPath = (folder.Path() / "taken").string();
    std::filesystem::create_directory(folderPath);
    EXPECT_FALSE(WritePng(folderPath, RgbImage(2, 2), error));
    EXPECT_EQ(error, folderPath + ": cannot write the picture (is a folder, not a file)");
    // The two entries are p.png and the folder "taken"; a third would be a leftover from the
    // failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << "no temporary file";
}

TEST(BitmapFont, DrawsEveryLabelCharacterAndClipsAtTheEdge)
{
    for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?-%.:(),="))
    {
        SCOPED_TRACE(std::string(1, c));
        ASSERT_TRUE(FontHasGlyph(c));
        // The image is exactly one character cell. Ink is drawn in black and counted by a zero red
        // byte, one in every three bytes, which works only while the default background has a
        // non-zero red.
        RgbImage image(kFontAdvance, kFontHeight);
        DrawText(image, 0, 0, std::string(1, c), 1, 0, 0, 0);
        int inked = 0;
        for (size_t i = 0; i < image.pixels.size(); i += 3)
            inked += image.pixels[i] == 0;
        EXPECT_GT(inked, 2);
    }
    RgbImage small(4, 4);
    // The returned advance is that of the whole character at scale 3, however much of it was
    // clipped.
    EXPECT_EQ(DrawText(small, -3, 2, "8", 3, 0, 0, 0), kFontAdvance * 3); // partly outside: no crash
}

TEST(ConfusionImage, ShowsHitsInGreenAndConfusionsInRed)
{
    // Written 0 gets ten samples, nine hits and one read as 1; written 1 gets a single unmatched
    // sample.
    EvalStats stats;
    for (int i = 0; i < 9; ++i)
        stats.Add({.digit = 0, .writer = "a", .matched = true, .valid = true, .hasNumber = true, .number = 0});
    stats.Add({.digit = 0, .writer = "a", .matched = true, .valid = true, .hasNumber = true, .number = 1});
    stats.Add({.digit = 1, .writer = "b", .matched = false});
    Decoded d = Decode(EncodePng(DrawConfusion(stats)));
    ASSERT_TRUE(d.ok) << IMG_GetError();
    // The colour tests are loose bands rather than exact values. Red needs a lead of only 25
    // because one confusion in ten is drawn pale, while green needs 60 over red. Grey takes equal
    // channels from 61 to 199, which leaves out white and black.
    int green = 0, red = 0, grey = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
        {
            int r = d.At(x, y, 0), g = d.At(x, y, 1), b = d.At(x, y, 2);
            green += g > r + 60 && g > b + 40;
            red += r > g + 25 && r > b + 25;
            grey += r == g && g == b && r < 200 && r > 60;
        }
    // Row 0: nine hits (a deep green cell) and one confusion (a pale red cell); row 1: no match (grey).
    EXPECT_GT(green, kConfusionCellPixels * kConfusionCellPixels / 2);
    EXPECT_GT(red, kConfusionCellPixels * kConfusionCellPixels / 2);
    EXPECT_GT(grey, kConfusionCellPixels * kConfusionCellPixels / 2);
    // Twelve columns; the "other" column appears only when a valid match has no digit.
    EXPECT_GE(d.width, 12 * kConfusionCellPixels);
    EXPECT_GE(d.height, 2 * kConfusionCellPixels);
    // A valid match without a number fills the "other" column, so the picture grows by one cell in
    // width. Its height stays the same, as digit 1 already had a sample.
    stats.Add({.digit = 1, .writer = "b", .matched = true, .valid = true, .hasNumber = false});
    RgbImage withOther = DrawConfusion(stats);
    EXPECT_EQ(withOther.width, d.width + kConfusionCellPixels);
    EXPECT_EQ(withOther.height, d.height);
}
