/*
 * Checks how an audio source drives voices on the current device. Play asks the device for a
 * voice, frame steps move the device's time forward and pass on volume changes, and the source
 * learns from the device whether its voice still runs. The device is silent and keeps engine time,
 * so clip ends can be tested with exact steps. The current device and the mixers are shared
 * between tests, which is why the fixture sets one up and restores the other.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "tests/platform/audio/WavFixture.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

namespace
{
// A scene with one audio source on a silent device that keeps the engine's
// real time, as in headless runs.
class AudioSourceTest : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        // Must precede Load, so that the source finds this device from its first activation.
        AudioDevice::SetCurrent(&device);
        // The clip lasts 1.0 s, which the step counts below rely on: four steps of 0.25 s reach
        // its end.
        WriteWav(folder.path / "tune.wav", WavFormat{8000, 1, 16, 1.0});
        clip = device.LoadClip(folder.path / "tune.wav");
        ASSERT_TRUE(clip);
        Load([this](Scene& scene) {
            holder = scene.CreateGameObject("Speaker");
            source = holder->AddComponent<AudioSource>();
            source->clip = clip;
        });
    }
    void TearDown() override
    {
        // The device is a member of the fixture and dies with it, so it is withdrawn first. The
        // mixer outlives the test and goes back to 0 dB, or a muted volume would leak into the
        // next one.
        AudioDevice::SetCurrent(nullptr);
        AudioMixer::Music().SetFloat("Volume", 0.0f);
    }

    TempFolder folder;
    SilentAudioDevice device;
    std::shared_ptr<const AudioClip> clip;
    GameObject* holder = nullptr;
    AudioSource* source = nullptr;
};
} // namespace

TEST_F(AudioSourceTest, IsPlayingUntilTheClipEndsInHeadlessTime)
{
    // Moves the clock before Play, so the 0.75 s read later shows that the position counts from
    // Play and not from the start of the device.
    StepFrames(1, 0.25f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepFrames(3, 0.25f); // 0.75 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.75, 1e-3);
    StepFrames(1, 0.25f); // 1.0 s: the clip has ended
    EXPECT_FALSE(source->isPlaying());
    // Once the clip has ended the position reads 0 again, not the clip's length.
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, PlaysOnRealTimeWhateverTheTimeScale)
{
    Time::SetTimeScale(0.0f);
    source->Play();
    // 1.25 s of real time, enough to pass the end of the clip.
    StepFrames(5, 0.25f);
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(source->isPlaying()) << "a frozen game must not freeze the music";
}

TEST_F(AudioSourceTest, LoopsAndRestarts)
{
    source->loop = true;
    source->Play();
    // 2.5 s, two and a half times through the clip.
    StepFrames(10, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    const VoiceId first = source->voice();
    source->Play();
    EXPECT_NE(source->voice(), first);
    EXPECT_FALSE(device.IsPlaying(first)) << "Play restarts instead of stacking voices";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMixerReachTheDeviceOncePerFrame)
{
    source->outputAudioMixerGroup = &AudioMixer::Music();
    source->volume = 0.5f;
    source->Play();
    // The gain already applies when Play returns, without a frame in between. Later changes wait
    // for the next frame.
    EXPECT_FLOAT_EQ(device.Gain(source->voice()), 0.5f);
    AudioMixer::Music().SetFloat("Volume", -80.0f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(device.Gain(source->voice()), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source keeps playing";
    AudioMixer::Music().SetFloat("Volume", 0.0f);
    // With the mixer back at 0 dB, or gain 1, the result shows the clamp alone: 1 * 1 = 1.
    source->volume = 2.0f; // clamped to 1
    StepFrames(1);
    EXPECT_FLOAT_EQ(device.Gain(source->voice()), 1.0f);
}

TEST_F(AudioSourceTest, DeactivationStopsAndDisabledSourcesDoNotPlay)
{
    source->Play();
    holder->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("WARNING: Cannot play a disabled audio source: Speaker"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnActivationAndACopyIsSilent)
{
    source->playOnAwake = true;
    // The source was already active when the flag was set, so it takes an off and on to trigger
    // it.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    AudioSource* copy = Object::Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip, clip);
    EXPECT_TRUE(copy->playOnAwake);
    EXPECT_NE(copy->voice(), source->voice()) << "a copy must not share the original's voice";
}

// The inner block destroys the device while its voice is still playing. Everything the source does
// afterwards, including a frame, Stop and deactivation, must cope with a voice whose device is
// gone.
TEST_F(AudioSourceTest, ASourceOutlivingItsDeviceStopsQuietly)
{
    {
        SilentAudioDevice shortLived;
        AudioDevice::SetCurrent(&shortLived);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_EQ(&AudioDevice::Current() == &device, false) << "a destroyed device stays current";
    EXPECT_FALSE(source->isPlaying());
    StepFrames(1);
    source->Stop();
    holder->SetActive(false);
    // Puts the fixture's device back so the rest of the teardown starts from the usual state.
    AudioDevice::SetCurrent(&device);
}

TEST_F(AudioSourceTest, NoClipMeansNothingPlays)
{
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // The device is asked too, so a voice started without a clip could not go unnoticed.
    EXPECT_EQ(device.playingCount(), 0);
}
