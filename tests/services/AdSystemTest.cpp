/*
 * Drives the ad service inside a running scene, stepping frames and tapping the real close button,
 * and checks what the caller hears, what is on screen and which events are logged. Start fixes the
 * network's behaviour and the privacy answer before it builds the services object; PlayVideo and
 * TapClose then carry a rewarded request from loading to closing. The network's state is static
 * and outlives a scene, so it is reset around each test, and between passes where one test starts
 * the services twice. Waits are given in seconds relative to the service's own timeouts, and often
 * run on past the answer so that a second one would be caught.
 */
#include "services/AdSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/sdk/IronSource.h"
#include "progress/SaveKeys.h"
#include "services/FirebaseSystem.h"
#include "services/GameInterface.h"
#include "services/LoaderScene.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

using HyperCasual::AdSystem;
using Sdk::IronSource;

namespace
{
/// The object called `name` that carries a picture (the house ads' controls do).
GameObject* FindNamed(const std::string& name)
{
    // The true argument takes in inactive objects; the hidden banner could not be found without
    // it.
    for (Image* image : Object::FindObjectsOfType<Image>(true))
        if (image->gameObject()->name == name)
            return image->gameObject();
    return nullptr;
}

/// The answers a rewarded request received.
struct Answers
{
    // Every answer is kept in order rather than just the last, so ElementsAre(true) also fails
    // when a request is answered twice.
    std::vector<bool> values;
    HyperCasual::RewardedAdFinishedCallback Callback()
    {
        return [this](bool ok) { values.push_back(ok); };
    }
};

class AdSystemTest : public ServicesFixture
{
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        IronSource::Reset();
    }
    void TearDown() override
    {
        ServicesFixture::TearDown();
        IronSource::Reset();
        IronSource::SetOptionsOverride(std::nullopt);
    }

    /// The services object with an event system, privacy accepted unless asked.
    void Start(Sdk::AdNetworkOptions options, bool privacyAccepted = true)
    {
        // The options and the privacy value must be in place before the scene is created, because
        // the services object may read them from its first frame.
        IronSource::SetOptionsOverride(options);
        store->SetInt(SaveKeys::PrivacyAccepted, privacyAccepted ? 1 : 0);
        WriteBuiltIn(R"({"data_version": 1})");
        StartUiScene([](Scene& scene) {
            UiTest::CreateCanvas(scene);
            HyperCasual::CreateServicesObject(scene);
        }, "ads-test");
        run->StepFrames(2);
    }

    AdSystem& Ads() { return *AdSystem::Instance(); }

    GameObject* Close() { return FindNamed(IronSource::kCloseButtonName); }

    /// Taps the house ad's close button through the pointer.
    void TapClose()
    {
        GameObject* close = Close();
        // ASSERT leaves only this helper, so when the button is missing the test continues without
        // a tap.
        ASSERT_NE(close, nullptr);
        ui->Tap(UiTest::PointInRect(close->transform(), {0.5f, 0.5f}));
    }

    // The places come back in the order logged, one for each event, so comparing with a
    // one-element vector checks the number of events as well as the place.
    std::vector<std::string> Places(const std::string& event) const
    {
        std::vector<std::string> places;
        for (const JsonValue& e : Events(event))
            places.push_back(Json::GetString(e["params"], "place"));
        return places;
    }

    /// Waits for a video, asks for it and lets it play `seconds` (real time).
    void PlayVideo(Answers& answers, float seconds)
    {
        // A video is not ready at once after Start, so the request waits for one; asked too early
        // it would be answered false without showing anything.
        ASSERT_TRUE(StepUntil([this] { return Ads().IsRewardedVideoAvailable(); }));
        Ads().ShowRewardedAd("Rewarded_Video_ID", answers.Callback());
        run->StepFrames(2);
        ASSERT_TRUE(IronSource::IsShowingFullScreen());
        run->StepSeconds(seconds);
    }
};

TEST_F(AdSystemTest, NothingIsAskedOfTheNetworkBeforeThePrivacyPopupWasAccepted)
{
    Start({}, false);
    // Even a refused request must be answered, or a caller waiting on its callback would be stuck.
    Answers answers;
    Ads().ShowRewardedAd("Rewarded_Video_ID", answers.Callback());
    EXPECT_THAT(answers.values, ::testing::ElementsAre(false));
    EXPECT_FALSE(Ads().ShowInterstitial("INTERSTITIAL_ID"));
    Ads().ShowBanner();
    run->StepSeconds(2.0f);
    EXPECT_FALSE(IronSource::IsInitialized());
    EXPECT_EQ(FindNamed(IronSource::kBannerName), nullptr);

    // Only the stored value changes here and no ad method is called: the service has to notice the
    // consent by itself within two frames.
    store->SetInt(SaveKeys::PrivacyAccepted, 1);
    run->StepFrames(2);
    EXPECT_TRUE(IronSource::IsInitialized());
}

