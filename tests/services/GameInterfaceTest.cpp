/*
 * Drives the GameInterface component of a running services scene and checks what it passes on:
 * analytics events and screen names, saved unlock levels, and requests to ads, notifications and
 * cross-promotion. A test hands Start() a built-in configuration, calls the game-facing methods
 * and then reads the outcome from the recording components, the fixture's store, its log and the
 * recorded analytics. Order matters: `prepare` has to be set before Start(), while Game(), `ads`
 * and `notifications` can be used only after it.
 */
#include "services/GameInterface.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "services/BlackBarHider.h"
#include "services/FirebaseSystem.h"
#include "services/AdSystem.h"
#include "services/MobileNotificationManager.h"
#include "tests/services/ServiceFakes.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

using HyperCasual::GameInterface;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// The component pointers are not owned here: the "Services" object holds the components, so they
// are valid only while that scene lives. They are null before Start(), and `ads` stays null when
// the test asks for no ad component.
class GameInterfaceTest : public ServicesFixture
{
protected:
    /// Starts the services object with the recording components beside it
    /// and waits until analytics are recorded (signed in).
    void Start(const std::string& builtIn = R"({"data_version": 10})", bool withAds = true)
    {
        // Written before the services start, because they take their configuration from it during
        // start-up.
        WriteBuiltIn(builtIn);
        StartServices([this, withAds](Scene& scene) {
            GameObject* services = scene.FindRoot("Services");
            // The recording stand-ins take the places of the real components.
            Object::DestroyImmediate(services->GetComponent<HyperCasual::AdSystem>());
            Object::DestroyImmediate(services->GetComponent<HyperCasual::MobileNotificationManager>());
            // With `withAds` false neither the real nor the recording component exists, which is
            // the missing-component case.
            if (withAds)
                ads = services->AddComponent<FakeAds>();
            notifications = services->AddComponent<FakeNotifications>();
            // Runs last, so that a test can already reach FakeAds and GameInterface on the object
            // and set their values before the configuration is applied.
            if (prepare)
                prepare(*services);
        });
        ASSERT_TRUE(StepUntil([] { return HyperCasual::FirebaseSystem::Instance()->IsReady(); }));
    }

    // Dereferences the instance without a check, so call it only after Start().
    GameInterface& Game() { return *GameInterface::Instance(); }

    // Picks the screen records out of the analytics and keeps their order, so back() is the
    // newest. Start-up may add screens of its own, which is why tests look at the end of the list.
    std::vector<std::string> Screens() const
    {
        std::vector<std::string> screens;
        for (const JsonValue& line : AnalyticsLines())
            if (line["kind"] == "screen")
                screens.push_back(line["name"]);
        return screens;
    }

    // Optional extra set-up of the services object; an empty function is skipped.
    std::function<void(GameObject&)> prepare;
    FakeAds* ads = nullptr;
    FakeNotifications* notifications = nullptr;
};

// A bad level number is logged as an error but not refused: the event, the screen name and the
// current level all still carry it.
TEST_F(GameInterfaceTest, LevelNumbersBelowOneAreReportedAndStillUsed)
{
    Start();
    Game().LevelStarted(0);
    EXPECT_TRUE(run->log.Has("ERROR: LevelStarted() - Invalid level number 0 (Level indexes starts from 1!)"));
    const std::vector<JsonValue> started = Events("level_started");
    ASSERT_EQ(started.size(), 1u);
    // Compares the whole object, so a start without a category must leave "level_category" out and
    // not send it empty.
    EXPECT_EQ(started[0]["params"], JsonValue({{"level_num", 0}}));
    EXPECT_EQ(Screens().back(), "level_0000");
    EXPECT_EQ(Game().currentLevel(), 0);

    // Runs the same bad number through the other methods. IsLevelUnlocked(-2) still answers true,
    // because -2 is not above level 1, which is open from the beginning.
    for (const char* operation : {"LevelCompleted", "LevelRestarted", "NextLevel", "IsLevelUnlocked"})
    {
        SCOPED_TRACE(operation);
        const std::string op = operation;
        if (op == "LevelCompleted")
            Game().LevelCompleted(-2);
        else if (op == "LevelRestarted")
            Game().LevelRestarted(-2);
        else if (op == "NextLevel")
            Game().NextLevel(-2, false);
        else
            EXPECT_TRUE(Game().IsLevelUnlocked(-2));
        // The message starts with the name of the called method, so each pass looks for its own
        // line.
        EXPECT_TRUE(run->log.Has("ERROR: " + op + "() - Invalid level number -2 (Level indexes starts from 1!)"));
    }
}

