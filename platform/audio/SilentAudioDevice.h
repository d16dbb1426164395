#pragma once
/// An audio device that makes no sound but keeps each voice's time, read from
/// a clock (by default the engine's real time, which headless runs step at a
/// fixed rate), so "is playing" turns false when a clip would have ended.

#include "platform/audio/AudioDevice.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

class SilentAudioDevice : public AudioDevice
{
public:
    /// Returns a clock reading in seconds.
    using ClockFunction = std::function<double()>;
    /// Returns the length in seconds of a sound file, or none when the file
    /// cannot be read.
    using LengthReader = std::function<std::optional<double>(const std::filesystem::path&)>;

    /// `clock` defaults to the engine's real time since start-up; `reader`
    /// defaults to ReadWavLength (WAV files only).
    explicit SilentAudioDevice(ClockFunction clock = {}, LengthReader reader = {});

    /// Reads the length of a RIFF/WAVE file from its "fmt " and "data" chunks
    /// without decoding it; none for anything else or a damaged header.
    static std::optional<double> ReadWavLength(const std::filesystem::path& path);

    std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& path) override;
    VoiceId Play(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetGain(VoiceId voice, float gain) override;
    double Position(VoiceId voice) const override;
    void StopAll() override;
    bool silent() const override { return true; }

    /// The gain last set for a voice (for tests of volume and mixers); 0 when
    /// the voice is not playing.
    float Gain(VoiceId voice) const;
    /// Number of voices playing now.
    int playingCount() const;

private:
    struct Voice
    {
        double start = 0.0;
        double length = 0.0;
        float gain = 1.0f;
        bool loop = false;
    };
    const Voice* Find(VoiceId voice) const;

    ClockFunction _clock;
    LengthReader _reader;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    std::uint32_t _nextClip = 1;
};
