#pragma once
/// AudioSource: a component that plays a clip through the current audio
/// device, at its volume times its mixer's gain. Playback runs on real time:
/// the time scale does not slow it down.

#include "platform/engine/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

#include <memory>

class AudioSource : public ComponentOf<AudioSource>
{
public:
    AudioSource() = default;
    /// Copies the authored fields; the copy is not playing.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;

    /// The clip Play starts (shared, read-only).
    std::shared_ptr<const AudioClip> clip;
    /// Linear volume, 0..1 (values outside are clamped when applied).
    float volume = 1.0f;
    /// Plays the clip again and again until stopped.
    bool loop = false;
    /// Starts playing whenever the component is activated.
    bool playOnAwake = false;
    /// The mixer the sound goes through (Music or Sounds); null plays at the
    /// source's own volume. Not owned: the mixers live for the whole run.
    AudioMixer* outputAudioMixerGroup = nullptr;

    /// Plays the clip from its start (restarting it if it plays). Does
    /// nothing without a clip; logs a warning when the source is inactive.
    void Play();
    /// Stops playing; does nothing when not playing.
    void Stop();
    /// True while the clip plays (false once a non-looping clip has ended).
    bool isPlaying() const;
    /// Seconds played into the clip; 0 when not playing.
    double time() const;

    /// The gain sent to the device: volume (clamped to 0..1) × mixer gain.
    float EffectiveGain() const;
    /// The device's voice of the current playing (0 when none); for
    /// diagnostics and tests.
    VoiceId voice() const { return _voice; }

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The device the voice plays on, or null when it has been destroyed
    /// (a source may outlive the device at shutdown).
    AudioDevice* Device() const;

    VoiceId _voice = 0;
    std::uint64_t _deviceSerial = 0; // the device the voice plays on
    float _appliedGain = -1.0f;
};
