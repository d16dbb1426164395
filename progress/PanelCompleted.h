#pragma once
/// PanelCompleted: the screen that closes every finished exam. It plays a fanfare, counts the
/// exam's points up on the bar (1.2 s), flies the earned stars in one after the other (0.6 s
/// each, a particle burst as each lands), then turns the bar into the daily goal circle and
/// shows how many lessons are left today with the continue button. A rewarded video doubles
/// the exam's stars. Closing returns to the main screen and hands out the first-lesson gift,
/// or offers an interstitial, and opens the gift popup when the daily goal was reached.
///
/// Calls that reach services which are not in the scene (the game interface, the gift popup)
/// are skipped with one "WARNING: " line each per screen. Without an ad service the double
/// button stays hidden.
///
/// Animations advance by the smoothed frame time. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PlayParticle.h"

class LessonInfo;
class SoundContaner;

class PanelCompleted : public ComponentOf<PanelCompleted>
{
public:
    /// Seconds the points count up.
    static constexpr float kPointsSeconds = 1.2f;
    /// Seconds each star flies to its place.
    static constexpr float kStarFlightSeconds = 0.6f;
    /// The state of `starsAnimator` that turns the bar into the circle.
    static constexpr const char* kCircleAnimationState = "CircleAnimation";
    static constexpr const char* kInterstitialPlace = "INTERSTITIAL_ID";
    static constexpr const char* kRewardedPlace = "Rewarded_Video_ID";
    static constexpr const char* kNoVideoText = "No video available";
    static constexpr const char* kVideoSkippedText = "Video skipped";
    static constexpr const char* kPointsCaption = "Points";
    static constexpr const char* kDayCaption = "Day";
    /// Pop-in of what appears: scale 0 → kPopOvershoot → 1 over kPopInSeconds (scaled time).
    static constexpr float kPopInSeconds = 0.25f;
    static constexpr float kPopOvershoot = 1.1f;

    // ---- Authored ----------------------------------------------------------
    Ref<GameObject> hideOnComplete; ///< hidden when the screen closes (the exam screen)
    Ref<Text> dailyGoalText;
    std::string replaceTag = "{n}";        ///< replaced by the number of lessons left
    std::string tasksLeftText;             ///< two or more lessons left (contains replaceTag)
    std::string oneLeftText;               ///< exactly one lesson left (may contain replaceTag)
    std::string goalCompletedText;         ///< the daily goal is reached
    Ref<GameObject> continueButton;        ///< bound to OnClosePressed
    Ref<SoundContaner> sound;              ///< fanfare; one source at random
    Ref<SoundContaner> starSound;          ///< played as each star lands (optional)
    Ref<SoundContaner> starsVoice;         ///< said as the first star flies (optional)
    Ref<Image> progressBar;                ///< filled image: points, later the daily goal circle
    Ref<Text> amountText;
    Ref<Text> dayText;
    Ref<Animator> starsAnimator;           ///< plays kCircleAnimationState
    std::vector<Ref<GameObject>> stars;    ///< the star icons, in order
    Ref<Button> doubleCoinsButton;         ///< bound to OnDoubleCoinsPressed
    Ref<GameObject> starsDoubledPanel;
    Ref<GameObject> videoResultPanel;
    Ref<Text> videoPanelText;
    std::vector<Ref<PlayParticle>> starsParticles; ///< one per star, same order
    Ref<GameObject> starsX2Text;           ///< "stars count twice" badge (advertising disabled)
    Ref<GameObject> popInCard;             ///< pops in when the screen opens (optional)

    // ---- Run time ----------------------------------------------------------
    /// The lesson whose exam was finished (set by Show).
    Ref<::LessonInfo> LessonInfo;
    /// True once a doubling video was watched to its end while the screen was open.
    bool rewardedAdPlayed() const { return _rewardedAdPlayed; }
    /// True while the points or the stars animate (the continue button is still hidden).
    bool IsAnimating() const;

    // ---- Interface ---------------------------------------------------------
    /// Opens the screen for `lessoninfo` (the exam driver calls it with playSound = true).
    void Show(bool playSound, ::LessonInfo* lessoninfo);
    /// The continue button.
    void OnClosePressed();
    /// The double-the-stars button.
    void OnDoubleCoinsPressed();
    /// The rewarded-video result: true when the video was watched to its end.
    void OnRewardedVideoFinish(bool success);

    PanelCompleted() = default;
    PanelCompleted(const PanelCompleted&) = default;
    PanelCompleted& operator=(const PanelCompleted&) = delete;

protected:
    void OnEnable() override;

private:
    Routine PointsAnimation(float duration);
    Routine StarsAnimation();
    /// Grows `target` from nothing with a small overshoot.
    Routine PopIn(GameObject* target);
    /// The message for `left` lessons still to play today.
    std::string DailyGoalMessage(int left) const;
    bool AdsDisabled();
    /// True when some ad service can play a video (the double button is offered).
    bool HasAdService();
    void Warn(const std::string& what);

    std::vector<Vector3> targetStarsPositions;
    std::vector<Vector3> targetStarsScale;
    bool _targetsCaptured = false;
    bool _rewardedAdPlayed = false;
    RoutineHandle _points;
    RoutineHandle _stars;
    std::vector<std::string> _warned;
};
