/*
 * Plays a clip as one device voice and keeps its volume up to date. Play records the voice
 * together with its device's serial, and later calls reach that device through Device(), so a
 * destroyed device simply reads as not playing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), volume(other.volume), loop(other.loop),
      playOnAwake(other.playOnAwake), outputAudioMixerGroup(other.outputAudioMixerGroup)
{
}

float AudioSource::EffectiveGain() const
{
    // A NaN or infinite volume counts as silence.
    const float own = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return own * (outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f);
}

void AudioSource::Play()
{
    if (!clip)
        return;
    if (!isActiveAndEnabled())
    {
        Log::Warning("Cannot play a disabled audio source: " + name());
        return;
    }
    // The old voice is stopped before the serial is overwritten, because it may belong to a device
    // that is no longer current.
    Stop();
    AudioDevice& device = AudioDevice::Current();
    _deviceSerial = device.serial();
    _appliedGain = EffectiveGain();
    _voice = device.Play(*clip, _appliedGain, loop);
}

AudioDevice* AudioSource::Device() const
{
    return _voice != 0 ? AudioDevice::FindLive(_deviceSerial) : nullptr;
}

void AudioSource::Stop()
{
    if (AudioDevice* device = Device())
        device->Stop(_voice);
    // Cleared even when the device is gone, so the stale voice number is not used again.
    _voice = 0;
    _deviceSerial = 0;
}

bool AudioSource::isPlaying() const
{
    const AudioDevice* device = Device();
    return device && device->IsPlaying(_voice);
}

double AudioSource::time() const
{
    const AudioDevice* device = Device();
    return device && device->IsPlaying(_voice) ? device->Position(_voice) : 0.0;
}

void AudioSource::OnEnable()
{
    if (playOnAwake)
        Play();
}

void AudioSource::LateUpdate()
{
    // Volume and mixer changes of this frame reach the device once, here.
    AudioDevice* device = Device();
    if (!device || !device->IsPlaying(_voice))
        return;
    const float gain = EffectiveGain();
    // An exact comparison works because _appliedGain stores the very value last sent.
    if (gain != _appliedGain)
    {
        device->SetGain(_voice, gain);
        _appliedGain = gain;
    }
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}
