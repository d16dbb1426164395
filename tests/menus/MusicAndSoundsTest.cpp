/*
 * Runs the music player, the sound containers, clip loading by name and the button's press effects
 * on headless scenes with a silent audio device. FakeSounds makes that device current and supplies
 * clip lengths from a map, so a test decides how long a track lasts and reaches its end by
 * stepping scene time. The fixtures build the objects; the tests then read indices, volumes and
 * mixer groups from the components, gains and the number of playing voices from the device, and
 * warnings from the log. Random choices follow a seed set beforehand, so they come out the same on
 * each run.
 */
#include "menus/ButtonSound.h"
#include "menus/GameSounds.h"
#include "menus/GameMusic.h"
#include "menus/SoundClips.h"
#include "menus/SoundContaner.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/engine/util/Random.h"
#include "platform/storage/Resources.h"
#include "tests/support/HeadlessScene.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Clips of made-up files whose lengths the test chooses; "broken" files cannot be read.
class FakeSounds
{
public:
    // The device gets a lookup that takes the bare file name, so "sounds/pop.wav" is found under
    // "pop" whatever its folder or extension. A name without an entry gives nullopt, which stands
    // for a file that can't be read, even if it exists on disk.
    FakeSounds()
        : device({}, [this](const std::filesystem::path& path) -> std::optional<double> {
              auto found = lengths.find(path.stem().string());
              if (found == lengths.end())
                  return std::nullopt;
              return found->second;
          })
    {
        AudioDevice::SetCurrent(&device);
    }
    // The device is a member and dies right after this body, so it must stop being the current one
    // first.
    ~FakeSounds() { AudioDevice::SetCurrent(nullptr); }

    std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds)
    {
        // The length is stored before the load, so that the lookup already finds the name. Using a
        // name again overwrites its length.
        lengths[name] = seconds;
        return device.LoadClip(name + ".wav");
    }

    // Declared ahead of the device, whose lookup reads it: members are built in this order and
    // destroyed in reverse, so the map outlives the device.
    std::map<std::string, double> lengths;
    SilentAudioDevice device;
};

// Adds an AudioSource playing `clip` to `object`.
AudioSource* AddSource(GameObject& object, std::shared_ptr<const AudioClip> clip)
{
    auto* source = object.AddComponent<AudioSource>();
    source->clip = std::move(clip);
    return source;
}

class GameMusicTest : public HeadlessSceneTest
{
protected:
    // A scene with one player of `count` tracks of `seconds` each, starting
    // after `index`. The tracks are stored in `tracks`.
    void LoadPlayer(int count, double seconds, int index = 2)
    {
        // The scene is remembered so that a test can add a second player to it while the first one
        // runs.
        liveScene = &Load([&](Scene& scene) {
            GameObject* object = scene.CreateGameObject("Music");
            // The player is filled before it is attached, so whatever runs on attaching already
            // sees its tracks and start index.
            auto player = std::make_unique<GameMusic>();
            for (int i = 0; i < count; ++i)
            {
                tracks.push_back(AddSource(*object, sounds.Clip("track" + std::to_string(i), seconds)));
                player->music.emplace_back(tracks.back());
            }
            player->currentMusicIndex = index;
            object->AttachComponent(std::move(player));
        });
    }

    int Playing() const
    {
        const GameMusic* player = GameMusic::Instance();
        // -2 means there is no player, which keeps it apart from -1, the index that asks for a
        // random start.
        return player ? player->currentMusicIndex : -2;
    }

    FakeSounds sounds;
    std::vector<AudioSource*> tracks;
    Scene* liveScene = nullptr;
};
} // namespace

TEST_F(GameMusicTest, PlaysTheTracksInOrderFromTheOneAfterTheStartIndex)
{
    // The start index is 2 and play begins one further on, wrapped by the count: (2 + 1) % 3 = 0.
    LoadPlayer(3, 1.0);
    std::vector<int> order{Playing()};
    // Each track lasts a second: step past four track ends.
    for (int k = 0; k < 4; ++k)
    {
        StepSeconds(1.0f);
        // One more frame lets the player notice that the track has ended and start the next.
        StepFrames(1);
        order.push_back(Playing());
    }
    // The first entry was read before any stepping; the four track ends then add 1, 2, 0 and 1,
    // wrapping after the last track.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    int playingNow = 0;
    for (AudioSource* track : tracks)
        playingNow += track->isPlaying() ? 1 : 0;
    EXPECT_EQ(playingNow, 1) << "exactly one track plays";
    EXPECT_TRUE(tracks[1]->isPlaying());
}