// The padding counts digits and not the sign: 7 becomes "0007" and -3 becomes "-0003", while 12345
// keeps all five digits. A category goes between the prefix and the number.
TEST_F(GameInterfaceTest, LevelScreensHaveFourDigitNumbers)
{
    Start();
    Game().LevelStarted(7);
    Game().LevelStarted(12345);
    Game().LevelStarted(-3);
    Game().LevelStarted(7, "add");
    const std::vector<std::string> screens = Screens();
    // Has to hold before the next line, which steps four places back from the end.
    ASSERT_GE(screens.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(screens.end() - 4, screens.end()),
        ElementsAre("level_0007", "level_12345", "level_-0003", "level_add_0007"));
    EXPECT_EQ(Events("level_started").back()["params"], JsonValue({{"level_num", 7}, {"level_category", "add"}}));
    // One reschedule for each of the four starts, the one with the bad number included.
    EXPECT_EQ(notifications->reschedules, 4);
}

// LevelCompleted(3) names no category, so the "add" given to LevelStarted decides both the event's
// category and the key the unlock is saved under.
TEST_F(GameInterfaceTest, CategoryOfTheStartedLevelCarriesIntoThePlainForms)
{
    Start();
    Game().LevelStarted(3, "add");
    run->StepFrames(30);
    Game().LevelCompleted(3);
    run->StepFrames(30);
    Game().LevelCompleted(3);
    const std::vector<JsonValue> completed = Events("level_completed");
    ASSERT_EQ(completed.size(), 2u);
    const JsonValue& first = completed[0]["params"];
    EXPECT_EQ(first["level_num"], 3);
    EXPECT_EQ(first["level_category"], "add");
    EXPECT_TRUE(first["play_time_sec"].is_number_float());
    // 30 frames at 60 per second are 0.5 s; the tolerance of 0.02 is a little more than one frame.
    EXPECT_NEAR(first["play_time_sec"].get<double>(), 0.5, 0.02);
    // The timer runs on from the start: the second report counts both halves.
    EXPECT_NEAR(completed[1]["params"]["play_time_sec"].get<double>(), 1.0, 0.02);
    // Completing level 3 saves 3 + 1 = 4, and completing it again leaves 4. The plain key must
    // stay absent, or progress in one category would open levels in another.
    EXPECT_EQ(store->GetInt("highest_unlocked_add", 1), 4);
    EXPECT_EQ(Game().GetHighestUnlockedLevel(), 4);
    EXPECT_FALSE(store->HasKey("highest_unlocked"));
}

TEST_F(GameInterfaceTest, UnlockingNeverLowersTheSavedLevel)
{
    store->SetInt("highest_unlocked", 5);
    Start();
    EXPECT_EQ(Game().GetHighestUnlockedLevel(), 5);
    // Would save 3 + 1 = 4, which is below the stored 5, so nothing changes. Completing level 5
    // further down offers 6 and does raise it.
    Game().UnlockNextLevel(3);
    EXPECT_EQ(store->GetInt("highest_unlocked", 0), 5);
    EXPECT_TRUE(Game().IsLevelUnlocked(5));
    EXPECT_FALSE(Game().IsLevelUnlocked(6));
    Game().LevelStarted(5);
    Game().LevelCompleted(5);
    EXPECT_EQ(store->GetInt("highest_unlocked", 0), 6);
    EXPECT_TRUE(Game().IsLevelUnlocked(6));

    // Changed while the services run and still respected, so the saved level is read when needed.
    // UnlockNextLevel(4) offers 5 here, and 9 stays.
    store->SetInt("highest_unlocked_sub", 9);
    Game().UnlockNextLevel(4, "sub");
    EXPECT_EQ(Game().GetHighestUnlockedLevel("sub"), 9);
    EXPECT_TRUE(Game().IsLevelUnlocked(9, "sub"));
    EXPECT_FALSE(Game().IsLevelUnlocked(2, "mul")); // a category never played has level 1 only
}

// The number passed to LevelRestarted becomes the new current level, but the event names the level
// being left: the first restart reports 4 and makes 5 current.
TEST_F(GameInterfaceTest, RestartReportsTheLevelThatWasCurrent)
{
    Start();
    Game().LevelStarted(4);
    run->StepFrames(20);
    Game().LevelRestarted(5);
    EXPECT_EQ(Events("level_restart").back()["params"], JsonValue({{"level_num", 4}}));
    EXPECT_EQ(Game().currentLevel(), 5);
    // The 20 frames played before the restart must not count towards the new attempt.
    EXPECT_FLOAT_EQ(Game().levelTimer(), 0.0f);
    EXPECT_THAT(ads->interstitials, ElementsAre("restart"));

    Game().showInterstitialOnLevelRestart = false;
    Game().LevelRestarted(6, "add");
    // The number comes from the state before the call, the category from the argument.
    EXPECT_EQ(Events("level_restart").back()["params"], JsonValue({{"level_num", 5}, {"level_category", "add"}}));
    EXPECT_THAT(ads->interstitials, ElementsAre("restart"));
    EXPECT_EQ(Game().currentCategory(), ""); // a restart does not change the category

    // The abort reports level 6, set by the last restart, and no category, since that restart did
    // not store "add".
    Game().LevelAborted();
    EXPECT_EQ(Events("level_abort").back()["params"], JsonValue({{"level_num", 6}}));
}

