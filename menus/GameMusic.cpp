/*
 * Keeps one background music player going across scene loads and plays its tracks one after
 * another. AddTo builds the audio sources first and attaches the player last, so that Awake can
 * register it and start a track through ChangeTrack; Update calls ChangeTrack again once the
 * current track is no longer playing. The fades run as routines that change the volume of the
 * tracks, not which one plays.
 */
#include "menus/GameMusic.h"

#include "menus/GameSounds.h"
#include "menus/SoundClips.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/util/Random.h"

#include <algorithm>
#include <memory>

namespace
{
Ref<GameMusic>& Registered()
{
    static Ref<GameMusic> instance;
    return instance;
}
} // namespace

GameMusic* GameMusic::Instance()
{
    return Registered().get();
}

void GameMusic::Awake()
{
    if (GameMusic* existing = Instance(); existing && existing != this)
    {
        // The run already has its player (it survived a scene load): this one goes.
        Object::Destroy(gameObject());
        // Returning before ChangeTrack keeps the duplicate from playing over the registered
        // player.
        return;
    }
    Registered() = Ref<GameMusic>(this);
    ChangeTrack();
}

void GameMusic::OnDestroy()
{
    // A duplicate destroyed from Awake was never registered, so it must not clear the surviving
    // player's entry.
    if (Instance() == this)
        Registered().Reset();
}

void GameMusic::ChangeTrack()
{
    if (music.empty())
        return;
    if (AudioSource* playing = currentMusic.get())
        playing->Stop();
    const int count = static_cast<int>(music.size());
    // -1 holds only until the first pick, after which the tracks go in order. With two tracks the
    // default 2 gives 3 % 2 = 1; with three, -5 gives (-4 % 3 + 3) % 3 = 2.
    if (currentMusicIndex == -1)
        currentMusicIndex = Random::Range(0, count);
    else
        currentMusicIndex = ((currentMusicIndex + 1) % count + count) % count; // a negative content value wraps too
    currentMusic = music[static_cast<std::size_t>(currentMusicIndex)];
    if (AudioSource* next = currentMusic.get())
        next->Play();
}

void GameMusic::Update()
{
    const AudioSource* playing = currentMusic.get();
    if (!playing || !playing->isPlaying())
        ChangeTrack();
}

Routine GameMusic::FadeOut(float time)
{
    return Fade(time, false);
}

Routine GameMusic::FadeIn(float time)
{
    return Fade(time, true);
}

Routine GameMusic::Fade(float time, bool fadeIn)
{
    float elapsed = 0.0f;
    while (elapsed < time)
    {
        elapsed += Time::smoothDeltaTime();
        const float t = std::min(elapsed / time, 1.0f);
        SetVolume(fadeIn ? t : 1.0f - t);
        co_await WaitForFrame();
    }
    SetVolume(fadeIn ? 1.0f : 0.0f);
}

void GameMusic::SetVolume(float volume)
{
    // ChangeTrack does not touch the volume, so all tracks are set: one that starts during a fade
    // is already at the faded level.
    for (const Ref<AudioSource>& track : music)
        if (AudioSource* source = track.get())
            source->volume = volume;
}

GameMusic* GameMusic::AddTo(GameObject& object, std::span<const std::string_view> trackNames)
{
    // The tracks exist before the player, so that a player added to a live
    // object finds them when it is created.
    auto player = std::make_unique<GameMusic>();
    for (std::string_view trackName : trackNames)
    {
        auto* source = object.AddComponent<AudioSource>();
        source->clip = SoundClips::Load(trackName);
        source->outputAudioMixerGroup = &AudioMixer::Music();
        player->music.emplace_back(source);
    }
    return static_cast<GameMusic*>(object.AttachComponent(std::move(player)));
}

GameMusic* GameMusic::CreateForRun(Scene& scene)
{
    GameObject* object = scene.CreateGameObject("Game Music");
    GameMusic* player = AddTo(*object, GameSounds::kMusic);
    Object::DontDestroyOnLoad(object);
    return player;
}