TEST(GameMusic, StartIndexMinusOneStartsAtRandomThenGoesOnInOrder)
{
    FakeSounds sounds;
    std::vector<int> firsts;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        // Seeded before the load, because the first track is picked while the scene starts.
        Random::InitState(seed);
        HeadlessScene run;
        run.Load([&](Scene& scene) {
            GameObject* object = scene.CreateGameObject("Music");
            auto player = std::make_unique<GameMusic>();
            for (int i = 0; i < 4; ++i)
                player->music.emplace_back(AddSource(*object, sounds.Clip("t" + std::to_string(i), 1.0)));
            player->currentMusicIndex = -1;
            object->AttachComponent(std::move(player));
        });
        const int first = GameMusic::Instance()->currentMusicIndex;
        ASSERT_GE(first, 0);
        ASSERT_LT(first, 4);
        run.StepSeconds(1.0f);
        run.StepFrames(1);
        // Only the start is random: from 3, say, the next track is (3 + 1) % 4 = 0.
        EXPECT_EQ(GameMusic::Instance()->currentMusicIndex, (first + 1) % 4);
        firsts.push_back(first);
        // The player outlives scene loads, so it has to go before the next seed builds its own;
        // otherwise that one would count as a duplicate and remove itself.
        run.Shutdown();
    }
    // The count equals the size, eight, only if each seed gave the same first track.
    EXPECT_NE(std::count(firsts.begin(), firsts.end(), firsts[0]), static_cast<long>(firsts.size()))
        << "eight seeds all started on the same track";
}

TEST_F(GameMusicTest, FadesEndExactlyAtSilenceAndFullVolumeWithoutChangingTrack)
{
    // Tracks of a minute outlast both fades, so a track change can't be mistaken for an effect of
    // fading.
    LoadPlayer(2, 60.0);
    GameMusic* player = GameMusic::Instance();
    ASSERT_NE(player, nullptr);
    AudioSource* playing = player->currentMusic.get();
    const RoutineHandle out = player->StartCoroutine(player->FadeOut(1.0f));
    // Thirty frames are about half of the one-second fade; the range from 0.3 to 0.7 leaves room
    // for the exact frame times. Forty more carry it past its end.
    StepFrames(30);
    EXPECT_GT(playing->volume, 0.3f);
    EXPECT_LT(playing->volume, 0.7f);
    StepFrames(40);
    EXPECT_FALSE(player->IsCoroutineRunning(out));
    // The fade sets the volume of each track, not just of the one playing. The comparison is exact
    // because the last step has to land on the end value rather than near it.
    for (AudioSource* track : tracks)
        EXPECT_EQ(track->volume, 0.0f);
    EXPECT_TRUE(playing->isPlaying()) << "the track keeps playing silently";
    EXPECT_EQ(player->currentMusic.get(), playing);
    EXPECT_EQ(sounds.device.Gain(playing->voice()), 0.0f) << "the silence reaches the device";

    player->StartCoroutine(player->FadeIn(1.0f));
    StepFrames(70);
    for (AudioSource* track : tracks)
        EXPECT_EQ(track->volume, 1.0f);
    EXPECT_EQ(player->currentMusic.get(), playing);
    EXPECT_EQ(sounds.device.Gain(playing->voice()), 1.0f);
}

TEST_F(GameMusicTest, OverlappingFadesLeaveTheVolumeOfTheOneThatEndsLast)
{
    LoadPlayer(1, 60.0);
    GameMusic* player = GameMusic::Instance();
    player->StartCoroutine(player->FadeOut(1.0f));
    // The fade-out runs for about 60 frames. The fade-in begins at frame 10 and is over by about
    // frame 40, after which the fade-out alone still writes the volume and brings it to 0.
    StepFrames(10);
    player->StartCoroutine(player->FadeIn(0.5f)); // ends first
    StepFrames(80);
    EXPECT_EQ(tracks[0]->volume, 0.0f);
}

TEST_F(GameMusicTest, ZeroFadeTimeSetsTheEndVolumeAtOnce)
{
    LoadPlayer(1, 60.0);
    GameMusic* player = GameMusic::Instance();
    // No frame is stepped afterwards, so the coroutine must set the end volume in its first run,
    // inside StartCoroutine.
    player->StartCoroutine(player->FadeOut(0.0f));
    EXPECT_EQ(tracks[0]->volume, 0.0f);
}

