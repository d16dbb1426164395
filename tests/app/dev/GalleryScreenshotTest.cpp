// Headless screenshots of the gallery, drawn by the SDL software renderer
// into an RGB888 surface (bit-identical to a software window) and checked
// at chosen regions. Tolerances: flat fills within kFlatTolerance per
// channel; text and pictures by counting pixels of the expected kind.

#include "platform/engine/Scene.h"
#include "platform/device/PointerInput.h"
#include "platform/ui/UI.h"
#include "app/dev/GalleryScene.h"
#include "platform/sdl/SdlPng.h"
#include "tests/support/SdlHeadlessScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
constexpr int kWidth = 768; // half the reference canvas: one canvas unit is half a pixel
constexpr int kHeight = 1024;
constexpr int kFlatTolerance = 4;

Color32 Bytes(Color c)
{
    return ToColor32(c);
}

bool Near(Color32 a, Color32 b, int tolerance = kFlatTolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult PixelIs(const FrameImage& image, int x, int y, Color expected)
{
    const Color32 actual = image.At(x, y);
    const Color32 want = Bytes(expected);
    if (Near(actual, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(actual.r) << ","
                                         << int(actual.g) << "," << int(actual.b) << " not " << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b);
}

/// Number of pixels of [x0, x1) × [y0, y1) (y up) that satisfy `test`.
int Count(const FrameImage& image, int x0, int y0, int x1, int y1, const std::function<bool(Color32)>& test)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += test(image.At(x, y)) ? 1 : 0;
    return n;
}

class GalleryTest : public ::testing::Test
{
protected:
    SdlHeadlessScene sdl;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(sdl.Open(kWidth, kHeight, error)) << error;
        sdl.scene().Load(&BuildGalleryScene, "gallery");
    }

    FrameImage Shoot(int frames = 60)
    {
        sdl.scene().StepFrames(frames);
        return sdl.device().ReadPixels();
    }

    static void Queue(PointerEventType type, float x, float y)
    {
        PointerEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        PointerQueue::Main().Push(e);
    }
};

