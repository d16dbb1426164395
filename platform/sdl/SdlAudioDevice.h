#pragma once
/// The SDL_mixer audio device. Every clip is decoded into memory and played
/// on a mixing channel. Without a sound card it falls back to SDL's dummy
/// driver and runs silent; it never fails to start.

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

/// SDL_mixer's decoders without a sound device: while it exists the mixer is
/// open on SDL's dummy driver, so ReadLength can measure OGG, FLAC, MP3 and
/// Opus files in headless runs. Nothing is played.
class SdlSoundDecoder
{
public:
    SdlSoundDecoder();
    ~SdlSoundDecoder();
    SdlSoundDecoder(const SdlSoundDecoder&) = delete;
    SdlSoundDecoder& operator=(const SdlSoundDecoder&) = delete;
    /// False when even the dummy driver could not start (WAV still works).
    bool ok() const { return _open; }

private:
    bool _open = false;
};

class SdlAudioDevice : public AudioDevice
{
public:
    /// Number of sounds that can play at once.
    static constexpr int kChannels = 32;

    /// Opens the sound device (or the dummy driver when there is none).
    /// Returns null only when even the dummy driver cannot start; the caller
    /// then uses a SilentAudioDevice.
    static std::unique_ptr<SdlAudioDevice> Open();
    /// Reads a sound file's length for the silent device of headless runs:
    /// WAV files from their header, other formats with SDL_mixer's decoders,
    /// which need an open mixer (a device, or an SdlSoundDecoder). None when
    /// the file cannot be read.
    static std::optional<double> ReadLength(const std::filesystem::path& path);

    ~SdlAudioDevice() override;

    std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& path) override;
    VoiceId Play(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetGain(VoiceId voice, float gain) override;
    double Position(VoiceId voice) const override;
    void StopAll() override;
    bool silent() const override { return _dummy; }

    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return _driver; }

private:
    SdlAudioDevice() = default;
    int ChannelOf(VoiceId voice) const;

    struct ChannelState
    {
        VoiceId voice = 0;
        std::uint32_t startTicks = 0;
        double length = 0.0;
        bool loop = false;
    };

    std::string _driver;
    bool _dummy = false;
    bool _forcedDummy = false; // the dummy driver was forced by a hint
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::unordered_map<std::uint32_t, Mix_Chunk*> _chunks;
    std::vector<ChannelState> _channels;
    VoiceId _nextVoice = 1;
    std::uint32_t _nextClip = 1;
};
