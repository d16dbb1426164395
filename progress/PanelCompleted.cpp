/*
 * Runs the end-of-exam screen as a chain of coroutines. Show sets the message, resets the widgets
 * and starts PointsAnimation, which starts StarsAnimation as its last step; that one finally
 * reveals the message and the continue button. OnEnable parks the stars at the centre, and
 * StarsAnimation flies them back to the places recorded there. Two pieces of state reach
 * OnClosePressed: the message text decides about the daily goal gift, and _rewardedAdPlayed
 * suppresses the interstitial.
 */
#include "progress/PanelCompleted.h"

#include <algorithm>
#include <cmath>

#include "menus/SoundContaner.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/engine/util/MathUtil.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfo.h"
#include "progress/PanelGift.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"

using HyperCasual::GameInterface;

void PanelCompleted::OnEnable()
{
    // Recorded once only, because the code below moves the stars to the centre at scale zero; a
    // second capture would store those values as the landing places.
    if (!_targetsCaptured)
    {
        _targetsCaptured = true;
        targetStarsPositions.clear();
        targetStarsScale.clear();
        for (const Ref<GameObject>& star : stars)
        {
            // A null star still adds an entry, so index i means the same star in stars and in both
            // target lists.
            targetStarsPositions.push_back(star ? star->transform().localPosition() : Vector3::zero());
            targetStarsScale.push_back(star ? star->transform().localScale : Vector3::one());
        }
    }
    for (const Ref<GameObject>& star : stars)
        if (star)
        {
            star->transform().SetLocalPosition(Vector3::zero());
            star->transform().localScale = Vector3::zero();
        }
    for (const Ref<PlayParticle>& effect : starsParticles)
        if (effect)
            effect->DisableParticle();
    for (const Ref<GameObject>& star : stars)
        if (star)
            star->SetActive(false);
    // Counts per opening: a video watched on an earlier opening must not suppress this one's
    // interstitial.
    _rewardedAdPlayed = false;
}

void PanelCompleted::Show(bool playSound, ::LessonInfo* lessoninfo)
{
    // The member has the same name as its type, so the type needs the leading `::` inside this
    // class. A null lesson is accepted: the animations then count to 0 and show no stars.
    LessonInfo = Ref<::LessonInfo>(lessoninfo);

    DailyGoalTracker* tracker = DailyGoalTracker::Instance();
    if (!tracker)
        Warn("no daily goal tracker: the goal message counts a full day");
    const int left = tracker ? tracker->lessonsLeftToday : 0;
    // Written before the text is hidden below, and kept until closing, when OnClosePressed
    // compares it with goalCompletedText.
    if (dailyGoalText)
        dailyGoalText->text = DailyGoalMessage(left);

    // Activation comes before the sound and the routines: the fanfare's source lies under this
    // object and cannot play while it is inactive.
    gameObject()->SetActive(true);

    if (playSound && sound)
        sound->PlayRandomSound();

    if (dailyGoalText)
        dailyGoalText->gameObject()->SetActive(false);
    if (continueButton)
        continueButton->SetActive(false);
    if (progressBar)
        progressBar->fillAmount = 0.0f;
    for (const Ref<GameObject>& star : stars)
        if (star)
            star->SetActive(false);
    if (videoResultPanel)
        videoResultPanel->SetActive(false);
    if (starsDoubledPanel)
        starsDoubledPanel->SetActive(false);
    // With ads disabled the video button stays hidden and the stars are doubled at the end of this
    // method instead, so the child gets the bonus without a video.
    const bool adsDisabled = AdsDisabled();
    if (doubleCoinsButton)
        doubleCoinsButton->gameObject()->SetActive(!adsDisabled && HasAdService());
    if (starsX2Text)
        starsX2Text->SetActive(false);

    // A routine left from an earlier Show would write to the same bar, number and stars as the new
    // one, so both are stopped first.
    StopCoroutine(_stars);
    StopCoroutine(_points);
    _points = StartCoroutine(PointsAnimation(kPointsSeconds));
    if (popInCard)
        StartCoroutine(PopIn(popInCard.get()));

    if (adsDisabled)
    {
        if (tracker)
            tracker->DoubleStars();
        else
            Warn("no daily goal tracker: the stars are not doubled");
    }
}

bool PanelCompleted::IsAnimating() const
{
    // PointsAnimation starts the stars routine before it ends, so the two handles leave no idle
    // gap between the phases.
    return IsCoroutineRunning(_points) || IsCoroutineRunning(_stars);
}