TEST_F(GameMusicTest, ASecondPlayerRemovesItselfAndTheFirstKeepsPlaying)
{
    LoadPlayer(2, 60.0);
    GameMusic* first = GameMusic::Instance();
    AudioSource* playing = first->currentMusic.get();
    GameObject* second = liveScene->CreateGameObject("Music 2");
    AudioSource* other = AddSource(*second, sounds.Clip("other", 60.0));
    auto player = std::make_unique<GameMusic>();
    player->music.emplace_back(other);
    // A Ref turns false when its object is destroyed, whereas the plain pointer `second` would be
    // left dangling.
    Ref<GameObject> secondRef(second);
    second->AttachComponent(std::move(player));
    StepFrames(2);
    EXPECT_FALSE(secondRef) << "the duplicate's object is destroyed";
    EXPECT_EQ(GameMusic::Instance(), first);
    EXPECT_TRUE(playing->isPlaying());
    // Only the first player's voice is left; the duplicate's track must not sound beside it.
    EXPECT_EQ(sounds.device.playingCount(), 1);
}

TEST_F(GameMusicTest, WithoutTracksNothingPlaysAndNothingBreaks)
{
    LoadPlayer(0, 1.0);
    StepFrames(5);
    ASSERT_NE(GameMusic::Instance(), nullptr);
    EXPECT_FALSE(GameMusic::Instance()->currentMusic);
    // With no tracks the index stays as it was set, since a step to the next one would take a
    // remainder by zero.
    EXPECT_EQ(GameMusic::Instance()->currentMusicIndex, 2);
}

namespace
{
class SoundContanerTest : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        Load([&](Scene& scene) {
            GameObject* object = scene.CreateGameObject("Pops");
            container = object->AddComponent<SoundContaner>();
            for (int i = 0; i < 3; ++i)
                container->sounds.emplace_back(AddSource(*object, sounds.Clip("pop" + std::to_string(i), 0.5)));
        });
    }

    // Gives -1 when nothing plays, the index when one source plays and -2 when several do. With
    // sources 0 and 2 playing, `found` goes from -1 to 0 and then to -2, where it stays.
    int PlayingIndex() const
    {
        int found = -1;
        for (std::size_t i = 0; i < container->sounds.size(); ++i)
            if (container->sounds[i]->isPlaying())
                found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }

    FakeSounds sounds;
    SoundContaner* container = nullptr;
};
} // namespace

TEST_F(SoundContanerTest, PlaysTheChosenSourceAndStopsThemAll)
{
    container->PlaySound(2);
    EXPECT_EQ(PlayingIndex(), 2);
    container->PlaySound(0);
    EXPECT_TRUE(container->sounds[0]->isPlaying());
    EXPECT_TRUE(container->sounds[2]->isPlaying()) << "an earlier sound is not cut off";
    container->StopSound();
    EXPECT_EQ(sounds.device.playingCount(), 0);
}

TEST_F(SoundContanerTest, AnIndexOutsideTheListWarnsAndPlaysNothing)
{
    // One below the range, the first index past its end, and one far beyond.
    for (int index : {-1, 3, 100})
    {
        SCOPED_TRACE(index);
        // Cleared on each pass, so the warning found must come from this index.
        log.Clear();
        container->PlaySound(index);
        EXPECT_EQ(sounds.device.playingCount(), 0);
        EXPECT_TRUE(log.Has("WARNING: Sound container Pops has no sound " + std::to_string(index) + " (it has 3)"));
    }
}

TEST_F(SoundContanerTest, RandomPlaysReachEverySourceAndMayRepeatOne)
{
    Random::InitState(42);
    std::vector<int> picks;
    for (int k = 0; k < 40; ++k)
    {
        // No time passes between picks, so without the stop earlier sounds would still be playing
        // and PlayingIndex would give -2.
        container->StopSound();
        container->PlayRandomSound();
        picks.push_back(PlayingIndex());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::find(picks.begin(), picks.end(), i), picks.end()) << "source " << i << " never played";
    bool repeated = false;
    // Compares each pick with the one before it, so only a source chosen twice in a row counts as
    // a repeat.
    for (std::size_t k = 1; k < picks.size(); ++k)
        repeated = repeated || picks[k] == picks[k - 1];
    EXPECT_TRUE(repeated) << "a random pick is not kept from repeating the last one";
}

TEST_F(SoundContanerTest, DestroyedSourcesAndAnEmptyContainerAreSkipped)
{
    // The destroyed source leaves an empty reference in its slot, so index 1 is still within the
    // list and is passed over without the out-of-range warning.
    Object::DestroyImmediate(container->sounds[1].get());
    container->PlaySound(1);
    container->StopSound();
    container->sounds.clear();
    // With the list emptied, a random pick has nothing to choose from and must do nothing.
    container->PlayRandomSound();
    EXPECT_EQ(sounds.device.playingCount(), 0);
    EXPECT_FALSE(log.Contains("WARNING"));
}

