/*
 * Checks the silent audio device against WAV files written on the spot and a clock the tests turn
 * by hand. The length reader is tried first, on whole and damaged headers. The fixture then loads
 * a one-second clip, and its tests start voices and assign new times to see which voices still
 * play and at what position.
 */
#include "platform/audio/SilentAudioDevice.h"
#include "platform/log/Log.h"
#include "tests/platform/audio/WavFixture.h"

#include <gtest/gtest.h>

TEST(ReadWavLength, ReadsTheLengthFromTheHeader)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        WavFormat format;
        std::optional<double> length;
    };
    const Case cases[] = {
        {"mono 16-bit", {8000, 1, 16, 1.0}, 1.0},
        {"stereo 8-bit", {11025, 2, 8, 0.4}, 0.4},
        {"chunk before fmt", {8000, 1, 16, 0.25, true}, 0.25},
        {"zero byte rate", {8000, 1, 16, 1.0, false, true}, std::nullopt},
        {"cut inside the header", {8000, 1, 16, 1.0, false, false, 20}, std::nullopt},
        {"cut before any chunk", {8000, 1, 16, 1.0, false, false, 11}, std::nullopt},
    };
    // Each case overwrites the same clip.wav. Cut to 20 bytes, the file keeps the 12-byte RIFF
    // header and the 8-byte start of the fmt chunk but none of its body.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = folder.path / "clip.wav";
        WriteWav(path, c.format);
        const std::optional<double> length = SilentAudioDevice::ReadWavLength(path);
        // A mismatch ends the test here, so the comparison below never dereferences an absent
        // expected length.
        ASSERT_EQ(length.has_value(), c.length.has_value());
        if (length)
        {
            EXPECT_NEAR(*length, *c.length, 1e-9);
        }
    }
    std::ofstream(folder.path / "text.wav") << "RIFF????WAVEjunk";
    EXPECT_FALSE(SilentAudioDevice::ReadWavLength(folder.path / "text.wav"));
    EXPECT_FALSE(SilentAudioDevice::ReadWavLength(folder.path / "missing.wav"));
}

namespace
{
class SilentDevice : public ::testing::Test
{
protected:
    // The device gets a callback that reads now through this, so assigning now moves its time.
    // Because now is declared before device, it already holds 10.0 when the device is built.
    SilentDevice() : device([this] { return now; })
    {
        WriteWav(folder.path / "one.wav", WavFormat{8000, 1, 16, 1.0});
        clip = device.LoadClip(folder.path / "one.wav");
    }
    TempFolder folder;
    double now = 10.0;
    SilentAudioDevice device;
    std::shared_ptr<const AudioClip> clip;
};
} // namespace

TEST_F(SilentDevice, AVoiceEndsAfterTheClipsLength)
{
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length, 1.0);
    EXPECT_EQ(device.LoadClip(folder.path / "one.wav"), clip) << "a path is decoded once";
    const VoiceId voice = device.Play(*clip, 0.5f, false);
    EXPECT_TRUE(device.IsPlaying(voice));
    now = 10.6;
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.Position(voice), 0.6, 1e-9);
    EXPECT_FLOAT_EQ(device.Gain(voice), 0.5f);
    // Started at 10.0 with length 1.0, the voice has elapsed time equal to its length at 11.0, and
    // that instant already counts as finished.
    now = 11.0;
    EXPECT_FALSE(device.IsPlaying(voice)) << "still playing at the clip's end";
    EXPECT_DOUBLE_EQ(device.Position(voice), 0.0);
    EXPECT_EQ(device.playingCount(), 0);
}

TEST_F(SilentDevice, ALoopingVoicePlaysUntilStoppedAndWraps)
{
    const VoiceId voice = device.Play(*clip, 1.0f, true);
    // 13.25 - 10.0 is 3.25 seconds: three full rounds of the clip plus 0.25.
    now = 13.25;
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.Position(voice), 0.25, 1e-9);
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    device.Stop(voice); // stopping twice is harmless
}

TEST_F(SilentDevice, VoicesAreIndependent)
{
    const VoiceId first = device.Play(*clip, 1.0f, false);
    now = 10.5;
    const VoiceId second = device.Play(*clip, 1.0f, false);
    // The first voice covers 10.0 to 11.0 and the second 10.5 to 11.5, so 11.2 lies between their
    // ends.
    now = 11.2;
    EXPECT_FALSE(device.IsPlaying(first));
    EXPECT_TRUE(device.IsPlaying(second));
    EXPECT_NE(first, second);
    device.StopAll();
    EXPECT_FALSE(device.IsPlaying(second));
}

TEST_F(SilentDevice, AnUnreadableFileGivesNoClipAndAWarning)
{
    std::ofstream(folder.path / "bad.wav") << "nothing";
    LogCapture log;
    EXPECT_EQ(device.LoadClip(folder.path / "bad.wav"), nullptr);
    EXPECT_TRUE(log.Contains("WARNING: Cannot read sound"));
}
