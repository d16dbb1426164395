#pragma once
/// SoundContaner: the alternative sources of one kind of sound (three "pop"s,
/// the ten progress tones, the praise lines). A caller plays one of them at
/// random, a chosen one, or stops them all. Muting is the mixers' business.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

#include <span>
#include <string_view>
#include <vector>

class SoundContaner : public ComponentOf<SoundContaner>
{
public:
    /// The sources, in the order PlaySound counts them. Not owned: usually
    /// components of the same object (see AddTo). A destroyed source is skipped.
    std::vector<Ref<AudioSource>> sounds;

    /// Plays the source at a random index in [0, number of sources); the same
    /// source may come twice in a row. Does nothing when there is none.
    void PlayRandomSound();
    /// Plays the source at `index` from its start. An index outside the list
    /// logs a warning and plays nothing.
    void PlaySound(int index);
    /// Stops every source.
    void StopSound();

    /// Adds a container to `object` with one AudioSource per content sound
    /// name ("sounds/pop"), each routed to `mixer` (null: no mixer) at
    /// `volume`. A sound that cannot be loaded keeps its place as a silent
    /// source, so indices still match the names. Returns the container.
    static SoundContaner* AddTo(GameObject& object, std::span<const std::string_view> soundNames,
                                AudioMixer* mixer = &AudioMixer::Sounds(), float volume = 1.0f);
};
