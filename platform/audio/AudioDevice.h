#pragma once
/// The audio device: decodes clips and plays voices. The SDL_mixer backend
/// plays them on the sound card; the silent device plays nothing but keeps
/// each voice's time, so "is playing" and track endings behave the same.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>

/// A voice: one playing of a clip. 0 is no voice.
using VoiceId = std::uint32_t;

class AudioDevice
{
public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The device sources play through: the one the backend installed, else a
    /// process-wide silent device. Never null.
    static AudioDevice& Current();
    /// Installs the current device (non-owning); null goes back to silence.
    static void SetCurrent(AudioDevice* device);

    /// A number no other device of this run has; sources remember it to tell
    /// whether the device they played on still exists.
    std::uint64_t serial() const { return _serial; }
    /// The live device with this serial, or null once it is destroyed.
    static AudioDevice* FindLive(std::uint64_t serial);

    /// Loads a sound file (WAV, OGG, FLAC, MP3 or Opus where the backend
    /// decodes them). A missing or unreadable file logs a warning and returns
    /// null. Loading the same path again returns the same clip.
    virtual std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& path) = 0;

    /// Starts a voice of the clip at a linear gain (0..1, the source volume
    /// times its mixer's gain); a looping voice plays until stopped.
    virtual VoiceId Play(const AudioClip& clip, float gain, bool loop) = 0;
    /// Stops a voice; stopping an ended or unknown voice does nothing.
    virtual void Stop(VoiceId voice) = 0;
    /// True while the voice plays (a non-looping voice ends after its clip).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Changes the gain of a playing voice.
    virtual void SetGain(VoiceId voice, float gain) = 0;
    /// Seconds played into the clip (wrapping for a loop); 0 when not playing.
    virtual double Position(VoiceId voice) const = 0;
    /// Stops every voice.
    virtual void StopAll() = 0;
    /// True when nothing reaches a speaker.
    virtual bool silent() const = 0;

private:
    std::uint64_t _serial;
};
