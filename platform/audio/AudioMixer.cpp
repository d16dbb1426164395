/*
 * Holds the two shared mixers and turns a volume in decibels into the linear gain that sources
 * multiply by.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {}

AudioMixer& AudioMixer::Music()
{
    static AudioMixer mixer("Music");
    return mixer;
}

AudioMixer& AudioMixer::Sounds()
{
    static AudioMixer mixer("Sounds");
    return mixer;
}

AudioMixer* AudioMixer::Find(std::string_view name)
{
    if (name == Music().name())
        return &Music();
    if (name == Sounds().name())
        return &Sounds();
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value)
{
    // NaN must be refused here because clamp would let it through; infinities are clamped to the
    // ends.
    if (parameter != kVolumeParameter || std::isnan(value))
        return false;
    _volumeDb = std::clamp(value, kSilenceDb, kMaximumDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const
{
    if (parameter != kVolumeParameter)
        return false;
    value = _volumeDb;
    return true;
}

float AudioMixer::gain() const
{
    // The formula alone would give 0.0001 at -80 dB, not silence.
    if (_volumeDb <= kSilenceDb)
        return 0.0f;
    return std::pow(10.0f, _volumeDb / 20.0f);
}
