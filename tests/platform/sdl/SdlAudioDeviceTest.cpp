/*
 * Exercises SdlAudioDevice with sound files made on the spot: silent WAV files written byte by
 * byte, plain text posing as OGG and, where sox is installed, a real OGG tone. Clips are loaded
 * and played through an open device, while lengths are read without one. A WAV length needs
 * nothing else, but an OGG length needs a living SdlSoundDecoder.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// Writes a silent 16-bit mono WAV file of `seconds` at `rate` samples per second.
void WriteWav(const std::filesystem::path& path, double seconds, std::uint32_t rate = 22050)
{
    // A fraction of a sample is cut off. Half a second at 8000 gives 4000 samples and, at two
    // bytes each, 8000 data bytes.
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // The bytes go out as they lie in memory, so the file is valid only on a little-endian
    // machine, as WAV demands.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // This size counts what follows it: 4 bytes for WAVE, 24 for the format chunk with its header
    // and 8 for the data header, 36 in all, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);        // PCM
    u16(1);        // mono
    u32(rate);
    u32(rate * 2); // byte rate
    u16(2);        // block align
    u16(16);       // bits
    out.write("data", 4);
    u32(dataBytes);
    const std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SdlAudio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("inkfish-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};
} // namespace

TEST_F(SdlAudio, OpensSilentlyWithoutASoundCardAndPlaysClips)
{
    // The tests run with SDL_AUDIODRIVER=dummy: no sound card is needed.
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->silent());

    WriteWav(folder / "long.wav", 2.0);
    const auto clip = device->LoadClip(folder / "long.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "long");
    EXPECT_NEAR(clip->length, 2.0, 0.01);
    // Loading the same file again must give the same clip, not a second copy.
    EXPECT_EQ(device->LoadClip(folder / "long.wav"), clip);

    const VoiceId voice = device->Play(*clip, 0.5f, false);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    // Voice 0 stands for no voice, so it can never be playing.
    EXPECT_FALSE(device->IsPlaying(0));
}

TEST_F(SdlAudio, UnreadableSoundsGiveNoClip)
{
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(folder / "noise.ogg") << "not a sound";
    EXPECT_EQ(device->LoadClip(folder / "noise.ogg"), nullptr);
    EXPECT_EQ(device->LoadClip(folder / "missing.wav"), nullptr);
}

TEST_F(SdlAudio, ReadsLengthsWithoutADevice)
{
    WriteWav(folder / "half.wav", 0.5, 8000);
    std::ofstream(folder / "noise.ogg") << "not a sound";
    const std::optional<double> half = SdlAudioDevice::ReadLength(folder / "half.wav");
    ASSERT_TRUE(half);
    EXPECT_NEAR(*half, 0.5, 1e-6);
    EXPECT_FALSE(SdlAudioDevice::ReadLength(folder / "noise.ogg"));
    EXPECT_FALSE(SdlAudioDevice::ReadLength(folder / "missing.ogg"));
}

TEST_F(SdlAudio, FallsBackToTheDummyDriverWhenTheSoundDeviceFails)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = SdlAudioDevice::Open();
    // The variable is restored before the assertions, since a failed ASSERT leaves the test at
    // once and would pass the bad driver name on to later tests.
    if (saved.empty())
        ::unsetenv("SDL_AUDIODRIVER");
    else
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->driver(), "dummy");
    EXPECT_TRUE(device->silent());
}

TEST_F(SdlAudio, MeasuresCompressedSoundsWithTheDecoderOnly)
{
    const auto ogg = folder / "tone.ogg";
    const std::string command = "sox -n -r 22050 -c 1 '" + ogg.string() + "' synth 1.5 sine 440 >/dev/null 2>&1";
    if (std::system("command -v sox >/dev/null 2>&1") != 0 || std::system(command.c_str()) != 0)
        GTEST_SKIP() << "sox is not installed, so no OGG file can be made";
    EXPECT_FALSE(SdlAudioDevice::ReadLength(ogg)) << "without an open mixer there is no decoder";
    {
        // The block limits the decoder's life, so the same file can be asked for before, during
        // and after it.
        SdlSoundDecoder decoder;
        ASSERT_TRUE(decoder.ok());
        const std::optional<double> length = SdlAudioDevice::ReadLength(ogg);
        ASSERT_TRUE(length);
        EXPECT_NEAR(*length, 1.5, 0.01);
        EXPECT_FALSE(SdlAudioDevice::ReadLength(folder / "missing.ogg"));
    }
    EXPECT_FALSE(SdlAudioDevice::ReadLength(ogg)) << "the decoder closed the mixer";
}
