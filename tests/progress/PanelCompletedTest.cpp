/*
 * Drives the lesson-completed panel on a test canvas, from the end of an exam run to the tap that
 * closes it, and checks timing, texts, star balance and ad requests. A test builds the scene,
 * gives the lesson its right answers, shows the panel, then steps frames until the continue button
 * is up and taps it; settings that the panel reads on showing must be written before that. The
 * star balance lives in the in-memory settings store installed for the test, and ad requests end
 * up in a recording service. The last test steps a timed particle player through a harness of its
 * own.
 */
#include "progress/PanelCompleted.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exams/ExamInfo.h"
#include "menus/SoundContaner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfo.h"
#include "progress/PanelCompletedBuilder.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"
#include "services/ServiceInterfaces.h"
#include "platform/anim/ParticleSystem.h"
#include "tests/support/HeadlessScene.h"
#include "tests/support/UiTestHelpers.h"

namespace
{
/// Stand-in for the ad component: records every request; videos finish when the test says.
class RecordingAds : public ComponentOf<RecordingAds>, public HyperCasual::AdService
{
public:
    bool videoAvailable = true;
    std::vector<std::string> interstitials;
    std::vector<std::string> rewardedPlaces;
    // Holds the callback of the latest request only; a new request replaces it. A test must tap
    // the video button first, then call this with true for a watched video or false for a skipped
    // one.
    HyperCasual::RewardedAdFinishedCallback pendingVideo;

    void FirstSceneLoaded() override {}
    bool ShowInterstitial(const std::string& sPlace) override
    {
        interstitials.push_back(sPlace);
        return true;
    }
    void ShowRewardedAd(const std::string& sPlace, HyperCasual::RewardedAdFinishedCallback cbFunction) override
    {
        rewardedPlaces.push_back(sPlace);
        pendingVideo = std::move(cbFunction);
    }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsBannerVisible() override { return false; }

    // Counts by place, so a request recorded under another place name does not satisfy a check for
    // this one.
    int InterstitialsAt(const std::string& place) const
    {
        return static_cast<int>(std::count(interstitials.begin(), interstitials.end(), place));
    }
};

// The flags nest: `adService` matters only with `services`, and `adsDisabled` only with both,
// because it is written to the ad component itself.
struct SceneOptions
{
    bool services = true;
    bool adService = true;
    bool adsDisabled = false;
};

/// The real screen on a canvas, a lesson of one ten-question exam, the daily goal tracker and,
/// when asked, the game interface with a recording ad component.
class PanelCompletedTest : public UiSceneTest
{
protected:
    void SetUp() override
    {
        // Install hands back the store that was active before, which is kept so that TearDown can
        // put it back for later tests.
        _previousStore = SettingsStore::Install(SettingsStore::InMemory());
        Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
    }
    void TearDown() override
    {
        // The scene is shut down before the store and content folder are put back, so anything it
        // still reads or saves while ending meets the test's store and not the previous one.
        Shutdown();
        Resources::SetContentFolder({});
        SettingsStore::Install(std::move(_previousStore));
    }

    // Assigns the fixture's pointers anew on each call, so pointers taken from an earlier scene
    // must not be used afterwards. `ads` is set only when the options ask for both the game
    // interface and its ad component.
    void Build(SceneOptions options = {})
    {
        Load([this, options](Scene& scene) {
            if (options.services)
            {
                GameObject* services = scene.CreateGameObject("Services");
                services->AddComponent<HyperCasual::GameInterface>();
                if (options.adService)
                {
                    ads = services->AddComponent<RecordingAds>();
                    ads->disableAds = options.adsDisabled;
                }
            }
            tracker = scene.CreateGameObject("DailyGoal")->AddComponent<DailyGoalTracker>();
            GameObject* lessonObject = scene.CreateGameObject("Lesson");
            lesson = lessonObject->AddComponent<LessonInfo>();
            lesson->uniqueId = "test-lesson";
            auto exam = std::make_shared<ExamInfo>();
            exam->name = "test-exam";
            lesson->exams = {exam};
            GameObject* canvas = UiTest::CreateCanvas(scene);
            examScreen = canvas->CreateChild("ExamScreen");
            panel = BuildPanelCompleted(canvas, examScreen);
        });
        StepFrames(1);
    }

