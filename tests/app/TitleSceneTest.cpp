/*
 * Runs the game headless through RunGame and checks what a run leaves behind: its exit status, the
 * text in the error stream, a PNG or the log file. A test fills the options and writes its input
 * files into the fixture's temporary folder, calls Run, then inspects the results. The log file
 * and the data folder override are process-wide, so the fixture resets both before it deletes the
 * folder.
 */
#include "app/GameRunner.h"
#include "app/dev/TitleScene.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlPng.h"
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// The options keep their values between calls of Run within a test, so a second run inherits
// whatever the first one set.
class HeadlessRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process reuse the same name and depend on TearDown having emptied it.
        folder = std::filesystem::temp_directory_path() / ("inkfish-app-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        options.headless = true;
        options.dataDir = (folder / "data").string();
    }
    void TearDown() override
    {
        // Detach the log from its file before the folder that holds it is removed.
        Log::SetLogFile({});
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    int Run()
    {
        // Drop the messages of an earlier run, so that a test with two runs matches the second
        // message on its own.
        errors.str("");
        return RunGame(options, errors);
    }

    std::filesystem::path folder;
    LaunchOptions options;
    std::ostringstream errors;
};

// Alpha is ignored and the tolerance is inclusive: against white with 40, a channel of 215 passes
// and 214 fails.
bool Near(Color32 a, Color32 b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
} // namespace

// The title scene's frame: the product name in white, centred, on the
// background colour. Tolerances: background pixels must match exactly (a
// flat fill); "text" pixels are those within 40 of white in every channel.
TEST_F(HeadlessRun, TitleScreenshotShowsTheNameCentred)
{
    options.scene = "title"; // the game starts on the loader unless told otherwise
    options.frames = 5;
    options.screenshot = (folder / "title.png").string();
    ASSERT_EQ(Run(), 0) << errors.str();
    std::string error;
    const FrameImage image = LoadPng(options.screenshot, error);
    ASSERT_EQ(image.width, 600) << error;
    ASSERT_EQ(image.height, 800);

    int textPixels = 0;
    // The bounds start inverted, so the first text pixel sets both of them. With no text pixel
    // they stay at 600 and 0, and the count check below reports the empty frame.
    int textLeft = image.width;
    int textRight = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const Color32 c = image.At(x, y);
            if (Near(c, Color32{255, 255, 255, 255}, 40))
            {
                ++textPixels;
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
                EXPECT_TRUE(y > 320 && y < 480) << "text pixel far from the centre at " << x << "," << y;
            }
            else if (y < 300 || y > 500)
            {
                // Pixels of rows 300 to 500 that are not near white go unchecked, since the
                // blended edges of the letters lie there. ASSERT stops at the first wrong pixel
                // instead of reporting thousands.
                ASSERT_EQ(c, TitleCard::kBackground) << "at " << x << "," << y;
            }
        }
    EXPECT_GT(textPixels, 1500) << "the name is not drawn";
    // Centred: the margins left and right of the name differ by a few pixels at most.
    EXPECT_NEAR(textLeft, image.width - 1 - textRight, 6);
    EXPECT_GT(textRight - textLeft, 250) << "the name is too small to read";
}

TEST_F(HeadlessRun, WritesTheLogIntoTheDataFolder)
{
    options.frames = 2;
    ASSERT_EQ(Run(), 0) << errors.str();
    // Detach the log first, so that the check reads a file that is no longer being written.
    Log::SetLogFile({});
    std::ifstream log(folder / "data" / "inkfish.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Closed cleanly after 2 frames"), std::string::npos) << text.str();
}

TEST_F(HeadlessRun, RefusesBadInputWithStatusTwo)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Run opens it.
    std::ofstream(folder / "bad.json") << R"([{"t": 0, "type": "tap", "x": 1, "y": 1}])";
    options.replay = (folder / "bad.json").string();
    EXPECT_EQ(Run(), kExitUsage);
    EXPECT_NE(errors.str().find("bad.json: event 0: \"type\" must be"), std::string::npos) << errors.str();

    // Without this the bad replay would still be set, and the second run could fail on it rather
    // than on the scene name.
    options.replay.clear();
    options.scene = "no-such-scene";
    EXPECT_EQ(Run(), kExitUsage);
    EXPECT_NE(errors.str().find("unknown scene \"no-such-scene\""), std::string::npos) << errors.str();
}

TEST_F(HeadlessRun, ScreenshotIntoAMissingFolderFails)
{
    options.frames = 1;
    // SetUp creates only the outer folder, so none of these three levels exists.
    options.screenshot = (folder / "no" / "such" / "folder" / "x.png").string();
    EXPECT_EQ(Run(), kExitUsage);
    EXPECT_NE(errors.str().find("cannot write"), std::string::npos) << errors.str();
}

// The replay path end to end: recorded input clicks the gallery's button and
// drags its list (reference-canvas positions for the 600 × 800 window).
TEST_F(HeadlessRun, ReplayClicksTheGalleryButtonAndDragsItsList)
{
    // Down and up on the same point make the click. The second gesture travels 250 units upward,
    // from y 400 to 650, which makes it a drag.
    std::ofstream(folder / "gallery.json") << R"([
        {"t": 0.10, "type": "down", "x": 986, "y": 1126},
        {"t": 0.20, "type": "up", "x": 986, "y": 1126},
        {"t": 0.40, "type": "down", "x": 410, "y": 400},
        {"t": 0.45, "type": "move", "x": 410, "y": 500},
        {"t": 0.50, "type": "move", "x": 410, "y": 650},
        {"t": 0.55, "type": "up", "x": 410, "y": 650}
    ])";
    options.scene = "gallery";
    options.replay = (folder / "gallery.json").string();
    options.frames = 60;
    // Must exist before Run, or the lines logged during the run would not be counted.
    LogCapture log;
    ASSERT_EQ(Run(), 0) << errors.str();
    EXPECT_EQ(log.Count("gallery button clicked"), 1);
    EXPECT_EQ(log.Count("gallery list drag begin"), 1);
    EXPECT_EQ(log.Count("gallery list drag end"), 1);
}