TEST_F(GalleryTest, ScreenshotShowsEveryWidget)
{
    const FrameImage image = Shoot();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    std::string error;
    SavePng(image, "gallery-screenshot.png", error); // kept in the build folder for a look

    // Images (pixels = canvas units / 2).
    EXPECT_TRUE(PixelIs(image, 108, 840, Gallery::kPlainImage));
    const int dark = Count(image, 192, 780, 312, 900, [](Color32 c) { return Near(c, Color32{30, 120, 140, 255}, 12); });
    const int light = Count(image, 192, 780, 312, 900, [](Color32 c) { return Near(c, Color32{250, 250, 250, 255}, 12); });
    EXPECT_GT(dark, 120 * 120 / 4) << "the checker sprite shows both squares";
    EXPECT_GT(light, 120 * 120 / 4);
    EXPECT_TRUE(PixelIs(image, 370, 840, Gallery::kHorizontalFill));
    EXPECT_TRUE(PixelIs(image, 440, 840, Gallery::kBackground)) << "past 60 % of the horizontal fill";
    EXPECT_TRUE(PixelIs(image, 540, 800, Gallery::kVerticalFill));
    EXPECT_TRUE(PixelIs(image, 540, 880, Gallery::kBackground)) << "above 40 % of the vertical fill";
    EXPECT_TRUE(PixelIs(image, 735, 840, Gallery::kRadialFill));
    EXPECT_TRUE(PixelIs(image, 684, 790, Gallery::kRadialFill));
    EXPECT_TRUE(PixelIs(image, 650, 875, Gallery::kBackground)) << "the radial fill leaves its last 30 % open";

    // Text: ink in the title, red in the rich label, colour in the emoji label.
    auto ink = [](Color32 c) { return c.r < 120 && c.g < 120 && c.b < 120; };
    EXPECT_GT(Count(image, 48, 920, 720, 990, ink), 300) << "title";
    EXPECT_GT(Count(image, 48, 690, 368, 750, ink), 150) << "plain label";
    EXPECT_GT(Count(image, 48, 530, 368, 680, ink), 300) << "wrapped label";
    EXPECT_GT(Count(image, 400, 690, 720, 750, [](Color32 c) { return c.r > 150 && c.g < 110 && c.b < 110; }), 30)
        << "red run of the rich label";
    EXPECT_GT(Count(image, 400, 620, 720, 680,
                  [](Color32 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 90; }),
        100)
        << "colour emoji";

    // Button with its label, the toggle's check, the chip row.
    EXPECT_TRUE(PixelIs(image, 410, 540, Gallery::kButton));
    EXPECT_GT(Count(image, 400, 530, 590, 600, [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 50)
        << "white button label";
    EXPECT_TRUE(PixelIs(image, 645, 565, Gallery::kToggleCheck));
    EXPECT_GT(Count(image, 400, 480, 720, 520, [](Color32 c) { return Near(c, ToColor32(Gallery::kChip), 6); }), 500);

    // The list: first rows inside the viewport, nothing below it.
    EXPECT_TRUE(PixelIs(image, 340, 420, Gallery::kRowEven));
    EXPECT_TRUE(PixelIs(image, 340, 366, Gallery::kRowOdd));
    EXPECT_GT(Count(image, 48, 394, 200, 442, ink), 40) << "row label";
    EXPECT_TRUE(PixelIs(image, 200, 40, Gallery::kBackground)) << "rows below the viewport are masked";

    // The mask clips the large image to its square.
    EXPECT_TRUE(PixelIs(image, 475, 355, Gallery::kMaskedImage));
    EXPECT_TRUE(PixelIs(image, 385, 355, Gallery::kBackground));
    EXPECT_TRUE(PixelIs(image, 560, 355, Gallery::kBackground));

    // The custom mesh: each corner of the triangle takes its vertex colour.
    const Color32 nearRed = image.At(410, 123), nearGreen = image.At(690, 123), nearBlue = image.At(550, 255);
    EXPECT_GT(nearRed.r, nearRed.g + 100);
    EXPECT_GT(nearGreen.g, nearGreen.r + 100);
    EXPECT_GT(nearBlue.b, nearBlue.g + 100);
    EXPECT_LT(image.At(550, 62).r, 90) << "dark bottom of the strip";
    EXPECT_GT(image.At(550, 98).r, 200) << "white top of the strip";
}

TEST_F(GalleryTest, PointerClicksTheButtonAndDragsTheList)
{
    sdl.scene().StepFrames(2);
    Queue(PointerEventType::Down, 495, 565);
    Queue(PointerEventType::Up, 495, 565);
    sdl.scene().StepFrames(1);
    EXPECT_TRUE(sdl.scene().log.Contains("gallery button clicked"));

    GameObject* content = SceneManager::GetActiveScene()->FindRoot("Gallery Canvas")->Find("List/Content");
    ASSERT_NE(content, nullptr);
    const float before = content->transform().anchoredPosition.y;
    Queue(PointerEventType::Down, 200, 200);
    sdl.scene().StepFrames(1);
    for (int i = 1; i <= 10; ++i)
    {
        Queue(PointerEventType::Move, 200, 200.0f + 15.0f * static_cast<float>(i));
        sdl.scene().StepFrames(1);
    }
    Queue(PointerEventType::Up, 200, 350);
    sdl.scene().StepFrames(1);
    EXPECT_TRUE(sdl.scene().log.Contains("gallery list drag begin"));
    EXPECT_TRUE(sdl.scene().log.Contains("gallery list drag end"));
    EXPECT_GT(content->transform().anchoredPosition.y, before + 200.0f) << "the list scrolled up";
    EXPECT_FALSE(sdl.scene().log.Contains("gallery toggle")) << "nothing else was touched";
}
} // namespace