    /// Plays a run of the lesson with `correct` right answers, as the exam driver would.
    void FinishRun(int correct)
    {
        // OnExamFinished is not called here, so a run leaves the daily goal and the balance to the
        // test: tests about doubling write TotalStars and `_lastAddedStarsCount` themselves.
        lesson->OnExamStarted();
        for (int i = 0; i < correct; ++i)
            lesson->OnCorrectResult();
    }

    /// A later lesson (the first gift was given) finished with 3 stars on a balance of 10 + 3.
    void ShowAfterFirstGiftWithTenStars()
    {
        Build();
        SettingsStore::Current().SetInt(SaveKeys::FirstGift, 1);
        // The stored balance starts at 10 and the lesson added 3, so one doubling must give 13 and
        // a refused one must leave 10. All of this is in place before Show, as is the first-gift
        // flag that lets continue offer an interstitial.
        SettingsStore::Current().SetInt(SaveKeys::TotalStars, 10);
        tracker->_lastAddedStarsCount = 3;
        FinishRun(7);
        panel->Show(true, lesson);
        StepFrames(2);
    }

    // Looks at the whole parent chain: a child of a hidden panel is not shown even if its own flag
    // is on, and an empty reference counts as not shown.
    bool Shown(const Ref<GameObject>& object) const { return object && object->activeInHierarchy(); }
    void TapObject(GameObject& object) { Tap(UiTest::PointInRect(object.transform(), {0.5f, 0.5f})); }
    /// Runs frames until the continue button shows (at most `seconds`); returns the seconds run.
    /// Then lets the button finish popping in, as a child's finger would.
    float RunUntilContinue(float seconds)
    {
        // Returns 0 if the button already shows. On a timeout it returns about `seconds` without
        // failing, so callers have to check the result or the button themselves.
        float run = 0.0f;
        while (!Shown(panel->continueButton) && run < seconds)
        {
            StepFrames(1);
            run += kDefaultStepSeconds;
        }
        // Runs after the loop and is left out of the returned time, so the flight durations
        // measured by the tests do not include the pop-in.
        StepSeconds(PanelCompleted::kPopInSeconds);
        return run;
    }

    // Plain pointers into the loaded scene, null until Build fills them; the fixture does not own
    // these objects.
    RecordingAds* ads = nullptr;
    DailyGoalTracker* tracker = nullptr;
    LessonInfo* lesson = nullptr;
    GameObject* examScreen = nullptr;
    PanelCompleted* panel = nullptr;

private:
    std::unique_ptr<SettingsStore> _previousStore;
};

// Follows one showing along its timeline. Seven right answers give 700 points and three stars; the
// points count up first, the stars then fly one by one, and the goal circle with the continue
// button comes last.
TEST_F(PanelCompletedTest, PointsCountUpThenThreeStarsFlyInThenTheGoalCircle)
{
    Build();
    FinishRun(7);
    ASSERT_EQ(lesson->Stars(), 3);
    ASSERT_EQ(lesson->StarsScore(), 700);
    panel->Show(true, lesson);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(panel->continueButton));
    EXPECT_FALSE(Shown(panel->dailyGoalText->gameObject()));
    EXPECT_TRUE(panel->sound->sounds[0]) << "the fanfare source exists";

    // At 0.6 s the count should be about half of 700, that is 350; the range 250 to 450 leaves
    // room for frame steps while still ruling out a count that jumps to its end or has hardly
    // begun.
    StepSeconds(0.6f);
    const int halfway = std::stoi(panel->amountText->text);
    EXPECT_GT(halfway, 250);
    EXPECT_LT(halfway, 450);
    EXPECT_EQ(panel->dayText->text, "Points");
    for (const Ref<GameObject>& star : panel->stars)
        EXPECT_FALSE(star->activeSelf()) << "no star before the points are counted";

    // 1.25 s after Show the count is done and the first star is on its way. The bar stands at 0.7,
    // matching 7 right answers out of 10.
    StepSeconds(0.65f);
    EXPECT_EQ(panel->amountText->text, "700");
    EXPECT_NEAR(panel->progressBar->fillAmount, 0.7f, 1e-4f);
    for (const Ref<GameObject>& star : panel->stars)
        EXPECT_TRUE(star->activeSelf());
    // All three stars are switched on together, so activity alone cannot tell which one is flying;
    // the scale does, being above zero for the first and still zero for the second.
    const float firstFlight = panel->stars[0]->transform().localScale.x;
    EXPECT_GT(firstFlight, 0.0f);
    EXPECT_FLOAT_EQ(panel->stars[1]->transform().localScale.x, 0.0f) << "stars fly one after the other";

