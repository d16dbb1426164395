/*
 * Checks that a mixer converts decibels to a linear gain, 10^(dB / 20), with the volume limited to
 * -80 to 20 dB and the bottom end treated as true silence. Bad names and values are refused
 * without changing any state.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(AudioMixer, VolumeInDecibelsGivesTheGain)
{
    struct Case
    {
        float db;
        float storedDb;
        float gain;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},
        {-80.0f, -80.0f, 0.0f},        // silence is exactly 0
        {-200.0f, -80.0f, 0.0f},       // clamped to silence
        {-6.0206f, -6.0206f, 0.5f},
        {-20.0f, -20.0f, 0.1f},
        {-79.9f, -79.9f, 1.0116e-4f},  // just above silence is not silent
        {40.0f, 20.0f, 10.0f},         // clamped to the maximum
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.db);
        AudioMixer mixer("Test");
        // An out-of-range volume is still accepted: 40 is stored as 20 and gives 10^(20 / 20) =
        // 10.
        ASSERT_TRUE(mixer.SetFloat("Volume", c.db));
        float read = 1.0f;
        ASSERT_TRUE(mixer.GetFloat("Volume", read));
        EXPECT_FLOAT_EQ(read, c.storedDb);
        // The tolerance is relative, 0.1 %, so that tiny gains are tested as strictly as large
        // ones; the 1e-9 keeps it above zero for silence.
        EXPECT_NEAR(mixer.gain(), c.gain, c.gain * 1e-3f + 1e-9f);
    }
}

TEST(AudioMixer, RefusesUnknownParametersAndNotANumber)
{
    AudioMixer mixer("Test");
    ASSERT_TRUE(mixer.SetFloat("Volume", -10.0f));
    EXPECT_FALSE(mixer.SetFloat("volume", 0.0f)) << "parameter names are exact";
    EXPECT_FALSE(mixer.SetFloat("Pitch", 0.0f));
    // NaN needs its own refusal, since comparisons with it are false and a plain clamp could let
    // it through.
    EXPECT_FALSE(mixer.SetFloat("Volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(mixer.volumeDb(), -10.0f);
    // An arbitrary marker: a failed read must leave the caller's variable untouched.
    float value = 123.0f;
    EXPECT_FALSE(mixer.GetFloat("Pitch", value));
    EXPECT_FLOAT_EQ(value, 123.0f);
}

TEST(AudioMixer, TheTwoMixersAreFoundByName)
{
    // Addresses are compared because both ways must reach the same shared mixer, not an equal
    // copy.
    EXPECT_EQ(AudioMixer::Find("Music"), &AudioMixer::Music());
    EXPECT_EQ(AudioMixer::Find("Sounds"), &AudioMixer::Sounds());
    EXPECT_NE(&AudioMixer::Music(), &AudioMixer::Sounds());
    EXPECT_EQ(AudioMixer::Find("Master"), nullptr);
}
