/*
 * Game code calls in here when a level, screen or ad moment happens, and each call becomes some
 * mix of local bookkeeping, an analytics event and a request to an ad, notification or
 * cross-promotion component. LevelStarted sets the current level and category; the level calls
 * without a category argument then follow that stored category, so it has to run before them.
 * Plain progress is cached in a member, while category progress is read from the settings store
 * each time. Services are looked up at every call and may be absent, in which case their part is
 * skipped and the bookkeeping still happens.
 */
#include "services/GameInterface.h"

#include "menus/ParentalGate.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"
#include "services/FirebaseSystem.h"
#include "services/Loader.h"

#include <cmath>
#include <cstdio>

namespace HyperCasual
{
namespace
{
// Plain progress lives under this one key; categories use separate keys built by CategoryKey. Both
// fall back to kFirstLevel when nothing is stored.
constexpr std::string_view kHighestUnlockedKey = SaveKeys::HighestUnlocked;
constexpr int kFirstLevel = SaveDefaults::HighestUnlocked;

// Appending the category to a shared prefix gives each one its own stored progress. Changing the
// prefix or a category's spelling would orphan what players have already saved.
std::string CategoryKey(const std::string& category)
{
    return std::string(SaveKeys::HighestUnlockedPrefix) + category;
}

/// "level_0007", "level_12345", "level_-0003": at least four digits.
std::string LevelScreen(int iLevelNum)
{
    // The sign is added separately because the width in "%04d" would count it: -3 would print as
    // "-003" instead of "-0003". Sixteen characters leave room for the ten digits of a 32-bit
    // number and the terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", iLevelNum < 0 ? -iLevelNum : iLevelNum);
    return std::string(iLevelNum < 0 ? "-" : "") + digits;
}

// May return null, so each caller tests the result before using it.
FirebaseSystem* Firebase()
{
    return FirebaseSystem::Instance();
}

// Turns a flag into the integer default of a config lookup. Comparing the result with 1 gives the
// same flag back when the key is missing.
int FlagValue(bool flag)
{
    return flag ? 1 : 0;
}

/// Seconds fields pass their whole part as the default and take back whole seconds.
float ReadSeconds(FirebaseSystem& firebase, const char* key, float current)
{
    // The fraction is lost even when the key is missing: a current value of 2.5 goes in as 2 and
    // comes back as 2.0.
    return static_cast<float>(firebase.GetConfigValueInt(key, static_cast<int>(std::trunc(current))));
}
} // namespace

void GameInterface::Awake()
{
    Singleton::Awake();
    // With doNotClear set, the setup below is skipped, including the read of the stored progress.
    if (doNotClear)
        return;
    DontDestroyOnLoad(gameObject());
    level_timer = 0.0f;
    iCurrentLevel = -1;
    // This is the one read of plain progress from the store; afterwards UnlockNextLevel keeps the
    // member and the store in step.
    iHighestUnlockedLevel = SettingsStore::Current().GetInt(kHighestUnlockedKey, kFirstLevel);
}

void GameInterface::Start()
{
    // Without a Loader the control parameters are read here. With one, Start does nothing, and
    // FirstSceneLoaded has to be called from elsewhere.
    if (!FindObjectOfType<Loader>(true))
        FirstSceneLoaded();
}

void GameInterface::Update()
{
    const float dt = Time::deltaTime();
    // Runs on every update, also between levels; LevelStarted and LevelRestarted set it back to
    // zero.
    level_timer += dt;
    // Clamping makes the timer land on exactly 0, which ShowCrossPromo tests for with an exact
    // comparison. A small negative rest would block further showings.
    if (crossPromoTimer > 0.0f)
        crossPromoTimer = std::max(0.0f, crossPromoTimer - dt);
    if (crossPromoTOTimer > 0.0f)
    {
        // The countdown runs only while positive, and it is zeroed before the hide, so one showing
        // causes one timed hide. With a timeout of 10 and a cooldown of 30, the dialog is hidden
        // after about 10 seconds and can show again about 20 seconds later.
        crossPromoTOTimer -= dt;
        if (crossPromoTOTimer <= 0.0f)
        {
            crossPromoTOTimer = 0.0f;
            HideCrossPromo();
        }
    }
}

// ---- helpers -------------------------------------------------------------------

AdService* GameInterface::Ads()
{
    // Looked up on this object itself, unlike the cross-promotion dialog, which is searched for
    // among the loaded objects.
    return GetComponent<AdService>();
}

NotificationService* GameInterface::Notifications()
{
    return GetComponent<NotificationService>();
}

CrossPromoService* GameInterface::CrossPromoDialog()
{
    return FindObjectOfType<CrossPromoService>(true);
}

void GameInterface::WarnMissing(const std::string& component, const std::string& consequence)
{
    // insert() reports true only for a name not yet in the set. The component name alone is the
    // key, so a later warning with a different consequence text for the same component is dropped.
    if (_warnedMissing.insert(component).second)
        Log::Warning(component + " is missing from the scene: " + consequence);
}

void GameInterface::CheckLevelNumber(const char* operation, int iLevelNum)
{
    // Reports and returns; callers carry on with the number as given.
    if (iLevelNum <= 0)
        Log::Error(std::string(operation) + "() - Invalid level number " + std::to_string(iLevelNum)
            + " (Level indexes starts from 1!)");
}

// ---- levels -----------------------------------------------------------------------

void GameInterface::LevelStarted(int iLevelNum)
{
    CheckLevelNumber("LevelStarted", iLevelNum);
    if (FirebaseSystem* firebase = Firebase())
    {
        firebase->AnalyticsSetScreen("level_" + LevelScreen(iLevelNum));
        firebase->AnalyticsLogEvent("level_started", "level_num", iLevelNum);
    }
    level_timer = 0.0f;
    iCurrentLevel = iLevelNum;
    // An empty category sends the later level calls down their plain path. Without this, a plain
    // level started after a category level would still count towards that category.
    sCurrentCategory.clear();
    if (NotificationService* notifications = Notifications())
        notifications->ReScheduleNotification();
    else
        WarnMissing("MobileNotificationManager", "no reminder is scheduled");
}

void GameInterface::LevelStarted(int iLevelNum, const std::string& category)
{
    CheckLevelNumber("LevelStarted", iLevelNum);
    if (FirebaseSystem* firebase = Firebase())
    {
        firebase->AnalyticsSetScreen("level_" + category + "_" + LevelScreen(iLevelNum));
        firebase->AnalyticsLogEvent("level_started", "level_num", iLevelNum, "level_category", category);
    }
    level_timer = 0.0f;
    iCurrentLevel = iLevelNum;
    // From here on, the calls without a category argument redirect to this category until the next
    // LevelStarted. Passing an empty string has the same effect on them as starting a plain level.
    sCurrentCategory = category;
    if (NotificationService* notifications = Notifications())
        notifications->ReScheduleNotification();
    else
        WarnMissing("MobileNotificationManager", "no reminder is scheduled");
}

void GameInterface::LevelCompleted(int iLevelNum)
{
    // Redirecting before the number check and the event keeps both from happening twice. The
    // overload receives a reference to the member itself, so it must not change sCurrentCategory
    // while still using its argument.
    if (!sCurrentCategory.empty())
        return LevelCompleted(iLevelNum, sCurrentCategory);
    CheckLevelNumber("LevelCompleted", iLevelNum);
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("level_completed", "level_num", iLevelNum, "play_time_sec", level_timer);
    // Completing level 4 asks for level 5. The level timer is neither stopped nor reset here, so a
    // second call for the same level would report a longer play time.
    UnlockNextLevel(iLevelNum + 1);
}

void GameInterface::LevelCompleted(int iLevelNum, const std::string& category)
{
    CheckLevelNumber("LevelCompleted", iLevelNum);
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("level_completed", "level_num", iLevelNum, "play_time_sec", level_timer,
            "level_category", category);
    UnlockNextLevel(iLevelNum + 1, category);
}

void GameInterface::UnlockNextLevel(int iUnlockLevel)
{
    if (!sCurrentCategory.empty())
        return UnlockNextLevel(iUnlockLevel, sCurrentCategory);
    // Progress never moves down: with 5 unlocked, replaying level 2 asks for 3 and returns without
    // touching the store. Completing level 5 asks for 6, which updates the member and is saved at
    // once.
    if (iHighestUnlockedLevel >= iUnlockLevel)
        return;
    iHighestUnlockedLevel = iUnlockLevel;
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(kHighestUnlockedKey, iUnlockLevel);
    store.Save();
}

void GameInterface::UnlockNextLevel(int iUnlockLevel, const std::string& category)
{
    SettingsStore& store = SettingsStore::Current();
    const std::string key = CategoryKey(category);
    // Compares with the stored value directly, since categories have no cached copy.
    // iHighestUnlockedLevel stays untouched because it belongs to plain progress.
    if (store.GetInt(key, kFirstLevel) >= iUnlockLevel)
        return;
    store.SetInt(key, iUnlockLevel);
    store.Save();
}

void GameInterface::LevelRestarted(int iLevelNum)
{
    if (!sCurrentCategory.empty())
        return LevelRestarted(iLevelNum, sCurrentCategory);
    CheckLevelNumber("LevelRestarted", iLevelNum);
    // The result is ignored: the restart goes ahead whether or not an interstitial was shown.
    if (showInterstitialOnLevelRestart)
        ShowInterstitial("restart");
    // The event carries iCurrentLevel as it was before this call, so it has to be sent before the
    // assignment below.
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("level_restart", "level_num", iCurrentLevel);
    level_timer = 0.0f;
    iCurrentLevel = iLevelNum;
}

void GameInterface::LevelRestarted(int iLevelNum, const std::string& category)
{
    CheckLevelNumber("LevelRestarted", iLevelNum);
    if (showInterstitialOnLevelRestart)
        ShowInterstitial("restart");
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("level_restart", "level_num", iCurrentLevel, "level_category", category);
    level_timer = 0.0f;
    iCurrentLevel = iLevelNum;
}

void GameInterface::LevelAborted()
{
    FirebaseSystem* firebase = Firebase();
    if (!firebase)
        return;
    // The category picks the event form. Level, category and timer keep their values after an
    // abort, and the level number is -1 if no level was started in this run.
    if (sCurrentCategory.empty())
        firebase->AnalyticsLogEvent("level_abort", "level_num", iCurrentLevel);
    else
        firebase->AnalyticsLogEvent("level_abort", "level_num", iCurrentLevel, "level_category", sCurrentCategory);
}

void GameInterface::NextLevel(int iNextLevel, bool bShowInterstitial)
{
    if (!sCurrentCategory.empty())
        return NextLevel(iNextLevel, sCurrentCategory, bShowInterstitial);
    CheckLevelNumber("NextLevel", iNextLevel);
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("level_next", "level_num", iNextLevel);
    // With the authored limit of 6, moving on to level 7 gives 7 < 7 and shows nothing; level 8 is
    // the first that can offer an interstitial. The current level does not change here; that is
    // left to LevelStarted.
    if (bShowInterstitial && dontShowInterstitialsUntilLevel + 1 < iNextLevel)
        ShowInterstitial("nextlevel");
}

void GameInterface::NextLevel(int iNextLevel, const std::string& category, bool bShowInterstitial)
{
    CheckLevelNumber("NextLevel", iNextLevel);
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("level_next", "level_num", iNextLevel, "level_category", category);
    // The level limit is not applied to categories: bShowInterstitial alone decides whether one is
    // requested.
    if (bShowInterstitial)
        ShowInterstitial("nextlevel");
}

int GameInterface::GetHighestUnlockedLevel()
{
    if (!sCurrentCategory.empty())
        return GetHighestUnlockedLevel(sCurrentCategory);
    return iHighestUnlockedLevel;
}

int GameInterface::GetHighestUnlockedLevel(const std::string& category)
{
    return SettingsStore::Current().GetInt(CategoryKey(category), kFirstLevel);
}

bool GameInterface::IsLevelUnlocked(int iLevelNum)
{
    if (!sCurrentCategory.empty())
        return IsLevelUnlocked(iLevelNum, sCurrentCategory);
    CheckLevelNumber("IsLevelUnlocked", iLevelNum);
    // A number of 0 or below is reported and then compared like the rest, so with level 1
    // unlocked, level 0 is answered as unlocked.
    return iHighestUnlockedLevel >= iLevelNum;
}

bool GameInterface::IsLevelUnlocked(int iLevelNum, const std::string& category)
{
    CheckLevelNumber("IsLevelUnlocked", iLevelNum);
    return GetHighestUnlockedLevel(category) >= iLevelNum;
}

// ---- screens and analytics ----------------------------------------------------------

void GameInterface::HomeScreenEnter()
{
    // The first visit to the home screen in a run passes without an interstitial or cross
    // promotion. On later visits the dialog is tested before ShowCrossPromo, so a scene without
    // one causes no warning from this path.
    if (firstHome)
        firstHome = false;
    // Coming back home: an interstitial when one may show, else now and then the other apps.
    else if (!(showInterstitialOnReturningToMenu && ShowInterstitial("returnhome")) && CrossPromoDialog())
        ShowCrossPromo();
    if (FirebaseSystem* firebase = Firebase())
    {
        firebase->AnalyticsLogEvent("home_screen_enter");
        firebase->AnalyticsSetScreen("home");
    }
    if (NotificationService* notifications = Notifications())
        notifications->ReScheduleNotification();
    else
        WarnMissing("MobileNotificationManager", "no reminder is scheduled");
}

void GameInterface::LevelSelectEnter()
{
    if (FirebaseSystem* firebase = Firebase())
    {
        firebase->AnalyticsLogEvent("level_select_enter");
        firebase->AnalyticsSetScreen("level_select");
    }
}

void GameInterface::PlayButtonPressed()
{
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("play_button_pressed");
}

void GameInterface::CustomAnalyticsLogEvent(const std::string& sEventName)
{
    // The prefix keeps events named by the game apart from the built-in ones such as
    // "level_started".
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("custom_" + sEventName);
}

void GameInterface::CustomAnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName,
    const std::string& sParamValue)
{
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("custom_" + sEventName, sParamName, sParamValue);
}