namespace
{
class SoundClipsTest : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("inkfish-menus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "sounds");
        // The contents don't matter, as the lengths come from the map: "pop" gets an entry there
        // and "broken" gets none, so that file exists but fails to load.
        std::ofstream(folder / "sounds" / "pop.wav") << "fake";
        std::ofstream(folder / "sounds" / "broken.ogg") << "not a sound";
        sounds.lengths["pop"] = 0.25;
        Resources::SetContentFolder(folder);
    }
    void TearDown() override
    {
        // The scene is torn down before the content folder is reset and its files are deleted.
        HeadlessSceneTest::TearDown();
        Resources::SetContentFolder({});
        std::filesystem::remove_all(folder);
    }

    FakeSounds sounds;
    std::filesystem::path folder;
};
} // namespace

TEST_F(SoundClipsTest, AMissingOrBrokenSoundWarnsOnceAndPlaysSilenceInItsPlace)
{
    SoundContaner* container = nullptr;
    Load([&](Scene& scene) {
        // "sounds/missing" is listed twice to show that one name warns once, however many places
        // use it.
        const std::vector<std::string_view> names{"sounds/missing", "sounds/pop", "sounds/broken", "sounds/missing"};
        container = SoundContaner::AddTo(*scene.CreateGameObject("Effects"), names);
    });
    ASSERT_EQ(container->sounds.size(), 4u) << "every name keeps its place";
    EXPECT_EQ(container->sounds[1]->clip->length, 0.25);
    EXPECT_EQ(container->sounds[1]->outputAudioMixerGroup, &AudioMixer::Sounds());
    EXPECT_FALSE(container->sounds[0]->clip);
    EXPECT_FALSE(container->sounds[2]->clip);
    EXPECT_EQ(log.Count("sounds/missing"), 1);
    EXPECT_EQ(log.Count("broken"), 1);
    EXPECT_TRUE(log.Has("WARNING: Sound not found, playing silence instead: sounds/missing"));

    SoundClips::Load("sounds/broken");
    for (int i = 0; i < 4; ++i)
        container->PlaySound(i);
    EXPECT_EQ(log.Count("broken"), 1) << "asking again warns no more";
    // Slots 0, 2 and 3 have no clip, so playing all four indices starts a single voice.
    EXPECT_EQ(sounds.device.playingCount(), 1) << "only the real sound plays";
}

TEST_F(SoundClipsTest, TheMusicBuilderRoutesTracksToTheMusicMixerAndSkipsAMissingOne)
{
    // The music mixer is shared by the whole program. A destructor puts its volume back even when
    // a failed ASSERT leaves the test early.
    struct RestoreVolume
    {
        ~RestoreVolume() { AudioMixer::Music().SetFloat("Volume", 0.0f); }
    } restore;
    AudioMixer::Music().SetFloat("Volume", -6.0f);
    GameMusic* player = nullptr;
    Load([&](Scene& scene) {
        // With the default index the missing track comes first (2 + 1 modulo 2).
        const std::vector<std::string_view> names{"sounds/pop", "sounds/missing"};
        player = GameMusic::AddTo(*scene.CreateGameObject("Music"), names);
    });
    ASSERT_EQ(player->music.size(), 2u);
    for (const Ref<AudioSource>& track : player->music)
        EXPECT_EQ(track->outputAudioMixerGroup, &AudioMixer::Music());
    StepFrames(1);
    // Play starts at (2 + 1) % 2 = 1, the missing track, and moves on to (1 + 1) % 2 = 0 one frame
    // later.
    EXPECT_EQ(player->currentMusicIndex, 0) << "the silent track gives way at the next frame";
    ASSERT_TRUE(player->music[0]->isPlaying());
    // Decibels turn into a gain by 10^(dB / 20), and 10^(-6 / 20) is about 0.501.
    EXPECT_NEAR(sounds.device.Gain(player->music[0]->voice()), 0.501f, 0.001f) << "-6 dB";
}

