/*
 * Drives the feedback popup through its timed life in a headless scene with a silent audio device,
 * and checks what is visible, playing and reported at chosen moments. The fixture builds a small
 * popup by hand for each of its tests, which call Show or Hide, step the scene's time and then
 * read opacities, active flags and sound sources. The times used place a popup's end between 1.25
 * s and 1.35 s after the latest Show. The last test instead builds both popup kinds from the real
 * content folder.
 */
#include "exams/MessagePopupWithEmojis.h"

#include <gtest/gtest.h>

#include <string>

#include "exams/MessagePopupBuilder.h"
#include "menus/SoundContaner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/engine/util/Random.h"
#include "platform/storage/Resources.h"
#include "tests/support/HeadlessScene.h"
#include "tests/support/UiTestHelpers.h"

namespace
{
constexpr float kStep = 1.0f / 60.0f;

/// A popup with three message pictures (each with a caption), three voice lines, two faces
/// with four expressions, one effect sound and one particle effect; every sound lasts 5 s.
class PopupTest : public HeadlessSceneTest
{
protected:
    // The device is made current and the seed fixed before anything is built, so the scene loads
    // with both in place and the random picks of messages and expressions repeat from run to run.
    void SetUp() override
    {
        AudioDevice::SetCurrent(&audio);
        Random::InitState(7);
        Load([this](Scene& scene) {
            GameObject* root = scene.CreateGameObject("Popup");
            popup = root->AddComponent<MessagePopupWithEmojis>();
            for (int k = 0; k < 3; ++k)
            {
                GameObject* picture = root->CreateChild("Message " + std::to_string(k));
                popup->textsImages.emplace_back(picture->AddComponent<Image>());
                picture->CreateChild("Caption")->AddComponent<Image>()->color = Color::FromBytes(11, 57, 84);
            }
            for (int f = 0; f < 2; ++f)
                popup->smileyImages.emplace_back(root->CreateChild("Face")->AddComponent<Image>());
            for (int e = 0; e < 4; ++e)
                popup->smileySprites.push_back(Sprite{"expression " + std::to_string(e), {}, {}});
            // A voice line belongs to the picture with the same index, so this count has to equal
            // the number of pictures made above.
            popup->voiceSounds = AddSounds(root, "Voice", 3);
            popup->fxSounds = AddSounds(root, "Effects", 1);
            GameObject* effect = root->CreateChild("Confetti");
            auto* particles = effect->AddComponent<ParticleSystem>();
            particles->playOnAwake = false;
            popup->particles.emplace_back(particles);
        });
    }
    // The base teardown runs while the device is still current. The pointer is cleared afterwards
    // because the device is a member of the fixture and would leave it dangling once the test
    // object is destroyed.
    void TearDown() override
    {
        HeadlessSceneTest::TearDown();
        AudioDevice::SetCurrent(nullptr);
    }

    SoundContaner* AddSounds(GameObject* parent, const std::string& name, int count)
    {
        GameObject* holder = parent->CreateChild(name);
        auto* container = holder->AddComponent<SoundContaner>();
        for (int i = 0; i < count; ++i)
        {
            auto* source = holder->AddComponent<AudioSource>();
            source->clip = audio.LoadClip(name + std::to_string(i) + ".ogg");
            container->sounds.emplace_back(source);
        }
        return container;
    }

    GameObject* Particles() const { return popup->particles[0]->gameObject(); }
    int ActiveMessages() const
    {
        int active = 0;
        for (const Ref<Image>& image : popup->textsImages)
            active += image->gameObject()->activeSelf() ? 1 : 0;
        return active;
    }
    // Gives the index of the playing voice line, or -1 when all are silent. The scan goes on after
    // the first hit so that a second voice playing at the same time fails the test instead of
    // being missed.
    int PlayingVoice() const
    {
        int playing = -1;
        for (std::size_t k = 0; k < popup->voiceSounds->sounds.size(); ++k)
            if (popup->voiceSounds->sounds[k]->isPlaying())
            {
                EXPECT_EQ(playing, -1) << "two voice lines at once";
                playing = static_cast<int>(k);
            }
        return playing;
    }