// The first entry after the start brings no ad; later ones do while the option is on. Events and
// reschedules are counted for all three entries, with or without an ad.
TEST_F(GameInterfaceTest, FirstHomeScreenOfARunOffersNoInterstitial)
{
    Start();
    Game().HomeScreenEnter();
    EXPECT_THAT(ads->interstitials, IsEmpty());
    Game().HomeScreenEnter();
    EXPECT_THAT(ads->interstitials, ElementsAre("returnhome"));
    Game().showInterstitialOnReturningToMenu = false;
    Game().HomeScreenEnter();
    EXPECT_THAT(ads->interstitials, ElementsAre("returnhome"));
    EXPECT_EQ(Events("home_screen_enter").size(), 3u);
    EXPECT_EQ(Screens().back(), "home");
    EXPECT_EQ(notifications->reschedules, 3);
}

// With no threshold in the configuration the limit lies between 7 and 8: NextLevel(7) asks for no
// ad, NextLevel(8) does. A category skips the limit, so level 2 is enough there. A false `show`
// prevents the ad in both forms.
TEST_F(GameInterfaceTest, NextLevelThresholdAppliesOnlyWithoutCategory)
{
    Start();
    struct Row
    {
        int level;
        const char* category; // "" for the plain form
        bool show;
        bool asked;
    };
    const Row rows[] = {
        {7, "", true, false}, {8, "", true, true}, {8, "", false, false}, {2, "add", true, true}, {2, "add", false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.level) + " " + row.category);
        // Emptied for each row, so the comparison below sees this row's request alone.
        ads->interstitials.clear();
        // Tests the first character, so "" selects the overload without a category.
        if (*row.category)
            Game().NextLevel(row.level, row.category, row.show);
        else
            Game().NextLevel(row.level, row.show);
        EXPECT_EQ(ads->interstitials, row.asked ? std::vector<std::string>{"nextlevel"} : std::vector<std::string>{});
    }
}

TEST_F(GameInterfaceTest, RemoteConfigurationOverridesTheControlParameters)
{
    // Fractional values that the configuration below has no keys for, so that the cut shows: 2.7
    // becomes 2 and 9.9 becomes 9.
    prepare = [](GameObject& services) {
        services.GetComponent<FakeAds>()->rewardedAdTimeoutInSeconds = 2.7f;
        services.GetComponent<GameInterface>()->crossPromoTimeout = 9.9f;
    };
    // Mixes the accepted and the odd forms: "1" as text counts as 1, 2 does not switch an option
    // on, and "x" is no number.
    Start(R"({"data_version": 12, "ad_disable": "1", "ad_onretry": 2, "ad_onhome": 1, "cross_disable": 0,
        "review_disable": 1, "ad_show_cooldown": 45, "ad_after_level": "x", "cross_cooldown": 15,
        "notification_time": 60, "notification_title": "Hello", "notification_text": "Sums!"})");
    const GameInterface& game = Game();
    EXPECT_TRUE(ads->disableAds);
    EXPECT_FALSE(game.showInterstitialOnLevelRestart); // 2 is not 1
    EXPECT_TRUE(game.showInterstitialOnReturningToMenu);
    EXPECT_TRUE(game.disableRequestReview);
    EXPECT_FLOAT_EQ(ads->rewardedAdTimeoutInSeconds, 2.0f); // cut to whole seconds without a key
    EXPECT_FLOAT_EQ(ads->interstitialCooldownInSeconds, 45.0f);
    // The unreadable "x" leaves the threshold at 6 and is reported in the log.
    EXPECT_EQ(game.dontShowInterstitialsUntilLevel, 6);
    EXPECT_TRUE(run->log.Contains("Can not parse config int value: Key:[ad_after_level]"));
    EXPECT_FLOAT_EQ(game.crossPromoCooldown, 15.0f);
    EXPECT_FLOAT_EQ(game.crossPromoTimeout, 9.0f);
    EXPECT_EQ(game.notificationTimeMinutes, 60);
    EXPECT_EQ(game.mainNotificationTitle, "Hello");
    EXPECT_EQ(game.mainNotificationMessage, "Sums!");
    EXPECT_EQ(run->log.Count("services config version="), 1);
    EXPECT_TRUE(run->log.Has("services config version=12 source=built-in"));
    // Without a loader the ad component starts its banner on its own first frame.
    EXPECT_EQ(ads->firstSceneLoaded, 0);
}