    // Three flights take 3 x 0.6 = 1.8 s, but the first began before this measurement, so somewhat
    // less remains; 1.6 to 1.9 s covers that and the frame rounding.
    const float rest = RunUntilContinue(3.0f);
    EXPECT_GT(rest, 1.6f) << "three flights of 0.6 s";
    EXPECT_LT(rest, 1.9f);
    // The same amount text, label and bar now serve the goal circle: "700" and "Points" have given
    // way to "1" and "Day", and the bar is empty again.
    EXPECT_EQ(panel->amountText->text, "1");
    EXPECT_EQ(panel->dayText->text, "Day");
    EXPECT_FLOAT_EQ(panel->continueButton->transform().localScale.x, 1.0f) << "popped in";
    EXPECT_FLOAT_EQ(panel->popInCard->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(panel->progressBar->fillAmount, 0.0f);
    EXPECT_TRUE(Shown(panel->dailyGoalText->gameObject()));
    EXPECT_EQ(panel->starsAnimator->GetCurrentAnimatorStateInfo(0).name, PanelCompleted::kCircleAnimationState);
    for (const Ref<GameObject>& star : panel->stars)
        EXPECT_GT(star->transform().localScale.x, 0.85f) << "every star landed at its authored size";
    // One more frame gives the badge a chance to appear, so that its absence is a real result and
    // not just a matter of timing.
    StepFrames(1);
    EXPECT_FALSE(Shown(panel->starsX2Text)) << "stars count once while advertising is on";
    EXPECT_FALSE(log.Contains("missing picture")) << "every picture of the screen is in the content";
}

// Shows the same panel twice in one scene: one right answer gives one star, then four give two.
// The second showing must carry over neither the star sizes nor the positions of the first.
TEST_F(PanelCompletedTest, OneStarFliesAloneAndASecondShowStartsFromScratch)
{
    Build();
    FinishRun(1);
    ASSERT_EQ(lesson->Stars(), 1);
    panel->Show(true, lesson);
    // Lets the points finish counting first, so that the time measured next is about one star
    // flight alone.
    StepSeconds(1.2f);
    const float flight = RunUntilContinue(3.0f);
    EXPECT_GT(flight, 0.5f);
    EXPECT_LT(flight, 0.75f) << "one 0.6 s flight";
    EXPECT_TRUE(panel->stars[0]->activeSelf());
    EXPECT_FALSE(panel->stars[1]->activeSelf());
    EXPECT_FALSE(panel->stars[2]->activeSelf());
    const Vector3 landed = panel->stars[0]->transform().localPosition();

    TapObject(*panel->continueButton);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    FinishRun(4);
    panel->Show(true, lesson);
    // Checked with no frame in between, so the reset has to happen inside Show; otherwise a star
    // of the last showing would be visible at full size for a moment.
    EXPECT_FLOAT_EQ(panel->stars[0]->transform().localScale.x, 0.0f) << "reset on activation";
    StepSeconds(1.2f);
    RunUntilContinue(3.0f);
    EXPECT_TRUE(panel->stars[1]->activeSelf());
    EXPECT_FALSE(panel->stars[2]->activeSelf());
    const Vector3 again = panel->stars[0]->transform().localPosition();
    EXPECT_NEAR(again.x, landed.x, 1e-3f) << "targets are captured once, not from a flown state";
    EXPECT_NEAR(again.y, landed.y, 1e-3f);
}

TEST_F(PanelCompletedTest, DailyGoalMessageByLessonsLeft)
{
    Build();
    // The texts are set here so the expected strings do not depend on those the builder put in.
    // `{n}` is replaced by the number of lessons left; the text for a reached goal has no number.
    panel->tasksLeftText = "Play {n} more lessons today";
    panel->oneLeftText = "Only {n} more lesson";
    panel->goalCompletedText = "Goal reached!";
    struct Row
    {
        int left;
        const char* expected;
    };
    for (const Row& row : {Row{3, "Play 3 more lessons today"}, Row{2, "Play 2 more lessons today"},
             Row{1, "Only 1 more lesson"}, Row{0, "Goal reached!"}})
    {
        SCOPED_TRACE("left " + std::to_string(row.left));
        // Has to be set before Show, because the message is read right after it without running a
        // frame.
        tracker->lessonsLeftToday = row.left;
        FinishRun(5);
        panel->Show(true, lesson);
        EXPECT_EQ(panel->dailyGoalText->text, row.expected);
        // Closes the panel so that the next row activates it afresh instead of showing a panel
        // that is already open.
        panel->gameObject()->SetActive(false);
    }
}

TEST_F(PanelCompletedTest, ContinueHidesTheExamScreenAndOffersAnInterstitialAfterTheFirstGift)
{
    Build();
    SettingsStore::Current().SetInt(SaveKeys::FirstGift, 1);
    FinishRun(6);
    panel->Show(true, lesson);
    StepSeconds(1.2f);
    RunUntilContinue(3.0f);
    ASSERT_TRUE(Shown(panel->continueButton));
    TapObject(*panel->continueButton);
    EXPECT_FALSE(examScreen->activeSelf());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(ads->InterstitialsAt("INTERSTITIAL_ID"), 1);
}

// The first-gift flag is never written here, so it reads 0 and continue must not request an
// interstitial. The scene has no gift popup: the panel logs a warning and leaves the flag at 0, so
// the gift is still to be given.
TEST_F(PanelCompletedTest, FirstLessonOffersNoInterstitialAndKeepsItsGiftForThePopup)
{
    Build();
    FinishRun(6);
    panel->Show(true, lesson);
    StepSeconds(1.2f);
    RunUntilContinue(3.0f);
    TapObject(*panel->continueButton);
    EXPECT_EQ(ads->InterstitialsAt("INTERSTITIAL_ID"), 0);
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::FirstGift, 0), 0)
        << "without a gift popup the first gift is not spent";
    EXPECT_TRUE(log.Contains("WARNING: PanelCompleted: no gift popup"));
}