std::string PanelCompleted::DailyGoalMessage(int left) const
{
    return DailyGoalTracker::GoalMessage(left, replaceTag, tasksLeftText, oneLeftText, goalCompletedText);
}

// Counts from zero to the score in step with the bar, then hands over to StarsAnimation. With a
// score of 30 out of 40, halfway through gives a fill of 0.5 * 30 / 40 = 0.375 and the number 15.
Routine PanelCompleted::PointsAnimation(float duration)
{
    if (dayText)
        dayText->text = kPointsCaption;
    const float score = LessonInfo ? static_cast<float>(LessonInfo->StarsScore()) : 0.0f;
    // Falls back to 1 so that the divisions below never divide by zero.
    const float maxScore = LessonInfo && LessonInfo->maxScore > 0.0f ? LessonInfo->maxScore : 1.0f;
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        elapsed += Time::smoothDeltaTime();
        // Capped at 1, as the last frame usually overshoots the duration and would push the number
        // past the score.
        const float t = std::min(elapsed / duration, 1.0f);
        if (progressBar)
            progressBar->fillAmount = t * score / maxScore;
        if (amountText)
            amountText->text = std::to_string(static_cast<long long>(std::nearbyint(t * score)));
        co_await WaitForFrame();
    }
    // Sets the end value directly, which also covers a duration of zero, where the loop body never
    // runs.
    if (progressBar)
        progressBar->fillAmount = score / maxScore;
    _stars = StartCoroutine(StarsAnimation());
}

Routine PanelCompleted::StarsAnimation()
{
    const int earned = LessonInfo ? LessonInfo->Stars() : 0;
    // Shows the first `earned` stars: with two earned, indices 0 and 1 are active and index 2
    // stays hidden. The flight loop below skips the inactive ones.
    for (std::size_t j = 0; j < stars.size(); ++j)
        if (stars[j])
            stars[j]->SetActive(static_cast<int>(j) < earned);
    if (earned > 0 && starsVoice)
        starsVoice->PlayRandomSound();

    for (std::size_t i = 0; i < stars.size(); ++i)
    {
        GameObject* star = stars[i].get();
        if (!star || !star->activeSelf())
            continue;
        const Vector3 position = i < targetStarsPositions.size() ? targetStarsPositions[i] : Vector3::zero();
        const Vector3 scale = i < targetStarsScale.size() ? targetStarsScale[i] : Vector3::one();
        // Each star finishes its flight before the next begins, so three stars take about 1.8 s.
        // Scaling the target by t moves the star in a straight line from the group's centre while
        // it grows.
        float elapsed = 0.0f;
        while (elapsed < kStarFlightSeconds)
        {
            elapsed += Time::smoothDeltaTime();
            const float t = std::min(elapsed / kStarFlightSeconds, 1.0f);
            star->transform().SetLocalPosition(Vector3(position.x * t, position.y * t, position.z * t));
            star->transform().localScale = Vector3(scale.x * t, scale.y * t, scale.z * t);
            co_await WaitForFrame();
        }
        if (i < starsParticles.size() && starsParticles[i])
            starsParticles[i]->Play();
        // The star's index picks the source, so the sound container needs one entry for each star.
        if (starSound)
            starSound->PlaySound(static_cast<int>(i));
    }

    if (starsAnimator)
        starsAnimator->Play(kCircleAnimationState, 0, 0.0f);
    if (progressBar)
        progressBar->fillAmount = 0.0f;
    if (amountText)
        amountText->text = "1";
    if (dayText)
        dayText->text = kDayCaption;
    if (dailyGoalText)
        dailyGoalText->gameObject()->SetActive(true);
    if (continueButton)
    {
        // The button appears only now, so the screen cannot be closed with it while points or
        // stars are still moving.
        continueButton->SetActive(true);
        StartCoroutine(PopIn(continueButton.get()));
    }
    if (AdsDisabled() && starsX2Text)
        starsX2Text->SetActive(true);
}

// Rises to the overshoot with a slowing curve during the first 60% of the time, then falls back
// linearly. With 0.25 s and 1.1 the peak is at 0.15 s: at 0.075 s the scale is 1.1 * 0.75 = 0.825,
// at 0.2 s it is 1.05.
Routine PanelCompleted::PopIn(GameObject* target)
{
    // The target is a child of this screen: the routine ends with the screen, before the child goes.
    const float peak = kPopInSeconds * 0.6f;
    float elapsed = 0.0f;
    while (elapsed < kPopInSeconds)
    {
        const float u = elapsed < peak ? elapsed / peak : (elapsed - peak) / (kPopInSeconds - peak);
        const float scale = elapsed < peak ? kPopOvershoot * (1.0f - (1.0f - u) * (1.0f - u))
                                           : kPopOvershoot + (1.0f - kPopOvershoot) * u;
        target->transform().localScale = Vector3(scale, scale, 1.0f);
        co_await WaitForFrame();
        elapsed += Time::smoothDeltaTime();
    }
    // The loop leaves off just short of the end, so the exact final size is set here.
    target->transform().localScale = Vector3::one();
}