TEST_F(AdSystemTest, SwitchedOffAdsRewardAtOnceAndShowNothing)
{
    Start({});
    Ads().disableAds = true;
    Answers answers;
    Ads().ShowRewardedAd("Rewarded_Video_ID", answers.Callback());
    EXPECT_THAT(answers.values, ::testing::ElementsAre(true)); // before the call returned
    // Availability stays true with ads off, in keeping with the request above, which was rewarded
    // without a video.
    EXPECT_TRUE(Ads().IsRewardedVideoAvailable());
    EXPECT_FALSE(Ads().ShowInterstitial("INTERSTITIAL_ID"));
    Ads().ShowBanner();
    EXPECT_FALSE(Ads().IsBannerVisible());
}

TEST_F(AdSystemTest, AWatchedVideoRewardsOnceAtItsClose)
{
    Start({});
    Answers answers;
    // Half a second past the longest video, so playback has ended whatever length this one had.
    PlayVideo(answers, IronSource::kLongestVideoSeconds + 0.5f);
    EXPECT_TRUE(answers.values.empty()) << "the reward came while the video was open";
    // The reward event is already logged while the video is open, but the caller's answer is held
    // back until the close.
    EXPECT_EQ(Places("rewardedad_rewarded"), std::vector<std::string>{"Rewarded_Video_ID"});
    TapClose();
    // The extra seconds give a second answer time to appear.
    run->StepSeconds(5.0f);
    EXPECT_THAT(answers.values, ::testing::ElementsAre(true));
    EXPECT_FALSE(IronSource::IsShowingFullScreen());
    EXPECT_EQ(Places("showad_rewarded"), std::vector<std::string>{"Rewarded_Video_ID"});
}

TEST_F(AdSystemTest, AVideoClosedEarlyGivesNoRewardAfterTheWait)
{
    Start({});
    Answers answers;
    PlayVideo(answers, 1.0f);
    TapClose();
    // The two steps bracket the timeout: 0.2 s before it nothing may have been answered, and 0.2 s
    // after it the answer must be false.
    run->StepSeconds(Ads().rewardedAdTimeoutInSeconds - 0.2f);
    EXPECT_TRUE(answers.values.empty()) << "answered before the wait for a late reward ended";
    run->StepSeconds(0.4f);
    EXPECT_THAT(answers.values, ::testing::ElementsAre(false));
    EXPECT_TRUE(Events("rewardedad_rewarded").empty());
}

TEST_F(AdSystemTest, ALateRewardCountsOnlyWithinTheWait)
{
    struct Case
    {
        float late;
        bool rewarded;
    };
    // The wait ends somewhere between 1 and 3 seconds after the close. Stepping 4 seconds covers
    // both rows, so a reward that arrives at 3 s, after the false answer, would show up as a
    // second value.
    for (const Case c : {Case{1.0f, true}, Case{3.0f, false}})
    {
        SCOPED_TRACE("reward " + std::to_string(c.late) + " s after the close");
        Start({1.0f, 0.0f, c.late});
        Answers answers;
        PlayVideo(answers, IronSource::kLongestVideoSeconds + 0.5f);
        TapClose();
        run->StepSeconds(4.0f);
        EXPECT_THAT(answers.values, ::testing::ElementsAre(c.rewarded));
        // The next pass starts a new services object with another delay, so neither the old object
        // nor the network's static state may remain.
        StopServices();
        IronSource::Reset();
    }
}

TEST_F(AdSystemTest, FailuresAnswerFalseOnce)
{
    // No fill: no video, an answer at once.
    Start({0.0f, 0.0f, 0.0f});
    // Two seconds let loading finish, so a missing video is due to the fill of 0 and not to asking
    // too soon.
    run->StepSeconds(2.0f);
    Answers none;
    EXPECT_FALSE(Ads().IsRewardedVideoAvailable());
    Ads().ShowRewardedAd("Rewarded_Video_ID", none.Callback());
    EXPECT_THAT(none.values, ::testing::ElementsAre(false));
    EXPECT_FALSE(Ads().ShowInterstitial("INTERSTITIAL_ID"));
    StopServices();
    IronSource::Reset();

    // Every showing fails: the pending request hears false on the next frame.
    Start({1.0f, 1.0f, 0.0f});
    // With fill 1 and fail 1 a video does load and is reported available; it fails only when
    // shown.
    ASSERT_TRUE(StepUntil([this] { return Ads().IsRewardedVideoAvailable(); }));
    Answers failed;
    Ads().ShowRewardedAd("Rewarded_Video_ID", failed.Callback());
    run->StepSeconds(5.0f);
    EXPECT_THAT(failed.values, ::testing::ElementsAre(false));
    EXPECT_TRUE(Events("showad_rewarded").empty());
}

