#pragma once
/// HyperCasual::AdSystem: the game's advertising through the ad-mediation
/// SDK (Sdk::IronSource): interstitials between screens with a cooldown,
/// rewarded videos with exactly one answer per request, and a bottom banner
/// that is retried while loads fail. A single-instance component of the
/// services object; GameInterface reaches it as its AdService.
///
/// Nothing is asked of the SDK before the privacy popup was accepted
/// ("hypercasual_privacyaccepted" = 1): until then the SDK stays
/// uninitialised, no showing is made and every rewarded request is answered
/// "no video". Main thread only.

#include "platform/engine/util/Event.h"
#include "services/ServiceInterfaces.h"
#include "services/Singleton.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HyperCasual
{

class AdSystem : public Singleton<AdSystem>, public AdService
{
public:
    // ---- authored fields (the shared ones live in AdService)
    bool buildForAmazon = false;
    std::string ironSourceAppKey_Android = "inkfish-house-android";
    std::string ironSourceAppKey_Amazon = "inkfish-house-amazon";
    bool startWithBannerVisible = true;

    AdSystem();

    void FirstSceneLoaded() override;
    bool ShowInterstitial(const std::string& sPlace) override;
    void ShowRewardedAd(const std::string& sPlace, RewardedAdFinishedCallback cbFunction) override;
    bool IsRewardedVideoAvailable() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsBannerVisible() override;

    // ---- run-time state, for tests
    bool sdkInitialized() const { return _sdkInitialized; }
    bool hasPendingReward() const { return static_cast<bool>(adCallbackFunction); }
    float interstitialCooldown() const { return interstitialCooldownTimer; }
    const std::string& pendingInterstitialPlace() const { return interstitialPlace; }
    /// The place of the last ad that opened.
    const std::string& shownPlace() const { return _shownPlace; }
    /// The last answer a rewarded request received, none before the first.
    std::optional<bool> lastRewardAnswer() const { return _lastRewardAnswer; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static bool PrivacyAccepted();
    /// Initialises the SDK once, when the privacy popup has been accepted.
    bool EnsureSdk();
    void Subscribe();
    void ResetRewardedState();
    /// Answers a rewarded request once.
    void Answer(RewardedAdFinishedCallback& cb, bool rewarded);
    void LoadBanner(bool smart);
    void LogPlace(const char* event, const std::string& place);

    void OnRewardedOpened();
    void OnRewardedClosed();
    void OnRewarded(const std::string& placement);
    void OnRewardedShowFailed(const std::string& error);
    void OnInterstitialOpened();
    void OnInterstitialClosed();
    void OnBannerLoaded();
    void OnBannerLoadFailed(const std::string& error);

    RewardedAdFinishedCallback adCallbackFunction;
    std::string rewardedPlace = "unknown";
    std::string interstitialPlace = "unknown";
    float rewardedAdTimeoutTimer = 0.0f;
    float interstitialCooldownTimer = 0.0f;
    float bannerLoadCooldownTimer = 0.0f;
    bool rewardedAdOpen = false;
    bool rewardedAdRewarded = false;
    bool interstitialAdOpen = false;
    bool bannerVisible = false;
    bool bannerLoaded = false;
    bool bannerFirstLoadCalled = false;
    bool bannerFailedToLoad = false;
    bool _sdkInitialized = false;
    std::string _shownPlace;
    std::optional<bool> _lastRewardAnswer;
    bool _firstSceneLoaded = false;
    // Shared so the component stays copyable; a copy subscribes on its own start.
    std::shared_ptr<std::vector<EventSubscription>> _subscriptions;
};

} // namespace HyperCasual
