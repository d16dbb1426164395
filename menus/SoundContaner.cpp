/*
 * Plays, by index or at random, one of a list of audio sources, stops them all, and builds such a
 * list from sound names. Random play goes through PlaySound, so both share its range check and its
 * skipping of a source that is gone.
 */
#include "menus/SoundContaner.h"

#include "menus/SoundClips.h"
#include "platform/engine/util/Random.h"
#include "platform/log/Log.h"

void SoundContaner::PlayRandomSound()
{
    // An empty container stays silent here, while PlaySound(0) on it would log a warning.
    if (sounds.empty())
        return;
    PlaySound(Random::Range(0, static_cast<int>(sounds.size())));
}

void SoundContaner::PlaySound(int index)
{
    // With three sources, 0 to 2 pass, while -1 and 3 are logged.
    if (index < 0 || index >= static_cast<int>(sounds.size()))
    {
        Log::Warning("Sound container " + name() + " has no sound " + std::to_string(index) + " (it has "
                     + std::to_string(sounds.size()) + ")");
        return;
    }
    if (AudioSource* source = sounds[static_cast<std::size_t>(index)].get())
        source->Play();
}

void SoundContaner::StopSound()
{
    for (const Ref<AudioSource>& sound : sounds)
        if (AudioSource* source = sound.get())
            source->Stop();
}

SoundContaner* SoundContaner::AddTo(GameObject& object, std::span<const std::string_view> soundNames, AudioMixer* mixer,
                                    float volume)
{
    auto* container = object.AddComponent<SoundContaner>();
    for (std::string_view soundName : soundNames)
    {
        auto* source = object.AddComponent<AudioSource>();
        source->clip = SoundClips::Load(soundName);
        source->outputAudioMixerGroup = mixer;
        source->volume = volume;
        container->sounds.emplace_back(source);
    }
    return container;
}
