#pragma once
/// Audio mixer groups: a source routed to a mixer is played at its own volume
/// times the mixer's gain. Each mixer exposes one parameter, "Volume", in
/// decibels: 0 is full volume and -80 (or lower) is silence.

#include <string>
#include <string_view>

class AudioMixer
{
public:
    /// The name of the exposed parameter.
    static constexpr std::string_view kVolumeParameter = "Volume";
    /// Volumes at or below this many dB are silent.
    static constexpr float kSilenceDb = -80.0f;
    /// Highest accepted volume in dB (a boost of 10×).
    static constexpr float kMaximumDb = 20.0f;

    explicit AudioMixer(std::string name);

    /// The mixer of the music ("Music") and of the sound effects ("Sounds");
    /// both live for the whole run.
    static AudioMixer& Music();
    static AudioMixer& Sounds();
    /// One of the two mixers by name, or null.
    static AudioMixer* Find(std::string_view name);

    const std::string& name() const { return _name; }

    /// Sets an exposed parameter. Only "Volume" exists: it takes decibels,
    /// clamped to [kSilenceDb, kMaximumDb]. Returns false (and changes
    /// nothing) for another name or a value that is not a number.
    bool SetFloat(std::string_view parameter, float value);
    /// Reads an exposed parameter into `value`; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& value) const;

    /// The volume in dB.
    float volumeDb() const { return _volumeDb; }
    /// The linear gain of the volume: 10^(dB / 20), exactly 0 at -80 dB.
    float gain() const;

private:
    std::string _name;
    float _volumeDb = 0.0f;
};