    // The callback reports a length of 5 s for whatever path it is given, so no sound file has to
    // exist. As 5 s is far longer than a popup stays up, a line once started is still playing
    // whenever a test looks for it, unless something stops it.
    SilentAudioDevice audio{{}, [](const std::filesystem::path&) { return std::optional<double>(5.0); }};
    MessagePopupWithEmojis* popup = nullptr;
};

TEST_F(PopupTest, CreatedHiddenThenFadesInStaysAndFadesOutByItself)
{
    StepFrames(1);
    EXPECT_EQ(ActiveMessages(), 0);
    EXPECT_FALSE(Particles()->activeSelf());
    EXPECT_FALSE(popup->IsShown());

    popup->Show(false);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(ActiveMessages(), 1);
    Image& shown = *popup->textsImages[static_cast<std::size_t>(popup->shownMessage())];
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(shown.color.a, 1.0f);
    EXPECT_FLOAT_EQ(popup->smileyImages[0]->color.a, 1.0f);
    // The caption keeps its colour and takes the picture's opacity.
    const Color caption = shown.gameObject()->GetChild(0)->GetComponent<Image>()->color;
    EXPECT_NEAR(caption.b, 84.0f / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(caption.a, 1.0f);
    EXPECT_FLOAT_EQ(shown.transform().localScale.x, 1.0f) << "the pop-in settles at the authored size";
    // This reaches 1.2 s after Show: the popup must still count as shown although its opacity is
    // already falling. The next step, to 1.35 s, is past the end.
    StepSeconds(1.0f);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_LT(shown.color.a, 1.0f) << "fading out after 1.1 s";
    StepSeconds(0.15f);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FLOAT_EQ(shown.color.a, 0.0f);
    EXPECT_FLOAT_EQ(popup->smileyImages[1]->color.a, 0.0f);
}

// A second Show has to cancel the first one's timing. The first popup alone would end about 1.3 s
// after its Show, which is 0.8 s after the second, so a leftover timer would hide the popup well
// before the check at 1.25 s.
TEST_F(PopupTest, SecondShowHalfASecondLaterRestartsWithItsOwnMessage)
{
    StepFrames(1);
    popup->Show(false);
    StepSeconds(0.5f);
    popup->Show(false);
    const int second = popup->shownMessage();
    EXPECT_EQ(ActiveMessages(), 1);
    EXPECT_TRUE(popup->textsImages[static_cast<std::size_t>(second)]->gameObject()->activeSelf());
    StepSeconds(1.25f);
    EXPECT_TRUE(popup->IsShown()) << "still shown 1.25 s after the second Show";
    StepSeconds(0.1f);
    EXPECT_FALSE(popup->IsShown()) << "gone 1.35 s after the second Show";
}

TEST_F(PopupTest, ParticlesOnlyWhenAskedAndOnlyUntilTheFadeOut)
{
    StepFrames(1);
    popup->Show(false);
    // Looks after each frame, because an effect that flashed up briefly would be missed by one
    // check at the end.
    for (int frame = 0; frame < 90; ++frame)
    {
        StepFrames(1);
        ASSERT_FALSE(Particles()->activeSelf()) << "frame " << frame;
    }
    StepSeconds(0.5f);

    popup->Show(true);
    EXPECT_TRUE(Particles()->activeSelf());
    EXPECT_TRUE(popup->particles[0]->isPlaying());
    StepSeconds(1.0f);
    EXPECT_TRUE(Particles()->activeSelf()) << "during the stay";
    StepSeconds(0.15f);
    EXPECT_FALSE(Particles()->activeSelf()) << "hidden for the fade-out";
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(PopupTest, VoiceLineAlwaysBelongsToTheMessageShown)
{
    StepFrames(1);
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 30; ++i)
    {
        // Only three frames pass between rounds, so the previous 5 s line would still be playing
        // and PlayingVoice would find two.
        popup->voiceSounds->StopSound();
        popup->Show(false);
        SCOPED_TRACE("show " + std::to_string(i));
        const int k = popup->shownMessage();
        // The popup reports -1 when it has no message, and that must not be used as an index into
        // seen.
        ASSERT_GE(k, 0);
        seen[k] = true;
        EXPECT_EQ(PlayingVoice(), k);
        EXPECT_TRUE(popup->textsImages[static_cast<std::size_t>(k)]->gameObject()->activeSelf());
        EXPECT_EQ(ActiveMessages(), 1);
        EXPECT_TRUE(popup->fxSounds->sounds[0]->isPlaying());
        StepFrames(3);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "every message is drawn now and then";
}

TEST_F(PopupTest, FacesTakeExpressionsFromTheAuthoredList)
{
    StepFrames(1);
    bool differed = false;
    for (int i = 0; i < 20; ++i)
    {
        popup->Show(false);
        // A search from the back that may start only at position 0 matches nothing but a prefix,
        // so this tests that the name starts with "expression ", as the names given in SetUp do.
        for (const Ref<Image>& face : popup->smileyImages)
            EXPECT_EQ(face->sprite.name.rfind("expression ", 0), 0u) << face->sprite.name;
        differed |= popup->smileyImages[0]->sprite.name != popup->smileyImages[1]->sprite.name;
    }
    EXPECT_TRUE(differed) << "each face draws its own expression";
}

TEST_F(PopupTest, HideEndsAtOnceAndNothingStaysOnScreen)
{
    StepFrames(1);
    popup->Show(true);
    StepSeconds(0.5f);
    popup->Hide();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(ActiveMessages(), 0);
    EXPECT_FALSE(Particles()->activeSelf());
    for (const Ref<Image>& face : popup->smileyImages)
        EXPECT_FLOAT_EQ(face->color.a, 0.0f);
    // Runs to 1.5 s after Show, past the moment when the fade-out would have run, so a fade that
    // survived Hide would show up here.
    StepSeconds(1.0f);
    EXPECT_EQ(ActiveMessages(), 0) << "the stopped fade does not come back";
    EXPECT_FLOAT_EQ(popup->smileyImages[0]->color.a, 0.0f);
}

// The lists are emptied before the first frame, so start-up has to cope with the gaps as well as
// Show. The faces and the particles stay, and the popup must still end on time, with -1 standing
// for no message.
TEST_F(PopupTest, WithoutPicturesOrSoundsShowStillFades)
{
    popup->textsImages.clear();
    popup->voiceSounds = nullptr;
    popup->fxSounds = nullptr;
    popup->smileySprites.clear();
    StepFrames(1);
    popup->Show(true);
    EXPECT_EQ(popup->shownMessage(), -1);
    StepSeconds(1.4f);
    EXPECT_FALSE(popup->IsShown());
}

TEST(MessagePopupBuilder, BuildsBothKindsFromTheContentWithMatchingVoices)
{
    UiScene ui;
    Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
    MessagePopupWithEmojis* correct = nullptr;
    MessagePopupWithEmojis* wrong = nullptr;
    ui.Load([&](Scene& scene) {
        GameObject* canvas = UiTest::CreateCanvas(scene);
        correct = BuildMessagePopup(canvas, FeedbackKind::Correct);
        wrong = BuildMessagePopup(canvas, FeedbackKind::Wrong);
    });
    ui.StepFrames(1);
    for (MessagePopupWithEmojis* popup : {correct, wrong})
    {
        ASSERT_NE(popup, nullptr);
        EXPECT_GE(popup->textsImages.size(), 3u);
        ASSERT_TRUE(popup->voiceSounds);
        // Picture and voice are paired by index, so a shorter sound list would leave some message
        // without its line.
        EXPECT_EQ(popup->voiceSounds->sounds.size(), popup->textsImages.size());
        EXPECT_EQ(popup->smileyImages.size(), 2u);
        EXPECT_GE(popup->smileySprites.size(), 3u);
        for (const Sprite& sprite : popup->smileySprites)
            EXPECT_TRUE(sprite.valid()) << sprite.name;
    }
    EXPECT_FALSE(correct->particles.empty());
    EXPECT_TRUE(wrong->particles.empty()) << "no confetti for a wrong answer";
    EXPECT_FALSE(ui.log.Contains("missing picture"));
    // The content folder is shared by the whole process, so it is put back to empty for the tests
    // that follow.
    Resources::SetContentFolder({});
}
} // namespace
