#pragma once
/// What GameInterface asks of the advertising, reminder-notification and
/// cross-promotion components. Those components implement these interfaces
/// beside their component base; GameInterface finds the ad and notification
/// components on its own object and the cross-promotion dialog in the loaded
/// scenes, and skips a call with one "WARNING: " line per run when the
/// component is absent.

#include <functional>
#include <string>

namespace HyperCasual
{

/// Called exactly once with true when the video was watched to its end.
using RewardedAdFinishedCallback = std::function<void(bool)>;

/// The advertising component (AdSystem) as GameInterface uses it.
class AdService
{
public:
    virtual ~AdService() = default;

    // Control parameters copied from the remote configuration.
    bool disableAds = false;
    float rewardedAdTimeoutInSeconds = 5.0f;
    float interstitialCooldownInSeconds = 60.0f;
    float bannerLoadRetryCooldownInSeconds = 30.0f;

    /// Starts the banner once the first scene is loaded.
    virtual void FirstSceneLoaded() = 0;
    /// True when an interstitial is being shown.
    virtual bool ShowInterstitial(const std::string& sPlace) = 0;
    virtual void ShowRewardedAd(const std::string& sPlace, RewardedAdFinishedCallback cbFunction) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerVisible() = 0;
};

/// The reminder-notification component (MobileNotificationManager).
class NotificationService
{
public:
    virtual ~NotificationService() = default;
    /// Cancels the pending reminder and schedules it again.
    virtual void ReScheduleNotification() = 0;
};

/// The cross-promotion dialog (CrossPromoDialog).
class CrossPromoService
{
public:
    virtual ~CrossPromoService() = default;
    virtual void ShowAnimated() = 0;
    virtual void HideAnimated() = 0;
};

} // namespace HyperCasual