TEST_F(AdSystemTest, AReplacedRequestHearsNoReward)
{
    Start({1.0f, 0.0f, 0.0f});
    Answers first;
    PlayVideo(first, 1.0f);
    TapClose(); // closed early: the first request now waits for a late reward
    // The next video must be ready while the first request is still waiting, hence the short limit
    // and the check that it has no answer yet.
    ASSERT_TRUE(StepUntil([this] { return Ads().IsRewardedVideoAvailable(); }, 1.5));
    ASSERT_TRUE(first.values.empty());
    Answers second;
    Ads().ShowRewardedAd("Rewarded_Video_ID", second.Callback());
    // No frame is stepped in between: the second request itself answers the first with false, and
    // its own answer stays open.
    EXPECT_THAT(first.values, ::testing::ElementsAre(false));
    EXPECT_TRUE(second.values.empty());
}

TEST_F(AdSystemTest, InterstitialsKeepTheirCooldownAndCloseOnlyAfterTheCountdown)
{
    Start({});
    Ads().interstitialCooldownInSeconds = 5.0f;
    // This starts the first cooldown. With 5 s set, the try at 1 s is refused and the one at 1 +
    // 4.5 = 5.5 s is shown.
    Ads().FirstSceneLoaded();
    run->StepSeconds(1.0f);
    EXPECT_FALSE(Ads().ShowInterstitial("restart")) << "shown within the first cooldown";
    run->StepSeconds(4.5f);
    ASSERT_TRUE(Ads().ShowInterstitial("nextlevel"));
    run->StepFrames(2);
    EXPECT_EQ(Places("showad_interstitial"), std::vector<std::string>{"nextlevel"});
    // The place is used up by the showing and falls back to "unknown", so it cannot be logged
    // again for a later one.
    EXPECT_EQ(Ads().pendingInterstitialPlace(), "unknown");

    TapClose(); // during the countdown: nothing happens
    EXPECT_TRUE(IronSource::IsShowingFullScreen());
    run->StepSeconds(IronSource::kInterstitialCountdownSeconds);
    TapClose();
    EXPECT_FALSE(IronSource::IsShowingFullScreen());

    // The close starts a new cooldown: 1 s later is refused, 5.5 s later is allowed.
    run->StepSeconds(1.0f);
    EXPECT_FALSE(Ads().ShowInterstitial("returnhome")) << "shown within the cooldown after a close";
    run->StepSeconds(4.5f);
    EXPECT_TRUE(Ads().ShowInterstitial("returnhome"));
}

TEST_F(AdSystemTest, ABannerThatArrivesAfterHidingStaysHidden)
{
    Start({});
    Ads().FirstSceneLoaded(); // asks for the banner
    // No frame has run since the banner was asked for, so the hide comes before its arrival and
    // has to be remembered.
    Ads().HideBanner();
    run->StepSeconds(1.0f);
    GameObject* banner = FindNamed(IronSource::kBannerName);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_FALSE(Ads().IsBannerVisible());
    Ads().ShowBanner();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_TRUE(Ads().IsBannerVisible());
}

TEST(AdNetworkOptions, ReadsTheFlagAndRefusesBadValues)
{
    std::string error;
    const std::optional<Sdk::AdNetworkOptions> read = Sdk::ParseAdNetworkOptions("fail=0.25,reward_late=3,fill=0", error);
    ASSERT_TRUE(read);
    // The fields are fill, fail and reward_late in that order, whatever the order in the text.
    EXPECT_EQ(*read, (Sdk::AdNetworkOptions{0.0f, 0.25f, 3.0f}));
    // The rows cover a share above 1, an empty value, a missing equals sign, an unknown key, a
    // negative share, an empty item and NaN, which slips through plain less-than and greater-than
    // checks.
    for (const char* bad : {"fill=2", "fill=", "fill", "late=1", "fail=-0.1", "fill=1,,fail=0", "fill=nan"})
    {
        // Cleared on each pass, so that a message left by the previous row cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(Sdk::ParseAdNetworkOptions(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
} // namespace
