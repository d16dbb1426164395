/*
 * Plays one clip as at most one voice on an audio device. Play stores the voice, its device and
 * the gain it sent; LateUpdate compares against that gain, and Stop clears voice and device, also
 * on disable and destroy.
 */
#include "platform/engine/audio/AudioSource.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

// The voice and device are left out, so stopping the copy cannot silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), volume(other.volume), loop(other.loop),
      playOnAwake(other.playOnAwake), outputAudioMixerGroup(other.outputAudioMixerGroup)
{
}

float AudioSource::EffectiveGain() const
{
    // std::clamp would let NaN through, hence the finite check. Volume 0.5 in a group of gain 0.5
    // gives 0.25.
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
    Stop();
    // Remembered because the voice number belongs to this device, even if another becomes current.
    _device = &AudioDevice::Current();
    _appliedGain = EffectiveGain();
    _voice = _device->Play(*clip, _appliedGain, loop);
}

void AudioSource::Stop()
{
    if (_voice != 0 && _device)
        _device->Stop(_voice);
    _voice = 0;
    _device = nullptr;
}

bool AudioSource::isPlaying() const
{
    return _voice != 0 && _device && _device->IsPlaying(_voice);
}

double AudioSource::time() const
{
    return isPlaying() ? _device->Position(_voice) : 0.0;
}

void AudioSource::OnEnable()
{
    if (playOnAwake)
        Play();
}

void AudioSource::LateUpdate()
{
    // Volume and mixer changes of this frame reach the device once, here.
    if (!isPlaying())
        return;
    const float gain = EffectiveGain();
    if (gain != _appliedGain)
    {
        _device->SetGain(_voice, gain);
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