void GameInterface::CustomAnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName,
    int iParamValue)
{
    if (FirebaseSystem* firebase = Firebase())
        firebase->AnalyticsLogEvent("custom_" + sEventName, sParamName, iParamValue);
}

// ---- configuration -------------------------------------------------------------------

void GameInterface::FirstSceneLoaded()
{
    RefreshControlParameters();
    // When Start makes this call there is no Loader, so the ad step is skipped and only the
    // parameters are refreshed. The refresh comes first so that the ad component starts with its
    // configured values.
    if (FindObjectOfType<Loader>(true))
    {
        if (AdService* ads = Ads())
            ads->FirstSceneLoaded();
        else
            WarnMissing("AdSystem", "no banner and no ads this run");
    }
}

void GameInterface::RefreshControlParameters()
{
    FirebaseSystem* firebase = Firebase();
    if (!firebase)
        return;
    AdService* ads = Ads();
    // Each current value is passed as its own default, so a missing key leaves it as it was. For
    // flags only 1 means true: a configured 2 or -1 reads as false.
    if (ads)
        ads->disableAds = firebase->GetConfigValueInt("ad_disable", FlagValue(ads->disableAds)) == 1;
    showInterstitialOnLevelRestart =
        firebase->GetConfigValueInt("ad_onretry", FlagValue(showInterstitialOnLevelRestart)) == 1;
    showInterstitialOnReturningToMenu =
        firebase->GetConfigValueInt("ad_onhome", FlagValue(showInterstitialOnReturningToMenu)) == 1;
    disableCrossPromo = firebase->GetConfigValueInt("cross_disable", FlagValue(disableCrossPromo)) == 1;
    disableNotifications = firebase->GetConfigValueInt("notification_disable", FlagValue(disableNotifications)) == 1;
    disableRequestReview = firebase->GetConfigValueInt("review_disable", FlagValue(disableRequestReview)) == 1;
    if (ads)
    {
        ads->rewardedAdTimeoutInSeconds = ReadSeconds(*firebase, "ad_timeout", ads->rewardedAdTimeoutInSeconds);
        ads->interstitialCooldownInSeconds =
            ReadSeconds(*firebase, "ad_show_cooldown", ads->interstitialCooldownInSeconds);
        ads->bannerLoadRetryCooldownInSeconds =
            ReadSeconds(*firebase, "ad_retry_cooldown", ads->bannerLoadRetryCooldownInSeconds);
    }
    else
        WarnMissing("AdSystem", "no banner and no ads this run");
    // The parameters from here on belong to this object and are refreshed even when the ad
    // component is missing.
    dontShowInterstitialsUntilLevel = firebase->GetConfigValueInt("ad_after_level", dontShowInterstitialsUntilLevel);
    crossPromoCooldown = ReadSeconds(*firebase, "cross_cooldown", crossPromoCooldown);
    crossPromoTimeout = ReadSeconds(*firebase, "cross_timeout", crossPromoTimeout);
    notificationTimeMinutes = firebase->GetConfigValueInt("notification_time", notificationTimeMinutes);
    mainNotificationTitle = firebase->GetConfigValueStr("notification_title", mainNotificationTitle);
    mainNotificationMessage = firebase->GetConfigValueStr("notification_text", mainNotificationMessage);

    const std::optional<int> version = firebase->ConfigVersion();
    Log::Info("services config version=" + (version ? std::to_string(*version) : std::string("none"))
        + " source=" + std::string(ConfigSourceName(firebase->configSource())));
}

