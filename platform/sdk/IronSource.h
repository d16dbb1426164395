#pragma once
/// The ad-mediation service as the game's advertising component uses it:
/// initialisation with an app key and ad units, interstitials, rewarded
/// videos, a bottom banner, and twenty events. On this platform the network
/// behind it serves house ads of the game's own: an interstitial is a
/// full-screen picture from the content whose close button appears after a
/// short countdown, a rewarded video is a short animated scene with a
/// progress bar, the banner a strip at the bottom of the window.
///
/// Events are raised on the main thread, inside frames, in the order a real
/// mediation SDK raises them: a load answers a fraction of a second later
/// (ready or load failed), a showing opens on the next frame, a close
/// arrives on the frame of the tap. `--ads fill=F,fail=F,reward_late=S` and
/// the content's "ads.json" set how often loads fill, how often showings
/// fail, and how long after its close a video's reward arrives.

#include "platform/engine/util/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk
{

/// How the house-ad network behaves in this run.
struct AdNetworkOptions
{
    /// Share of loads that find an ad (0 to 1).
    float fill = 1.0f;
    /// Share of showings that fail to open (0 to 1).
    float fail = 0.0f;
    /// Seconds after a watched video's close at which the reward arrives;
    /// 0 delivers it at the video's end, before the close.
    float rewardLate = 0.0f;

    friend bool operator==(const AdNetworkOptions&, const AdNetworkOptions&) = default;
};

/// Reads "fill=1,fail=0.2,reward_late=3" (any subset, any order). On a bad
/// value answers none and puts a one-line reason in `error`.
std::optional<AdNetworkOptions> ParseAdNetworkOptions(std::string_view text, std::string& error);

enum class BannerSize
{
    /// The SDK picks the size for the screen.
    Smart,
    /// The standard 320 x 50 banner.
    Banner,
};

enum class BannerPosition
{
    Bottom,
    Top,
};

class IronSource
{
public:
    /// Seconds a load takes before it answers (real time).
    static constexpr float kLoadSeconds = 0.4f;
    /// Seconds before an interstitial's close button appears.
    static constexpr float kInterstitialCountdownSeconds = 3.0f;
    /// Bounds of a rewarded video's length in seconds.
    static constexpr float kShortestVideoSeconds = 5.0f;
    static constexpr float kLongestVideoSeconds = 15.0f;
    /// Object names of the overlay's controls, for robots and tests.
    static constexpr const char* kOverlayName = "HouseAd";
    static constexpr const char* kCloseButtonName = "HouseAdClose";
    static constexpr const char* kBannerName = "HouseAdBanner";

    /// Options from `--ads`; they win over the content's "ads.json".
    static void SetOptionsOverride(std::optional<AdNetworkOptions> options);
    /// The options in force (override, else content, else defaults).
    static AdNetworkOptions Options();

    static void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    static bool IsInitialized();
    static void ValidateIntegration();
    static void OnApplicationPause(bool paused);

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();

    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();

    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DisplayBanner();
    static void HideBanner();

    /// True while a full-screen ad covers the game.
    static bool IsShowingFullScreen();
    /// "interstitial" or "rewarded" while one covers the game, else empty.
    static std::string_view FullScreenKind();
    /// Seconds the full-screen ad has been on screen.
    static float ShownSeconds();
    /// Seconds the video on screen lasts (0 when none is shown).
    static float CurrentVideoSeconds();
    /// True once the video on screen has played to its end.
    static bool VideoFinished();

    /// Forgets the run's state and every listener (tests).
    static void Reset();

    // ---- events (main thread) -------------------------------------------
    static inline Event<> onRewardedVideoAdOpenedEvent;
    static inline Event<> onRewardedVideoAdClosedEvent;
    static inline Event<bool> onRewardedVideoAvailabilityChangedEvent;
    static inline Event<> onRewardedVideoAdStartedEvent;
    static inline Event<> onRewardedVideoAdEndedEvent;
    /// The placement name of the reward.
    static inline Event<const std::string&> onRewardedVideoAdRewardedEvent;
    static inline Event<const std::string&> onRewardedVideoAdShowFailedEvent;
    static inline Event<> onInterstitialAdReadyEvent;
    static inline Event<const std::string&> onInterstitialAdLoadFailedEvent;
    static inline Event<> onInterstitialAdShowSucceededEvent;
    static inline Event<const std::string&> onInterstitialAdShowFailedEvent;
    static inline Event<> onInterstitialAdClickedEvent;
    static inline Event<> onInterstitialAdOpenedEvent;
    static inline Event<> onInterstitialAdClosedEvent;
    static inline Event<> onBannerAdLoadedEvent;
    static inline Event<const std::string&> onBannerAdLoadFailedEvent;
    static inline Event<> onBannerAdClickedEvent;
    static inline Event<> onBannerAdScreenPresentedEvent;
    static inline Event<> onBannerAdScreenDismissedEvent;
    static inline Event<> onBannerAdLeftApplicationEvent;
};

} // namespace Sdk
