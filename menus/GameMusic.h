#pragma once
/// GameMusic: the background music, one player per run. It plays its tracks
/// one after another without end (a track that ends starts the next one) and
/// fades them out and in, for instance while an exam runs. Muting is the
/// mixers' business ("Volume" of AudioMixer::Music()).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/audio/AudioSource.h"

#include <span>
#include <string_view>
#include <vector>

class Scene;

class GameMusic : public ComponentOf<GameMusic>
{
public:
    /// The tracks (not owned; usually components of the player's object).
    std::vector<Ref<AudioSource>> music;
    /// The track playing, or none.
    Ref<AudioSource> currentMusic;
    /// Position of the track playing in `music`. The first track played is
    /// the one after this index (so the default 2 starts at 3 modulo the
    /// number of tracks); -1 starts with a random track.
    int currentMusicIndex = 2;

    /// The player of this run, or null before one is created.
    static GameMusic* Instance();

    /// Stops the track playing and plays the next one (a random one when
    /// currentMusicIndex is -1). Does nothing without tracks.
    void ChangeTrack();
    /// Routines to start on the player (StartCoroutine): they bring the volume
    /// of every track from 1 to exactly 0 (FadeOut) or from 0 to exactly 1
    /// (FadeIn) over `time` seconds of smoothed frame time. The track keeps
    /// playing at volume 0, so a fade never changes the track. A `time` of 0
    /// or less sets the end volume at once.
    Routine FadeOut(float time);
    Routine FadeIn(float time);

    /// Adds a player to `object` with one AudioSource per content track name
    /// ("music/bubbles"), routed to AudioMixer::Music(). A track that cannot
    /// be loaded stays in the list as silence. The player is created (and
    /// starts its first track) when the object is activated in a live scene.
    static GameMusic* AddTo(GameObject& object, std::span<const std::string_view> trackNames);
    /// Creates the run's player: a root object "Game Music" of `scene` that
    /// survives scene loads, with the shipped tracks (GameSounds::kMusic).
    /// Call it from the builder of every scene that has music; when the
    /// player already exists, the new one removes itself as it is created.
    static GameMusic* CreateForRun(Scene& scene);

    GameMusic() = default;
    GameMusic(const GameMusic& other) = default;
    GameMusic& operator=(const GameMusic&) = delete;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine Fade(float time, bool fadeIn);
    void SetVolume(float volume);
};