TEST_F(PanelCompletedTest, WatchedVideoDoublesTheStarsAndSparesTheInterstitial)
{
    ShowAfterFirstGiftWithTenStars();
    ASSERT_TRUE(Shown(panel->doubleCoinsButton->gameObject()));

    TapObject(*panel->doubleCoinsButton->gameObject());
    ASSERT_EQ(ads->rewardedPlaces, std::vector<std::string>{"Rewarded_Video_ID"});
    // The balance is checked directly after the callback, so the 3 stars must be added inside it:
    // 10 + 3 = 13.
    ads->pendingVideo(true);
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0), 13);
    EXPECT_TRUE(Shown(panel->starsDoubledPanel));
    EXPECT_TRUE(panel->rewardedAdPlayed());

    StepSeconds(1.2f);
    RunUntilContinue(3.0f);
    TapObject(*panel->continueButton);
    // The first-gift flag is 1, which would otherwise bring one interstitial on continue; the
    // watched video is what keeps the count at 0.
    EXPECT_EQ(ads->InterstitialsAt("INTERSTITIAL_ID"), 0);
}

// Takes two failures in a row on one open panel: with no video no request goes out, and with a
// skipped one the callback gets false. The balance stays at 10 both times, and the button can
// still be tapped after the first message.
TEST_F(PanelCompletedTest, SkippedOrMissingVideoSaysSoAndChangesNothing)
{
    ShowAfterFirstGiftWithTenStars();

    ads->videoAvailable = false;
    TapObject(*panel->doubleCoinsButton->gameObject());
    EXPECT_TRUE(ads->rewardedPlaces.empty());
    EXPECT_TRUE(Shown(panel->videoResultPanel));
    EXPECT_EQ(panel->videoPanelText->text, "No video available");

    ads->videoAvailable = true;
    TapObject(*panel->doubleCoinsButton->gameObject());
    ads->pendingVideo(false);
    EXPECT_EQ(panel->videoPanelText->text, "Video skipped");
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0), 10);
    EXPECT_FALSE(Shown(panel->starsDoubledPanel));

    StepSeconds(1.2f);
    RunUntilContinue(3.0f);
    TapObject(*panel->continueButton);
    EXPECT_EQ(ads->InterstitialsAt("INTERSTITIAL_ID"), 1) << "a skipped video does not spare the interstitial";
}