void PanelCompleted::OnDoubleCoinsPressed()
{
    GameInterface* services = GameInterface::Instance();
    if (services && services->IsRewardedVideoAvailable())
    {
        // The result arrives through a callback, and the screen may be gone by then; the Ref is
        // tested before use.
        Ref<PanelCompleted> self(this);
        services->ShowRewardedAd(kRewardedPlace, [self](bool success) {
            if (self)
                self->OnRewardedVideoFinish(success);
        });
        return;
    }
    if (videoPanelText)
        videoPanelText->text = kNoVideoText;
    if (videoResultPanel)
        videoResultPanel->SetActive(true);
}

void PanelCompleted::OnRewardedVideoFinish(bool success)
{
    // A skipped video doubles nothing and leaves _rewardedAdPlayed false, so closing can still
    // offer an interstitial.
    if (!success)
    {
        if (videoPanelText)
            videoPanelText->text = kVideoSkippedText;
        if (videoResultPanel)
            videoResultPanel->SetActive(true);
        return;
    }
    if (DailyGoalTracker* tracker = DailyGoalTracker::Instance())
        tracker->DoubleStars();
    else
        Warn("no daily goal tracker: the stars are not doubled");
    if (starsDoubledPanel)
        starsDoubledPanel->SetActive(true);
    _rewardedAdPlayed = true;
}

void PanelCompleted::OnClosePressed()
{
    GameInterface* services = GameInterface::Instance();
    if (services)
        services->HomeScreenEnter();
    else
        Warn("no game interface: the home screen is not reported");

    if (sound)
        sound->StopSound();
    if (hideOnComplete)
        hideOnComplete->SetActive(false);

    // The first lesson gives a gift instead of an interstitial. Without a gift popup in the
    // scene "FirstGift" stays 0, so the gift waits for a scene that has one.
    SettingsStore& store = SettingsStore::Current();
    // The `true` includes inactive objects, as a popup that is not open would otherwise not be
    // found.
    PanelGift* gift = Object::FindObjectOfType<PanelGift>(true);
    if (store.GetInt(SaveKeys::FirstGift, 0) == 0)
    {
        if (gift)
        {
            gift->AddDailyGoalGift();
            if (gift->GetDailyGoalGiftCount() > 0)
                gift->Show(true);
            // Stored as soon as the gift was added, even if the count was zero and the popup did
            // not open.
            store.SetInt(SaveKeys::FirstGift, 1);
        }
        else
            Warn("no gift popup: the first-lesson gift waits for it");
    }
    else if (!_rewardedAdPlayed)
    {
        // Reached only when the first gift was handed out on an earlier closing and no rewarded
        // video was completed on this opening.
        if (services)
            services->ShowInterstitial(kInterstitialPlace);
        else
            Warn("no game interface: no interstitial is offered");
    }
    if (dailyGoalText && dailyGoalText->text == goalCompletedText)
    {
        if (!gift)
            Warn("no gift popup: the daily goal gift is not shown");
        else if (gift->GetAvailableGiftsCount() > 0)
            gift->Show(true);
    }

    // Hiding comes last, since it also ends the routines that still run on this screen.
    gameObject()->SetActive(false);
}

bool PanelCompleted::AdsDisabled()
{
    GameInterface* services = GameInterface::Instance();
    // Without a game interface ads count as enabled, but HasAdService is then false and keeps the
    // double button hidden.
    return services && services->AreAdsDisabled();
}

bool PanelCompleted::HasAdService()
{
    GameInterface* services = GameInterface::Instance();
    return services && services->gameObject()->GetComponent<HyperCasual::AdService>() != nullptr;
}

void PanelCompleted::Warn(const std::string& what)
{
    // The list outlives a single opening, so reopening the screen does not log the same text
    // again. Callers pass fixed texts, which keeps it short.
    if (std::find(_warned.begin(), _warned.end(), what) != _warned.end())
        return;
    _warned.push_back(what);
    Log::Warning("PanelCompleted: " + what);
}