TEST_F(SoundClipsTest, TheRunsPlayerSurvivesSceneLoadsAndKeepsItsTrack)
{
    std::filesystem::create_directories(folder / "music");
    // Each track the game names needs a file and a length here, or the player would find it
    // missing. The stem is the part after the first slash; without a slash, npos + 1 wraps to 0
    // and the whole name is used.
    for (std::string_view name : GameSounds::kMusic)
    {
        const std::string stem(name.substr(name.find('/') + 1));
        std::ofstream(folder / "music" / (stem + ".wav")) << "fake";
        sounds.lengths[stem] = 30.0;
    }
    const auto builder = [](Scene& scene) { GameMusic::CreateForRun(scene); };
    Load(builder, "menu");
    GameMusic* player = GameMusic::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->currentMusic->isPlaying());
    const AudioSource* playing = player->currentMusic.get();
    StepFrames(2);
    Load(builder, "menu"); // the scene loads again and builds a second player
    StepFrames(2);
    // The first player moves on into the new scene with its track uninterrupted, and the one built
    // by the second load is gone.
    EXPECT_EQ(GameMusic::Instance(), player);
    EXPECT_EQ(player->currentMusic.get(), playing);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_EQ(sounds.device.playingCount(), 1);
    EXPECT_EQ(Object::FindObjectsOfType<GameMusic>().size(), 1u);
}

namespace
{
class ButtonSoundTest : public UiSceneTest
{
protected:
    FakeSounds sounds;
};
} // namespace

TEST_F(ButtonSoundTest, AClickOnTheButtonPlaysOneOfItsSounds)
{
    SoundContaner* container = nullptr;
    Load([&](Scene& scene) {
        GameObject* canvas = UiTest::CreateCanvas(scene);
        GameObject* object = UiTest::CreateBox(canvas, "Play", Rect{600, 900, 300, 300});
        object->AddComponent<Image>();
        object->AddComponent<Button>();
        container = object->AddComponent<SoundContaner>();
        container->sounds.emplace_back(AddSource(*object, sounds.Clip("tap", 0.2)));
        object->AddComponent<ButtonSound>()->soundContainer = container;
    });
    StepFrames(1);
    // The middle of the box: 600 + 300 / 2 = 750 and 900 + 300 / 2 = 1050.
    TapCanvas({750, 1050});
    EXPECT_TRUE(container->sounds[0]->isPlaying());
    // Silences the first tap, so that a sound found afterwards could only come from the second
    // one.
    container->StopSound();
    TapCanvas({100, 100}); // beside the button
    EXPECT_FALSE(container->sounds[0]->isPlaying());
}

// A finger held on the button squashes it; letting go springs it back to the scale it had,
// and a button hidden mid-press comes back unsquashed.
TEST_F(ButtonSoundTest, AHeldButtonSquashesAndSpringsBack)
{
    GameObject* object = nullptr;
    Load([&](Scene& scene) {
        GameObject* canvas = UiTest::CreateCanvas(scene);
        object = UiTest::CreateBox(canvas, "Play", Rect{600, 900, 300, 300});
        object->AddComponent<Image>();
        object->AddComponent<Button>();
        // With a scale other than 1, the test can tell a return to the button's own scale from a
        // reset to 1.
        object->transform().localScale = Vector3(2.0f, 2.0f, 1.0f); // grown by something else
        object->AddComponent<ButtonSound>();
    });
    StepFrames(1);
    const Vector2 middle = UiTest::PointInRect(object->transform(), {0.5f, 0.5f});
    // Both passes use the same button, so the second also shows that the first left no squash
    // behind.
    for (const bool hideMidPress : {false, true})
    {
        SCOPED_TRACE(hideMidPress ? "hidden while held" : "released");
        UiTest::Queue(PointerEventType::Down, middle);
        StepSeconds(0.3f);
        const Vector3 held = object->transform().localScale;
        EXPECT_NEAR(held.x, 2.0f * ButtonSound::kSquashX, 0.01f);
        EXPECT_NEAR(held.y, 2.0f * ButtonSound::kSquashY, 0.01f);
        if (hideMidPress)
        {
            // Hiding restores the scale at once: it is checked before another frame runs.
            object->SetActive(false);
            EXPECT_EQ(object->transform().localScale, Vector3(2.0f, 2.0f, 1.0f));
            // The finger is lifted while the button is hidden, so the button never sees the
            // release and must not come back still pressed.
            UiTest::Queue(PointerEventType::Up, middle);
            StepFrames(1);
            object->SetActive(true);
            StepFrames(1);
        }
        else
        {
            UiTest::Queue(PointerEventType::Up, middle);
            StepSeconds(0.3f);
        }
        EXPECT_EQ(object->transform().localScale, Vector3(2.0f, 2.0f, 1.0f));
        EXPECT_EQ(object->GetComponent<ButtonSound>()->squash(), 0.0f);
    }
}

TEST_F(ButtonSoundTest, WithoutAButtonItWarns)
{
    Load([&](Scene& scene) { scene.CreateGameObject("Lonely")->AddComponent<ButtonSound>(); });
    EXPECT_TRUE(log.Has("WARNING: Button sound on Lonely has no button to listen to"));
}
