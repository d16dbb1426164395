#pragma once
/// PanelGift: the gift popup and the gift button of the main screen, the single one of the
/// scene (find it by type). Gifts are earned by the daily goal, the first lesson and rewarded
/// videos; one waits per earned gift not yet opened. The popup shows a closed box; the first
/// tap on the collect button opens it with a sound and a rain of emoji pictures, the second
/// collects the gift (one star, or a decoration of the aquarium) and closes the popup.
/// Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progress/DecoUIItem.h"

class DecoUIItem;
class FooterMenu;
class PanelPets;
class SoundContaner;

class PanelGift : public ComponentOf<PanelGift>
{
public:
    /// The gift animator's state: the closed box at its start, the opening box when played.
    static constexpr const char* kOpenGiftState = "Open Gift";
    /// The ray behind the gift turns this many degrees per second while the popup is open.
    static constexpr float kRayDegreesPerSecond = 50.0f;
    /// Seconds from the opening tap to the first emoji, and between two emojis.
    static constexpr float kFirstEmojiSeconds = 1.0f;
    static constexpr float kEmojiIntervalSeconds = 0.53f;
    /// Seconds from the opening tap to "You got 1 Star!".
    static constexpr float kHeadlineSeconds = 0.5f;
    /// Seconds from showing the popup to its sound.
    static constexpr float kGiftSoundDelaySeconds = 0.2f;

    // ---- authored
    Ref<GameObject> content;
    Ref<GameObject> ray;
    Ref<Animator> giftAnimator;
    Ref<Button> giftButton;
    /// Alternative video icons on the gift button (one is shown while no gift waits).
    std::vector<Ref<Image>> giftImages;
    Ref<GameObject> newGiftPin;
    Ref<Text> giftCount;
    Ref<FooterMenu> footerMenu;
    Ref<PanelPets> panelPets;
    Ref<Image> giftIcon;
    Sprite starsSprite;
    Ref<Text> youGotGiftText;
    Ref<Button> collectButton;
    /// The collect button's word: "Open" on the closed box, "Collect" on the opened one.
    Ref<Text> collectLabel;
    /// Inactive template of one emoji (with a GiftEmojiFX).
    Ref<GameObject> emojiTemplate;
    Ref<SoundContaner> giftSound;
    Ref<SoundContaner> gotGiftSound;
    Ref<GameObject> videoResultPanel;
    Ref<Text> videoPanelText;

    /// Gifts waiting: whole days since "GiftDate" + "DailyGoalGifts" + "StarGifts" − "GiftsOpened".
    int GetAvailableGiftsCount() const;
    int GetDailyGoalGiftCount() const;
    int GetStarGiftsCount() const;
    /// True while "AvailableStarGifts" is above 0.
    bool HasStarGiftToCollect() const;
    /// One more daily-goal gift (the daily goal, the first lesson, the tutorial).
    void AddDailyGoalGift();
    /// One more star gift (a rewarded video watched for a gift).
    void AddStarGift();
    /// Opens the popup on the next waiting gift, or offers a video when none waits.
    void Show(bool playSound);
    /// Presents `image`'s picture as a gift (a decoration a video unlocked), opened when asked.
    void ShowCustomGift(bool playSound, const Image* image, bool showOpened);
    /// The collect button: the first tap opens the box and grants the gift (the star is added,
    /// or the decoration becomes owned and goes into the aquarium, in the same store batch as
    /// the count of opened gifts), the second closes and, for a decoration, shows the aquarium.
    void OpenGift();
    /// Closes the popup: the emojis are destroyed and the rain and headline stop.
    void Hide();
    /// The rewarded-video callback (called once): a watched video earns a star gift and shows it.
    void OnRewardedVideoFinish(bool success);
    void PlayGiftSound();
    void ShowVideoAdIcon(bool show);
    void ShowRewardedAd();

    /// True once the box is open (the next collect tap collects).
    bool IsGiftOpened() const { return _giftOpened; }
    /// The decoration of the shown gift; none for a star gift.
    DecoUIItem* CurrentGift() const { return _gift.get(); }
    /// The emoji copies alive.
    const std::vector<Ref<GameObject>>& Emojis() const { return emojis; }

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshCounter();
    void ShowVideoMessage(const std::string& text);
    void StartRain();
    void CollectDecoration(DecoUIItem& gift);
    void SetCollectWord(bool opened);
    /// The picture name of the shown decoration ("" for a star).
    std::string GiftName() const;
    Routine EmojiRain();
    Routine HeadlineUpdate();

    bool _giftOpened = false;
    bool _collectedDeco = false; ///< the open box granted a decoration
    Ref<DecoUIItem> _gift;
    std::vector<Ref<GameObject>> emojis;
};

/// One emoji of the gift popup's rain: shows a random picture at the next spawn point, fades
/// in, stays and fades out (smoothed frame time), then destroys its object.
class GiftEmojiFX : public ComponentOf<GiftEmojiFX>
{
public:
    Ref<Image> image;
    std::vector<Sprite> emojis;
    std::vector<Ref<GameObject>> spawnPoints;

    /// Shared by all emojis: consecutive emojis use consecutive spawn points.
    static int spawnPointIndex;

    /// Fades in over `fadeInTime`, stays `stayTime`, fades out over `fadeOutTime` (seconds).
    Routine PlayAnimation(float fadeInTime, float stayTime, float fadeOutTime);

protected:
    void OnEnable() override;
};
