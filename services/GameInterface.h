#pragma once
/// HyperCasual::GameInterface: the one front door from the game to its
/// services. It keeps the level bookkeeping (current level, level timer,
/// highest unlocked level, per category), turns game moments into analytics
/// events and screens, holds the control parameters that the remote
/// configuration overrides once per run, decides when interstitials are
/// offered, and forwards advertising, cross-promotion and configuration
/// requests. A single-instance component of the services object; reach it as
/// GameInterface::Instance(). Main thread only.
///
/// Level numbers start at 1; a number <= 0 is reported with an error line
/// and then processed like any other. A category is any non-empty string.

#include "services/ServiceInterfaces.h"
#include "services/Singleton.h"

#include <set>
#include <string>

namespace HyperCasual
{

class GameInterface : public Singleton<GameInterface>
{
public:
    // ---- authored control parameters (overridden by the remote configuration)
    int dontShowInterstitialsUntilLevel = 6;
    bool showInterstitialOnLevelRestart = true;
    bool showInterstitialOnReturningToMenu = true;
    bool disableCrossPromo = false;
    /// Seconds between two cross-promotion showings (scaled time).
    float crossPromoCooldown = 30.0f;
    /// Seconds after which a shown cross promotion is hidden (scaled time).
    float crossPromoTimeout = 10.0f;
    std::string mainNotificationTitle = "[GAME NAME]";
    std::string mainNotificationMessage = "New and exciting challenges await you";
    bool disableNotifications = false;
    int notificationTimeMinutes = 1440;
    bool disableRequestReview = false;
    /// Opened by OpenPrivacy and the loader's policy link (behind the parental gate).
    std::string urlPrivacy = "https://inkfish.org/math/privacy";
    std::string urlEula = "https://inkfish.org/math/licence";

    // ---- level reporting
    void LevelStarted(int iLevelNum);
    void LevelStarted(int iLevelNum, const std::string& category);
    void LevelCompleted(int iLevelNum);
    void LevelCompleted(int iLevelNum, const std::string& category);
    void UnlockNextLevel(int iUnlockLevel);
    void UnlockNextLevel(int iUnlockLevel, const std::string& category);
    void LevelRestarted(int iLevelNum);
    void LevelRestarted(int iLevelNum, const std::string& category);
    void LevelAborted();
    void NextLevel(int iNextLevel, bool bShowInterstitial);
    void NextLevel(int iNextLevel, const std::string& category, bool bShowInterstitial);
    int GetHighestUnlockedLevel();
    int GetHighestUnlockedLevel(const std::string& category);
    bool IsLevelUnlocked(int iLevelNum);
    bool IsLevelUnlocked(int iLevelNum, const std::string& category);

    // ---- screens and analytics
    void HomeScreenEnter();
    void LevelSelectEnter();
    void PlayButtonPressed();
    /// Logs "custom_" + sEventName (with the parameter, if any).
    void CustomAnalyticsLogEvent(const std::string& sEventName);
    void CustomAnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName,
        const std::string& sParamValue);
    void CustomAnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName, int iParamValue);

    // ---- configuration
    /// Copies the control parameters (once per run is the design) and, when a
    /// Loader exists, starts the ad component's first-scene step.
    void FirstSceneLoaded();
    /// Reads every control key of the remote configuration into its target;
    /// then logs "services config version=<v> source=<where>".
    void RefreshControlParameters();
    int GetConfigInt(const std::string& sParamName, int iDefaultValue);
    std::string GetConfigStr(const std::string& sParamName, const std::string& sDefaultValue);

    // ---- advertising front door (the ad component on this object)
    bool ShowInterstitial(const std::string& sPlace);
    void ShowRewardedAd(const std::string& sPlace, RewardedAdFinishedCallback cbFunction);
    bool IsRewardedVideoAvailable();
    void ShowBanner();
    void HideBanner();
    bool IsBannerVisible();
    bool AreAdsDisabled();

    // ---- cross promotion, review, links
    void ShowCrossPromo();
    void HideCrossPromo();
    void RequestReview();
    bool IsReviewAvailable();
    /// Show the parental gate; the page opens in the system browser once a
    /// grown-up answered it (nothing opens without a gate in the scene).
    void OpenPrivacy();
    void OpenEula();

    // ---- run-time state, for screens and tests
    int currentLevel() const { return iCurrentLevel; }
    const std::string& currentCategory() const { return sCurrentCategory; }
    /// Seconds since the current level started or restarted (scaled time).
    float levelTimer() const { return level_timer; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    AdService* Ads();
    NotificationService* Notifications();
    CrossPromoService* CrossPromoDialog();
    /// One warning per run for each missing component.
    void WarnMissing(const std::string& component, const std::string& consequence);
    void CheckLevelNumber(const char* operation, int iLevelNum);

    float level_timer = 0.0f;
    int iCurrentLevel = -1;
    int iHighestUnlockedLevel = 1;
    std::string sCurrentCategory;
    bool firstHome = true;
    float crossPromoTimer = 0.0f;
    float crossPromoTOTimer = 0.0f;
    std::set<std::string> _warnedMissing;
};

} // namespace HyperCasual