int GameInterface::GetConfigInt(const std::string& sParamName, int iDefaultValue)
{
    FirebaseSystem* firebase = Firebase();
    // Without the configuration service the caller's default is returned unchanged, so game code
    // needs no check of its own.
    return firebase ? firebase->GetConfigValueInt(sParamName, iDefaultValue) : iDefaultValue;
}

std::string GameInterface::GetConfigStr(const std::string& sParamName, const std::string& sDefaultValue)
{
    FirebaseSystem* firebase = Firebase();
    return firebase ? firebase->GetConfigValueStr(sParamName, sDefaultValue) : sDefaultValue;
}

// ---- advertising -----------------------------------------------------------------------

bool GameInterface::ShowInterstitial(const std::string& sPlace)
{
    // The result tells HomeScreenEnter whether to offer cross promotion instead; a missing ad
    // component counts as not shown.
    if (AdService* ads = Ads())
        return ads->ShowInterstitial(sPlace);
    WarnMissing("AdSystem", "no banner and no ads this run");
    return false;
}

void GameInterface::ShowRewardedAd(const std::string& sPlace, RewardedAdFinishedCallback cbFunction)
{
    // The callback is moved only on this returning path, so it is still intact for the fallback
    // below.
    if (AdService* ads = Ads())
        return ads->ShowRewardedAd(sPlace, std::move(cbFunction));
    WarnMissing("AdSystem", "no banner and no ads this run");
    // The callback is owed exactly one answer: no video was watched.
    if (cbFunction)
        cbFunction(false);
}

