/*
 * Each class joins the component base with one service interface, so it can be added to a game
 * object and used in place of the real service. Calls leave their trace in public fields, which
 * tests read and reset directly.
 */
#pragma once
/// Recording stand-ins of the ad, notification and cross-promotion
/// components, for tests of what GameInterface asks of them.

#include "platform/engine/Component.h"
#include "services/ServiceInterfaces.h"

#include <string>
#include <vector>

class FakeAds : public ComponentOf<FakeAds>, public HyperCasual::AdService
{
public:
    // Places in the order they were asked for, repeats included.
    std::vector<std::string> interstitials;
    int firstSceneLoaded = 0;
    bool bannerVisible = false;

    void FirstSceneLoaded() override { ++firstSceneLoaded; }
    bool ShowInterstitial(const std::string& sPlace) override
    {
        interstitials.push_back(sPlace);
        // Answers as if an ad had been shown.
        return true;
    }
    void ShowRewardedAd(const std::string&, HyperCasual::RewardedAdFinishedCallback cbFunction) override
    {
        // Runs before ShowRewardedAd returns and always grants the reward.
        cbFunction(true);
    }
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowBanner() override { bannerVisible = true; }
    void HideBanner() override { bannerVisible = false; }
    bool IsBannerVisible() override { return bannerVisible; }
};

class FakeNotifications : public ComponentOf<FakeNotifications>, public HyperCasual::NotificationService
{
public:
    int reschedules = 0;
    void ReScheduleNotification() override { ++reschedules; }
};

class FakeCrossPromoDialog : public ComponentOf<FakeCrossPromoDialog>, public HyperCasual::CrossPromoService
{
public:
    int shows = 0;
    int hides = 0;
    void ShowAnimated() override { ++shows; }
    void HideAnimated() override { ++hides; }
};