// The configuration sets a cooldown of 3 s and a timeout of 1 s. The cooldown counts from the
// show, not from the hide: after 1.1 s the dialog is hidden but a new call is still ignored, and
// after 1.1 + 2.0 = 3.1 s it is shown again.
TEST_F(GameInterfaceTest, CrossPromotionKeepsItsCooldownAndTimeout)
{
    FakeCrossPromoDialog* dialog = nullptr;
    prepare = [&dialog](GameObject& services) { dialog = services.AddComponent<FakeCrossPromoDialog>(); };
    Start(R"({"data_version": 1, "cross_cooldown": 3, "cross_timeout": 1})");
    Game().ShowCrossPromo();
    Game().ShowCrossPromo();
    EXPECT_EQ(dialog->shows, 1);
    run->StepSeconds(1.1f);
    EXPECT_EQ(dialog->hides, 1);
    Game().ShowCrossPromo();
    EXPECT_EQ(dialog->shows, 1); // still cooling down
    run->StepSeconds(2.0f);
    Game().ShowCrossPromo();
    EXPECT_EQ(dialog->shows, 2);

    ads->disableAds = true;
    // Lets the cooldown pass first, so that the disabled ads are what holds the dialog back.
    run->StepSeconds(3.1f);
    Game().ShowCrossPromo();
    EXPECT_EQ(dialog->shows, 2);
    Game().disableCrossPromo = true;
    // Compared with a fresh count, because timeouts add hides too. When cross-promotion is
    // disabled, the call hides the dialog instead of showing it.
    const int hides = dialog->hides;
    Game().ShowCrossPromo();
    EXPECT_EQ(dialog->hides, hides + 1);
}

TEST_F(GameInterfaceTest, MissingAdComponentIsWarnedOnceAndRewardsAnswerNo)
{
    Start(R"({"data_version": 1})", false);
    EXPECT_FALSE(Game().ShowInterstitial("INTERSTITIAL_ID"));
    EXPECT_FALSE(Game().ShowInterstitial("INTERSTITIAL_ID"));
    int answers = 0;
    // Starts as true, so that only an answer of false can make the check pass. The callback has to
    // run before ShowRewardedAd returns, and once, or a waiting game would get no answer.
    bool rewarded = true;
    Game().ShowRewardedAd("Rewarded_Video_ID", [&](bool watched) {
        ++answers;
        rewarded = watched;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(Game().IsBannerVisible());
    EXPECT_EQ(run->log.Count("WARNING: AdSystem is missing"), 1);
    Game().ShowCrossPromo();
    Game().ShowCrossPromo();
    EXPECT_EQ(run->log.Count("WARNING: CrossPromoDialog is missing"), 1);
}

TEST_F(GameInterfaceTest, BlackBarFollowsTheBanner)
{
    Canvas* bar = nullptr;
    prepare = [&bar](GameObject& services) {
        GameObject* object = services.CreateChild("BlackBar");
        bar = object->AddComponent<Canvas>();
        object->AddComponent<HyperCasual::BlackBarHider>();
    };
    Start();
    // The bar's canvas is switched during a frame and not by the banner call itself, so each
    // change needs one step before it can be checked.
    run->StepFrames(1);
    EXPECT_FALSE(bar->enabled());
    Game().ShowBanner();
    run->StepFrames(1);
    EXPECT_TRUE(bar->enabled());
    Game().HideBanner();
    run->StepFrames(1);
    EXPECT_FALSE(bar->enabled());
}

// The prefix "custom_" goes before the name as given, upper case included, and keeps game events
// apart from built-in ones such as "play_button_pressed". Numbers stay numbers in the parameters
// and text stays text.
TEST_F(GameInterfaceTest, CustomEventsArePrefixed)
{
    Start();
    Game().CustomAnalyticsLogEvent("TutorialCompleted");
    Game().CustomAnalyticsLogEvent("age_selected", "age", 6);
    Game().CustomAnalyticsLogEvent("brush_bought", "brush", std::string("rainbow"));
    EXPECT_EQ(Events("custom_TutorialCompleted").size(), 1u);
    EXPECT_EQ(Events("custom_age_selected").at(0)["params"], JsonValue({{"age", 6}}));
    EXPECT_EQ(Events("custom_brush_bought").at(0)["params"], JsonValue({{"brush", "rainbow"}}));
    Game().LevelSelectEnter();
    Game().PlayButtonPressed();
    EXPECT_EQ(Screens().back(), "level_select");
    EXPECT_EQ(Events("play_button_pressed").size(), 1u);
}
} // namespace
