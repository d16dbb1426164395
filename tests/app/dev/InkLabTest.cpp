// The ink lab drawn by the SDL software renderer while a recorded digit is replayed into it:
// the log lines, then the ink, the morph with the recognised number, and the ink gone.

#include "app/dev/InkLabScene.h"

#include "app/Replay.h"
#include "platform/engine/Scene.h"
#include "platform/device/PointerInput.h"
#include "platform/sdl/SdlPng.h"
#include "platform/storage/Resources.h"
#include "tests/support/SdlHeadlessScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{

constexpr int kWidth = 600; // the executable's default window: 0.390625 pixels per canvas unit
constexpr int kHeight = 800;
const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";

bool Near(Color32 a, Color c, int tolerance)
{
    const Color32 b = ToColor32(c);
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// Pixels of the colour within the rectangle given in canvas units (lower-left, size).
int CountInCanvasRect(const FrameImage& image, float x, float y, float w, float h, Color color, int tolerance = 40)
{
    const float s = static_cast<float>(kWidth) / 1536.0f;
    int n = 0;
    for (int py = static_cast<int>(y * s); py < static_cast<int>((y + h) * s); ++py)
        for (int px = static_cast<int>(x * s); px < static_cast<int>((x + w) * s); ++px)
            n += Near(image.At(px, py), color, tolerance) ? 1 : 0;
    return n;
}

class InkLabTest : public ::testing::Test
{
protected:
    SdlHeadlessScene sdl;
    std::unique_ptr<ReplayPlayer> replay;
    double clock = 0.0;

    void SetUp() override
    {
        std::string error;
        Resources::SetContentFolder(kContent);
        ASSERT_TRUE(sdl.Open(kWidth, kHeight, error)) << error;

        UseReplay("answer1-two.json");
        InkLabOptions options;
        // The placeholder digits: a fixed set, whatever the game's templates are today.
        options.settingsFile = kContent / "ink" / "placeholder-field.json";
        sdl.scene().Load([options](Scene& s) { BuildInkLabScene(s, options); }, "ink-lab");
    }

    void TearDown() override
    {
        sdl.Close();
        Resources::SetContentFolder({});
    }

    void UseReplay(const char* fileName)
    {
        const ReplayFile file = LoadReplay(kContent / "ink" / "replays" / fileName);
        ASSERT_TRUE(file.HasValue()) << file.Error();
        replay = std::make_unique<ReplayPlayer>(file.Value());
    }

    /// Runs frames up to frame `frame` (1/60 s each) feeding the replay, then reads the picture.
    FrameImage ShootAtFrame(int frame, const char* fileName)
    {
        while (static_cast<int>(std::lround(clock * 60.0)) < frame)
        {
            clock += 1.0 / 60.0;
            replay->Feed(clock, kWidth, kHeight, PointerQueue::Main());
            sdl.scene().StepFrames(1);
        }
        FrameImage image = sdl.device().ReadPixels();
        std::string error;
        SavePng(image, fileName, error); // kept in the build folder for a look
        return image;
    }
};

// answer1 in canvas units, as the lab logs it.
constexpr float kX = 568, kY = 1250, kSide = 400;

} // namespace

TEST_F(InkLabTest, LogsTheFieldRectangles)
{
    sdl.scene().StepFrames(1);
    EXPECT_TRUE(sdl.scene().log.Has("ink-lab field answer0 rect 118 1250 400 400"));
    EXPECT_TRUE(sdl.scene().log.Has("ink-lab field answer1 rect 568 1250 400 400"));
    EXPECT_TRUE(sdl.scene().log.Has("ink-lab field answer2 rect 1018 1250 400 400"));
    EXPECT_TRUE(sdl.scene().log.Has("ink-lab field free rect 118 300 1300 880"));
}