// With advertising disabled the doubling happens inside Show without a tap: 10 + 2 = 12. The video
// button is hidden, and the badge waits until the star flights are over.
TEST_F(PanelCompletedTest, AdvertisingDisabledDoublesAtOnceAndShowsTheBadge)
{
    Build({.adsDisabled = true});
    SettingsStore::Current().SetInt(SaveKeys::TotalStars, 10);
    tracker->_lastAddedStarsCount = 2;
    FinishRun(4);
    panel->Show(true, lesson);
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0), 12);
    EXPECT_FALSE(Shown(panel->doubleCoinsButton->gameObject()));
    EXPECT_FALSE(Shown(panel->starsX2Text));
    StepSeconds(1.2f);
    RunUntilContinue(3.0f);
    EXPECT_TRUE(Shown(panel->starsX2Text));
}

TEST_F(PanelCompletedTest, WithoutServicesTheScreenStillClosesAndHidesTheVideoButton)
{
    // Each pass loads a new scene, first without the game interface, then with one that has no ad
    // component. `ads` stays null in both, so nothing here may use it.
    for (SceneOptions options : {SceneOptions{.services = false}, SceneOptions{.adService = false}})
    {
        SCOPED_TRACE(options.services ? "game interface without ads" : "no game interface");
        Build(options);
        FinishRun(3);
        panel->Show(true, lesson);
        StepFrames(1);
        EXPECT_FALSE(Shown(panel->doubleCoinsButton->gameObject()));
        StepSeconds(1.2f);
        RunUntilContinue(3.0f);
        TapObject(*panel->continueButton);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EXPECT_FALSE(examScreen->activeSelf());
    }
    EXPECT_TRUE(log.Contains("WARNING: PanelCompleted: no game interface"));
}
} // namespace

namespace
{
// Two players differ only in `disableTime`: 0.5 s for one, the default for the other, which must
// go on emitting until something else stops it.
TEST(PlayParticle, StopsByItselfAfterItsTimeAndWhenDeactivated)
{
    HeadlessScene harness;
    PlayParticle* play = nullptr;
    PlayParticle* untimed = nullptr;
    harness.Load([&](Scene& scene) {
        for (PlayParticle** slot : {&play, &untimed})
        {
            GameObject* object = scene.CreateGameObject("Sparkles");
            auto* effect = object->AddComponent<ParticleSystem>();
            // A looping effect does not run out by itself, so when emission ends it must be the
            // player that stopped it.
            effect->looping = true;
            *slot = object->AddComponent<PlayParticle>();
            (*slot)->particle = effect;
        }
        play->disableTime = 0.5f;
    });
    harness.StepFrames(1);
    EXPECT_FALSE(play->particle->isPlaying()) << "stopped when created, though it plays on awake";

    play->Play();
    untimed->Play();
    // The checks at 0.4 s and 0.6 s bracket the 0.5 s limit.
    harness.StepSeconds(0.4f);
    EXPECT_TRUE(play->particle->isEmitting());
    harness.StepSeconds(0.2f);
    EXPECT_FALSE(play->particle->isEmitting()) << "stopped after its 0.5 s";
    EXPECT_TRUE(untimed->particle->isEmitting()) << "no timer without a disable time";

    // Deactivation stops the effect and drops the pending stop: a later Play runs its full time.
    play->Play();
    // Deactivated at 0.3 s, the first run's stop would still be due 0.2 s into the next run.
    // Emission at 0.35 s shows that it was dropped, and the end by 0.35 + 0.25 = 0.6 s shows that
    // the new run has its own 0.5 s timer.
    harness.StepSeconds(0.3f);
    play->gameObject()->SetActive(false);
    EXPECT_FALSE(play->particle->isPlaying());
    play->gameObject()->SetActive(true);
    play->Play();
    harness.StepSeconds(0.35f);
    EXPECT_TRUE(play->particle->isEmitting()) << "the stop of the earlier Play was cancelled";
    harness.StepSeconds(0.25f);
    EXPECT_FALSE(play->particle->isEmitting());
}
} // namespace