bool GameInterface::IsRewardedVideoAvailable()
{
    AdService* ads = Ads();
    return ads && ads->IsRewardedVideoAvailable();
}

void GameInterface::ShowBanner()
{
    if (AdService* ads = Ads())
        ads->ShowBanner();
    else
        WarnMissing("AdSystem", "no banner and no ads this run");
}

void GameInterface::HideBanner()
{
    // A missing ad component gives no warning here, unlike in ShowBanner, as there is no banner to
    // take down.
    if (AdService* ads = Ads())
        ads->HideBanner();
}

bool GameInterface::IsBannerVisible()
{
    AdService* ads = Ads();
    return ads && ads->IsBannerVisible();
}

bool GameInterface::AreAdsDisabled()
{
    AdService* ads = Ads();
    // Without an ad component the answer is false, so ShowCrossPromo is not held back by its
    // absence.
    return ads && ads->disableAds;
}

// ---- cross promotion, review, links ------------------------------------------------------

void GameInterface::ShowCrossPromo()
{
    // The switch also takes down a dialog that is already up, which matters when the configuration
    // turns cross promotion off after a showing.
    if (disableCrossPromo)
        return HideCrossPromo();
    if (AreAdsDisabled() || crossPromoTimer != 0.0f)
        return;
    CrossPromoService* dialog = CrossPromoDialog();
    if (!dialog)
        return WarnMissing("CrossPromoDialog", "no cross promotion is shown");
    dialog->ShowAnimated();
    // Both timers start together at the showing, so the cooldown counts from when the dialog
    // appears, not from when it is hidden. A timeout of 0 starts no countdown, and Update then
    // never hides the dialog.
    crossPromoTimer = crossPromoCooldown;
    crossPromoTOTimer = crossPromoTimeout;
}

void GameInterface::HideCrossPromo()
{
    if (CrossPromoService* dialog = CrossPromoDialog())
        dialog->HideAnimated();
    else
        WarnMissing("CrossPromoDialog", "no cross promotion is shown");
}

void GameInterface::RequestReview()
{
    if (!disableRequestReview)
        Log::Info("RequestReview is not yet available on Android.");
}

bool GameInterface::IsReviewAvailable()
{
    if (!disableRequestReview)
        Log::Info("RequestReview is not yet available on Android.");
    // The answer is false whatever the flag says; disableRequestReview merely silences the log
    // line.
    return false;
}

void GameInterface::OpenPrivacy()
{
    ParentalGate::OpenBehindGate(urlPrivacy);
}

void GameInterface::OpenEula()
{
    ParentalGate::OpenBehindGate(urlEula);
}

} // namespace HyperCasual