TEST_F(InkLabTest, ReplayedDigitIsInkedMorphedAndGone)
{
    // Lifted at 0.78 s: the ink is there, nothing is cast yet.
    const FrameImage inked = ShootAtFrame(70, "ink-lab-inked.png");
    EXPECT_GT(CountInCanvasRect(inked, kX, kY, kSide, kSide, InkLabPalette::kInkColor), 200);
    EXPECT_EQ(sdl.scene().log.Count("ink-lab cast"), 0);
    EXPECT_EQ(CountInCanvasRect(inked, kX - 450, kY, kSide, kSide, InkLabPalette::kInkColor), 0) << "answer0 stays empty";

    // Cast at 1.28 s: the ink morphs toward the template and the number shows.
    const FrameImage morphing = ShootAtFrame(100, "ink-lab-morphing.png");
    ASSERT_EQ(sdl.scene().log.Count("ink-lab cast"), 1);
    EXPECT_TRUE(sdl.scene().log.Contains("ink-lab cast field=answer1 index=2 number=2 cost="));
    EXPECT_TRUE(sdl.scene().log.Contains("threshold=0.09 verdict=MatchFound"));
    EXPECT_GT(CountInCanvasRect(morphing, kX, kY, kSide, kSide, InkLabPalette::kTemplateColor), 200);
    EXPECT_LT(CountInCanvasRect(morphing, kX, kY, kSide, kSide, InkLabPalette::kInkColor), 50);
    EXPECT_GT(CountInCanvasRect(morphing, kX, kY, kSide, kSide, InkLabPalette::kLabelColor), 500);

    // After the morph and the fade only the number is left.
    const FrameImage gone = ShootAtFrame(220, "ink-lab-gone.png");
    EXPECT_EQ(CountInCanvasRect(gone, kX, kY, kSide, kSide, InkLabPalette::kTemplateColor, 20), 0);
    EXPECT_EQ(CountInCanvasRect(gone, kX, kY, kSide, kSide, InkLabPalette::kInkColor, 20), 0);
    EXPECT_GT(CountInCanvasRect(gone, kX, kY, kSide, kSide, InkLabPalette::kLabelColor), 500);
    EXPECT_EQ(sdl.scene().log.Count("ink-lab cast"), 1);
}

TEST_F(InkLabTest, MethodSwitchRebuildsEveryFieldAndTheReadoutShowsTheCast)
{
    sdl.scene().StepFrames(1);
    InkLab* lab = Object::FindObjectOfType<InkLab>();
    ASSERT_NE(lab, nullptr);
    ASSERT_EQ(lab->fields.size(), 4u);
    ASSERT_EQ(lab->methodButtons.size(), 5u);

    // Tap the last button (the Legendre method).
    const RectTransform& button = lab->methodButtons[4]->transform();
    const ::Rect r = button.rect();
    const Vector2 centre = button.localToWorldMatrix().MultiplyPoint(Vector2{r.x + r.width / 2, r.y + r.height / 2});
    for (PointerEventType type : {PointerEventType::Down, PointerEventType::Up})
    {
        PointerEvent e;
        e.type = type;
        e.x = centre.x;
        e.y = centre.y;
        PointerQueue::Main().Push(e);
    }
    sdl.scene().StepFrames(1);
    EXPECT_TRUE(sdl.scene().log.Has("ink-lab method LegendreMatchingMethod"));
    for (const InkLab::Field& field : lab->fields)
    {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.input->Method(), Scrivio::InkMatch::Matching_Method::LegendreMatchingMethod);
        EXPECT_NE(field.input->core.CurrentMethod(), nullptr);
        EXPECT_FLOAT_EQ(field.input->Threshold(), 1.6f);
    }

    ShootAtFrame(100, "ink-lab-legendre.png");
    ASSERT_EQ(sdl.scene().log.Count("ink-lab cast field=answer1"), 1);
    EXPECT_TRUE(sdl.scene().log.Contains("threshold=1.6 verdict="));
    const std::string& text = lab->readout->text;
    EXPECT_EQ(text.rfind("answer1: ", 0), 0u) << text;
    EXPECT_NE(text.find("/ 1.6"), std::string::npos) << text;
}

TEST_F(InkLabTest, TwoStrokesCloserThanHalfASecondAreOneDigitInTheFreeField)
{
    UseReplay("free-four.json"); // the second stroke starts 0.3 s after the first lifts
    const FrameImage image = ShootAtFrame(130, "ink-lab-four.png");
    ASSERT_EQ(sdl.scene().log.Count("ink-lab cast"), 1);
    EXPECT_TRUE(sdl.scene().log.Contains("ink-lab cast field=free index=4 number=4 cost="));
    EXPECT_TRUE(sdl.scene().log.Contains("verdict=MatchFound"));
    EXPECT_GT(CountInCanvasRect(image, 118, 300, 1300, 880, InkLabPalette::kLabelColor), 2000);
}
