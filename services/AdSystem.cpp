/*
 * Runs the game's interstitials, rewarded videos and bottom banner over the IronSource SDK. Start
 * subscribes to the SDK events and then tries to initialise; EnsureSdk is repeated from later
 * requests and from Update, because the privacy popup may be accepted at a later time. Requests
 * store a place and a callback, SDK events move that state on, and Update counts down the reward
 * timeout, the interstitial cooldown and the banner retry. A rewarded callback is moved out of its
 * member and the state reset before it is called, so the callback can start a new request.
 */
#include "services/AdSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/sdk/IronSource.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"
#include "services/FirebaseSystem.h"
#include "services/Loader.h"

#include <cstdio>

namespace HyperCasual
{

using Sdk::IronSource;

// These fields are inherited, so they are set in the body: a member initialiser list cannot name a
// base class's members.
AdSystem::AdSystem()
{
    rewardedAdTimeoutInSeconds = 2.0f;
    interstitialCooldownInSeconds = 30.0f;
    bannerLoadRetryCooldownInSeconds = 10.0f;
}

void AdSystem::Awake()
{
    Singleton::Awake();
}

// Reads the setting afresh on each call, so an acceptance is noticed without any notification. A
// missing value reads as 0 and counts as not accepted.
bool AdSystem::PrivacyAccepted()
{
    return SettingsStore::Current().GetInt(SaveKeys::PrivacyAccepted, 0) == 1;
}

void AdSystem::Start()
{
    // An instance with doNotClear set stops here: it neither subscribes nor initialises the SDK
    // from Start.
    if (doNotClear)
        return;
    DontDestroyOnLoad(gameObject());
    bannerLoadCooldownTimer = bannerLoadRetryCooldownInSeconds;
    // Subscribing comes before EnsureSdk so that events raised during initialisation already have
    // their handlers.
    Subscribe();
    EnsureSdk();
    // With no Loader found, the first scene is taken as loaded at once; otherwise this call is
    // left out here.
    if (!FindObjectOfType<Loader>(true))
        FirstSceneLoaded();
}

// Returns whether the SDK may be used, initialising it on the first call that finds ads enabled
// and privacy accepted. A refused call changes nothing, so callers can simply try again later.
bool AdSystem::EnsureSdk()
{
    if (_sdkInitialized)
        return true;
    if (disableAds || !PrivacyAccepted())
        return false;
    // Set before the SDK calls, so that a nested call to EnsureSdk during initialisation cannot
    // initialise twice.
    _sdkInitialized = true;
    IronSource::Init(buildForAmazon ? ironSourceAppKey_Amazon : ironSourceAppKey_Android,
        {"interstitial", "banner", "rewardedvideo"});
    IronSource::ValidateIntegration();
    // Preloads the first interstitial; OnInterstitialClosed requests the following ones.
    IronSource::LoadInterstitial();
    return true;
}

// Runs once per subscription list: the non-null pointer marks it as done, and a second pass would
// have each event handled twice.
void AdSystem::Subscribe()
{
    if (_subscriptions)
        return;
    _subscriptions = std::make_shared<std::vector<EventSubscription>>();
    Ref<AdSystem> self(this);
    auto on = [&](Event<>& event, void (AdSystem::*handler)()) {
        // The inner lambda outlives this method, so it copies self and handler instead of using
        // the outer reference capture. The test of self covers an event that arrives after the
        // component is gone.
        _subscriptions->push_back(event.Subscribe([self, handler] {
            if (self)
                (self.get()->*handler)();
        }));
    };
    auto onText = [&](Event<const std::string&>& event, void (AdSystem::*handler)(const std::string&)) {
        _subscriptions->push_back(event.Subscribe([self, handler](const std::string& text) {
            if (self)
                (self.get()->*handler)(text);
        }));
    };
    // The generic lambda accepts any argument list, so one helper serves events with different
    // signatures.
    auto ignore = [&](auto& event) { _subscriptions->push_back(event.Subscribe([](auto&&...) {})); };

    on(IronSource::onRewardedVideoAdOpenedEvent, &AdSystem::OnRewardedOpened);
    on(IronSource::onRewardedVideoAdClosedEvent, &AdSystem::OnRewardedClosed);
    ignore(IronSource::onRewardedVideoAvailabilityChangedEvent);
    ignore(IronSource::onRewardedVideoAdStartedEvent);
    ignore(IronSource::onRewardedVideoAdEndedEvent);
    onText(IronSource::onRewardedVideoAdRewardedEvent, &AdSystem::OnRewarded);
    onText(IronSource::onRewardedVideoAdShowFailedEvent, &AdSystem::OnRewardedShowFailed);
    ignore(IronSource::onInterstitialAdReadyEvent);
    ignore(IronSource::onInterstitialAdLoadFailedEvent);
    ignore(IronSource::onInterstitialAdShowSucceededEvent);
    ignore(IronSource::onInterstitialAdShowFailedEvent);
    ignore(IronSource::onInterstitialAdClickedEvent);
    on(IronSource::onInterstitialAdOpenedEvent, &AdSystem::OnInterstitialOpened);
    on(IronSource::onInterstitialAdClosedEvent, &AdSystem::OnInterstitialClosed);
    on(IronSource::onBannerAdLoadedEvent, &AdSystem::OnBannerLoaded);
    onText(IronSource::onBannerAdLoadFailedEvent, &AdSystem::OnBannerLoadFailed);
    ignore(IronSource::onBannerAdClickedEvent);
    ignore(IronSource::onBannerAdScreenPresentedEvent);
    ignore(IronSource::onBannerAdScreenDismissedEvent);
    ignore(IronSource::onBannerAdLeftApplicationEvent);
}

void AdSystem::OnDestroy()
{
    _subscriptions.reset();
    Singleton::OnDestroy();
}

// Starts the full interstitial cooldown, so with the default 30 s no interstitial is shown in the
// first 30 s. Without privacy acceptance it stops there, and Update calls it again once the SDK is
// up, which restarts the cooldown.
void AdSystem::FirstSceneLoaded()
{
    _firstSceneLoaded = true;
    interstitialCooldownTimer = interstitialCooldownInSeconds;
    if (!EnsureSdk())
        return;
    if (startWithBannerVisible && !disableAds)
    {
        LoadBanner(true);
        bannerFirstLoadCalled = true;
        bannerVisible = true;
    }
}

void AdSystem::Update()
{
    const float dt = Time::deltaTime();
    // The order of the tests matters: EnsureSdk has side effects and is tried each frame only
    // until the SDK is up. With startWithBannerVisible off the SDK is still initialised here, but
    // FirstSceneLoaded is not repeated.
    if (!_sdkInitialized && _firstSceneLoaded && EnsureSdk() && startWithBannerVisible && !bannerFirstLoadCalled)
        FirstSceneLoaded(); // the popup was accepted after the first scene was requested
    // Runs after a video closed without a reward. With the default 2 s and frames of 0.5 s, the
    // fourth frame brings the timer to 0 and answers "no reward", unless OnRewarded came first and
    // reset the timer.
    if (rewardedAdTimeoutTimer > 0.0f)
    {
        rewardedAdTimeoutTimer -= dt;
        if (rewardedAdTimeoutTimer <= 0.0f)
        {
            rewardedAdTimeoutTimer = 0.0f;
            if (adCallbackFunction)
            {
                RewardedAdFinishedCallback cb = std::move(adCallbackFunction);
                ResetRewardedState();
                Answer(cb, false);
            }
        }
    }
    if (interstitialCooldownTimer > 0.0f)
        interstitialCooldownTimer = std::max(0.0f, interstitialCooldownTimer - dt);
    if (bannerFailedToLoad)
    {
        // The retry timer runs only while the last load counts as failed. A failure therefore
        // waits the full retry time, 10 s by default, before the next load.
        bannerLoadCooldownTimer -= dt;
        if (bannerLoadCooldownTimer <= 0.0f)
        {
            // Cleared before loading, so a new failure event can set the flag again and begin
            // another wait.
            bannerFailedToLoad = false;
            bannerLoaded = false;
            LoadBanner(false);
            bannerLoadCooldownTimer = bannerLoadRetryCooldownInSeconds;
        }
    }
}

void AdSystem::OnApplicationPause(bool paused)
{
    if (_sdkInitialized)
        IronSource::OnApplicationPause(paused);
}

// Clears the callback and the place too, so callers must move the callback out beforehand and log
// the place first.
void AdSystem::ResetRewardedState()
{
    adCallbackFunction = nullptr;
    rewardedAdOpen = false;
    rewardedAdRewarded = false;
    rewardedAdTimeoutTimer = 0.0f;
    rewardedPlace = "unknown";
}

// Records the answer before calling out, so lastRewardAnswer is already up to date inside the
// callback.
void AdSystem::Answer(RewardedAdFinishedCallback& cb, bool rewarded)
{
    _lastRewardAnswer = rewarded;
    if (cb)
        cb(rewarded);
}

void AdSystem::LoadBanner(bool smart)
{
    IronSource::LoadBanner(smart ? Sdk::BannerSize::Smart : Sdk::BannerSize::Banner, Sdk::BannerPosition::Bottom);
}

void AdSystem::LogPlace(const char* event, const std::string& place)
{
    if (FirebaseSystem* firebase = FirebaseSystem::Instance())
        firebase->AnalyticsLogEvent(event, "place", place);
}

// ---- interstitials ----------------------------------------------------------------

bool AdSystem::ShowInterstitial(const std::string& sPlace)
{
    if (disableAds || !EnsureSdk())
        return false;
    // Stored before the readiness and cooldown checks; OnInterstitialOpened later logs this place.
    // A refused request leaves it in place until the next one overwrites it.
    interstitialPlace = sPlace;
    // Readiness is tested before the cooldown, so a missing ad is requested even while the
    // cooldown still runs. True is returned just when the SDK was asked to show.
    if (!IronSource::IsInterstitialReady())
    {
        IronSource::LoadInterstitial();
        return false;
    }
    if (interstitialCooldownTimer > 0.0f)
        return false;
    IronSource::ShowInterstitial();
    return true;
}

void AdSystem::OnInterstitialOpened()
{
    LogPlace("showad_interstitial", interstitialPlace);
    _shownPlace = interstitialPlace;
    char line[96];
    std::snprintf(line, sizeof line, "AdSystem: interstitial at %.1f s (cooldown %.0f s)", Time::timeAsDouble(),
        static_cast<double>(interstitialCooldownInSeconds));
    Log::Info(line);
    interstitialAdOpen = true;
    interstitialPlace = "unknown";
}

void AdSystem::OnInterstitialClosed()
{
    IronSource::LoadInterstitial();
    if (interstitialAdOpen)
    {
        interstitialAdOpen = false;
        // The cooldown counts from closing, not opening, so the time spent watching is not part of
        // it. A close without a recorded opening leaves the timer alone.
        interstitialCooldownTimer = interstitialCooldownInSeconds;
    }
}

// ---- rewarded videos ----------------------------------------------------------------

void AdSystem::ShowRewardedAd(const std::string& sPlace, RewardedAdFinishedCallback cbFunction)
{
    // With ads disabled the reward is granted without a video, which is why
    // IsRewardedVideoAvailable reports true in that case.
    if (disableAds)
    {
        if (cbFunction)
            Answer(cbFunction, true);
        return;
    }
    if (EnsureSdk() && IronSource::IsRewardedVideoAvailable())
    {
        // A request still waiting (for a late reward) is replaced; its caller hears
        // "no reward" now rather than never.
        RewardedAdFinishedCallback replaced = std::move(adCallbackFunction);
        // The reset precedes the two assignments below, as it would wipe both the new place and
        // the new callback.
        ResetRewardedState();
        rewardedPlace = sPlace;
        adCallbackFunction = std::move(cbFunction);
        if (replaced)
            Answer(replaced, false);
        IronSource::ShowRewardedVideo();
        return;
    }
    adCallbackFunction = nullptr;
    if (cbFunction)
        Answer(cbFunction, false);
}

bool AdSystem::IsRewardedVideoAvailable()
{
    if (disableAds)
        return true;
    // Tests the flag instead of calling EnsureSdk, so a mere query does not initialise the SDK.
    return _sdkInitialized && IronSource::IsRewardedVideoAvailable();
}

void AdSystem::OnRewardedOpened()
{
    LogPlace("showad_rewarded", rewardedPlace);
    _shownPlace = rewardedPlace;
    rewardedAdOpen = true;
}

void AdSystem::OnRewarded(const std::string& placement)
{
    (void)placement;
    LogPlace("rewardedad_rewarded", rewardedPlace);
    rewardedAdRewarded = true;
    // A reward while the video is open is only remembered, and OnRewardedClosed answers it. When
    // the video is not open, as with a reward arriving after the close, the answer goes out here
    // and the reset stops the timeout.
    if (!rewardedAdOpen && adCallbackFunction)
    {
        RewardedAdFinishedCallback cb = std::move(adCallbackFunction);
        ResetRewardedState();
        Answer(cb, true);
    }
}

void AdSystem::OnRewardedClosed()
{
    rewardedAdOpen = false;
    if (rewardedAdRewarded)
    {
        RewardedAdFinishedCallback cb = std::move(adCallbackFunction);
        ResetRewardedState();
        if (cb)
            Answer(cb, true);
        return;
    }
    // No reward yet: the callback stays pending so that a late OnRewarded can still answer it
    // before Update gives up.
    rewardedAdTimeoutTimer = rewardedAdTimeoutInSeconds;
}

void AdSystem::OnRewardedShowFailed(const std::string& error)
{
    Log::Info("AdSystem: rewarded video failed to show: " + error);
    if (adCallbackFunction)
    {
        RewardedAdFinishedCallback cb = std::move(adCallbackFunction);
        ResetRewardedState();
        Answer(cb, false);
    }
}

// ---- banner ----------------------------------------------------------------------

void AdSystem::ShowBanner()
{
    if (disableAds || !EnsureSdk())
        return;
    // The first call has to load a banner; later calls display the one already requested.
    if (bannerFirstLoadCalled)
        IronSource::DisplayBanner();
    else
    {
        LoadBanner(true);
        bannerFirstLoadCalled = true;
    }
    bannerVisible = true;
}

void AdSystem::HideBanner()
{
    if (_sdkInitialized)
        IronSource::HideBanner();
    bannerVisible = false;
}

bool AdSystem::IsBannerVisible()
{
    // Needs both the wish to show and a finished load, so it is false while a banner is still
    // loading or waiting for a retry.
    return bannerVisible && bannerLoaded && !disableAds;
}

void AdSystem::OnBannerLoaded()
{
    bannerFailedToLoad = false;
    bannerLoaded = true;
    // A load can finish after HideBanner was called; the new banner is then hidden again.
    if (!bannerVisible)
        HideBanner();
}

void AdSystem::OnBannerLoadFailed(const std::string& error)
{
    Log::Info("AdSystem: banner failed to load: " + error);
    bannerFailedToLoad = true;
    bannerLoaded = false;
}

} // namespace HyperCasual
