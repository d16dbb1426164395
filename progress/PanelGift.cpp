/*
 * Keeps the gift balance in the settings store and runs the popup that spends it. The balance is
 * derived from counters that only grow on earning or opening, so granting a gift raises one
 * counter and opening it raises another. Show picks a decoration or a star and presents a closed
 * box; OpenGift grants it on the first tap and closes on the next, with _giftOpened telling the
 * two taps apart. With nothing waiting, Show goes to a rewarded video, whose success adds a star
 * gift and comes back to Show. Coroutines started on opening drop emoji copies, each of which
 * animates and destroys itself.
 */
#include "progress/PanelGift.h"

#include <algorithm>
#include <limits>

#include "menus/FooterMenu.h"
#include "menus/SoundContaner.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/util/Clock.h"
#include "platform/engine/util/DateTime.h"
#include "platform/engine/util/Random.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DecoUIItem.h"
#include "progress/PanelPets.h"
#include "progress/SaveKeys.h"
#include "progress/internal/ScreenPieces.h"
#include "services/GameInterface.h"

using HyperCasual::GameInterface;

namespace
{
constexpr const char* kVideoPlace = "Rewarded_Video_ID";
constexpr const char* kGiftHeadline = "You got a Gift!";
constexpr const char* kStarHeadline = "You got 1 Star!";

void LogEvent(const std::string& name)
{
    if (GameInterface* game = GameInterface::Instance())
        game->CustomAnalyticsLogEvent(name);
}

// A key that was never saved reads as 0, so a new player starts with empty counters.
int GetInt(std::string_view key)
{
    return SettingsStore::Current().GetInt(key, 0);
}

/// Whole days from "GiftDate" to today (0 while the key is absent). The key is never written by
/// the game; a text that does not parse would count thousands of gifts, so it counts none.
int FreeGiftDays()
{
    SettingsStore& store = SettingsStore::Current();
    if (!store.HasKey(SaveKeys::GiftDate))
        return 0;
    const std::string saved = store.GetString(SaveKeys::GiftDate, "");
    const std::optional<DateTime> date = DateTime::TryParseDateTime(saved);
    if (!date)
    {
        Log::Warning("gift: the saved gift date \"" + saved + "\" does not read as a date; it adds no gifts");
        return 0;
    }
    // Both times are cut to their date first, so the hour does not matter: a saved 1 May counts 3
    // on 4 May. A saved date in the future gives a negative count.
    const std::int64_t days = Clock::Current().UtcNow().Date().WholeDaysSince(date->Date());
    // The clamp makes the narrowing to int fit, and a quarter of the range leaves room for adding
    // the other counters.
    return static_cast<int>(std::clamp<std::int64_t>(days, std::numeric_limits<int>::min() / 4,
        std::numeric_limits<int>::max() / 4));
}

void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.get())
        o->SetActive(shown);
}
} // namespace

int GiftEmojiFX::spawnPointIndex = 0;

void PanelGift::Awake()
{
    SetShown(content, false);
    if (Button* button = giftButton.get())
        button->onClick.AddListener([this] { Show(true); });
    if (Button* button = collectButton.get())
        button->onClick.AddListener([this] { OpenGift(); });
    // Invoke finds the method by this text, so it must stay the same as the one used in Show and
    // ShowCustomGift.
    RegisterInvoke("PlayGiftSound", &PanelGift::PlayGiftSound);
    RefreshCounter();
}

void PanelGift::Update()
{
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02 s
    // turns the ray by 1 degree.
    if (content && content->activeSelf())
        if (GameObject* r = ray.get())
            r->transform().localRotation += kRayDegreesPerSecond * Time::deltaTime();
}

int PanelGift::GetAvailableGiftsCount() const
{
    // For example 2 days + 1 goal gift + 1 star gift - 3 opened leaves 1. The result can fall
    // below 0, which is why callers test for <= 0 or > 0.
    return FreeGiftDays() + GetDailyGoalGiftCount() + GetStarGiftsCount() - GetInt(SaveKeys::GiftsOpened);
}

int PanelGift::GetDailyGoalGiftCount() const
{
    return GetInt(SaveKeys::DailyGoalGifts);
}

int PanelGift::GetStarGiftsCount() const
{
    return GetInt(SaveKeys::StarGifts);
}

bool PanelGift::HasStarGiftToCollect() const
{
    // This counter is apart from StarGifts: that one keeps the total ever earned, this one goes
    // down again when a star gift is opened.
    return GetInt(SaveKeys::AvailableStarGifts) > 0;
}

void PanelGift::AddDailyGoalGift()
{
    SettingsStore::Current().SetInt(SaveKeys::DailyGoalGifts, GetDailyGoalGiftCount() + 1);
    RefreshCounter();
}

void PanelGift::AddStarGift()
{
    SettingsStore& store = SettingsStore::Current();
    {
        // Both counters change in one batch; with only the first saved, the gift would count as
        // waiting but no longer be known as a star. The inner scope ends the batch before the
        // counter is refreshed.
        SettingsStore::Batch batch(store);
        store.SetInt(SaveKeys::StarGifts, GetStarGiftsCount() + 1);
        store.SetInt(SaveKeys::AvailableStarGifts, GetInt(SaveKeys::AvailableStarGifts) + 1);
    }
    RefreshCounter();
}

void PanelGift::RefreshCounter()
{
    // The pin and the video icon exclude each other: the pin shows above 0, a video icon at 0 or
    // below.
    const int count = GetAvailableGiftsCount();
    SetShown(newGiftPin, count > 0);
    if (Text* text = giftCount.get())
        text->text = std::to_string(count);
    ShowVideoAdIcon(count <= 0);
}

void PanelGift::ShowVideoAdIcon(bool show)
{
    // Everything is hidden first, so at most one icon is left on; which one is drawn anew at each
    // call.
    for (const Ref<Image>& image : giftImages)
        if (image)
            image->gameObject()->SetActive(false);
    if (show && !giftImages.empty())
        if (Image* image = giftImages[static_cast<std::size_t>(Random::Range(0, static_cast<int>(giftImages.size())))].get())
            image->gameObject()->SetActive(true);
}

namespace
{
/// A gift opens over the home screen, where the other apps' dialog may be showing: one
/// dialog at a time, the gift in front.
void HideCrossPromoUnderTheGift()
{
    if (HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance())
        game->HideCrossPromo();
}
} // namespace

void PanelGift::Show(bool playSound)
{
    _giftOpened = false;
    if (GetAvailableGiftsCount() <= 0)
    {
        // No box is shown on this path. The popup comes back through OnRewardedVideoFinish once a
        // video has been watched.
        ShowRewardedAd();
        return;
    }
    _gift = nullptr;
    if (PanelPets* pets = panelPets.get())
        _gift = pets->GetAvailableGift();
    Image* icon = giftIcon.get();
    // A star gift goes before a decoration, and a star also stands in when no decoration is left.
    // Clearing _gift makes OpenGift reach the same choice as the icon shown here.
    if (!_gift || HasStarGiftToCollect())
    {
        _gift = nullptr;
        if (icon)
            icon->sprite = starsSprite;
    }
    else if (icon)
        // Drawn afresh at the box's size: the button's picture is far smaller.
        icon->sprite = ScreenPieces::LoadSprite("gift popup", "pictures/aquarium/" + _gift->pictureName,
            icon->transform().rect().size());
    if (Text* text = youGotGiftText.get())
        text->text = kGiftHeadline;
    HideCrossPromoUnderTheGift();
    SetShown(content, true);
    SetCollectWord(false);
    if (Animator* animator = giftAnimator.get())
    {
        // Speed 0 holds the opening animation on its first moment, the closed box, until OpenGift
        // sets the speed to 1.
        animator->speed = 0.0f;
        animator->Play(kOpenGiftState);
    }
    if (playSound)
        Invoke("PlayGiftSound", kGiftSoundDelaySeconds);
}

void PanelGift::ShowCustomGift(bool playSound, const Image* image, bool showOpened)
{
    (void)playSound; // the gift sound plays either way
    _giftOpened = false;
    if (Image* icon = giftIcon.get(); icon && image)
        icon->sprite = image->sprite;
    HideCrossPromoUnderTheGift();
    SetShown(content, true);
    if (Animator* animator = giftAnimator.get())
    {
        // An opened presentation lets the animation run at once, a closed one holds it at its
        // start.
        animator->speed = showOpened ? 1.0f : 0.0f;
        animator->Play(kOpenGiftState);
    }
    // With the box already open, the next tap on the collect button takes the closing branch of
    // OpenGift and changes no counter. The rain also reads this flag after its first wait.
    _giftOpened = showOpened;
    SetCollectWord(showOpened);
    Invoke("PlayGiftSound", kGiftSoundDelaySeconds);
    StartRain();
}

void PanelGift::ShowRewardedAd()
{
    GameInterface* game = GameInterface::Instance();
    if (game && game->IsRewardedVideoAvailable())
    {
        LogEvent("GiftMain_VideoStart");
        // The video can outlast this panel, so the callback holds a Ref and looks the panel up
        // again instead of capturing this.
        Ref<PanelGift> self(this);
        game->ShowRewardedAd(kVideoPlace, [self](bool success) {
            if (PanelGift* panel = self.get())
                panel->OnRewardedVideoFinish(success);
        });
        return;
    }
    LogEvent("GiftMain_VideoNotAvailable");
    ShowVideoMessage("No video available");
}

void PanelGift::OnRewardedVideoFinish(bool success)
{
    if (!success)
    {
        LogEvent("GiftMain_VideoSkipped");
        ShowVideoMessage("Video skipped");
        return;
    }
    LogEvent("GiftMain_VideoCompleted");
    // Must come before Show, which counts the waiting gifts and would offer another video at 0.
    AddStarGift();
    Show(true);
}

void PanelGift::ShowVideoMessage(const std::string& text)
{
    if (Text* label = videoPanelText.get())
        label->text = text;
    SetShown(videoResultPanel, true);
}

void PanelGift::OpenGift()
{
    if (_giftOpened)
    {
        // The gift was granted when the box opened; this tap closes and shows a decoration.
        Hide();
        if (_collectedDeco && footerMenu)
            footerMenu->ToggleCategory(FooterMenu::kPetsTab);
        _collectedDeco = false;
        return;
    }
    // The opening and the gift are one batch: a kill between the two taps loses no gift.
    SettingsStore& store = SettingsStore::Current();
    // Decided before the batch, because the batch lowers the very counter that
    // HasStarGiftToCollect reads: with one star gift left it would answer false afterwards.
    const bool star = !_gift || HasStarGiftToCollect();
    {
        SettingsStore::Batch batch(store);
        // Raising this counter is what takes the gift off the waiting count, for stars and
        // decorations alike.
        store.SetInt(SaveKeys::GiftsOpened, GetInt(SaveKeys::GiftsOpened) + 1);
        if (HasStarGiftToCollect())
            store.SetInt(SaveKeys::AvailableStarGifts, GetInt(SaveKeys::AvailableStarGifts) - 1);
        if (star)
            store.SetInt(SaveKeys::TotalStars, store.GetInt(SaveKeys::TotalStars, 0) + 1);
        else
            CollectDecoration(*_gift);
    }
    // Remembered for the second tap, which switches to the pets tab only after a decoration.
    _collectedDeco = !star;
    Log::Info(star ? std::string("gift collected: 1 star") : "gift collected: decoration " + GiftName());
    if (Animator* animator = giftAnimator.get())
    {
        animator->speed = 1.0f;
        animator->Play(kOpenGiftState);
    }
    RefreshCounter();
    _giftOpened = true;
    SetCollectWord(true);
    if (SoundContaner* sound = gotGiftSound.get())
        sound->PlayRandomSound();
    StartRain();
}

void PanelGift::Hide()
{
    // Emojis that finished their fade have already destroyed themselves; their entries stay in the
    // list until here and read as null.
    for (auto it = emojis.rbegin(); it != emojis.rend(); ++it)
        if (GameObject* emoji = it->get())
            Object::Destroy(emoji);
    emojis.clear();
    StopAllCoroutines();
    // _giftOpened is left as it is; Show and ShowCustomGift reset it when the popup is next used.
    SetShown(content, false);
}

void PanelGift::CollectDecoration(DecoUIItem& gift)
{
    // Without the pets panel the gift is only marked as owned; the panel's own path also selects
    // it.
    if (PanelPets* pets = panelPets.get())
        pets->OnGiftCollected(gift);
    else
        gift.SetDecoPurchased();
}

std::string PanelGift::GiftName() const
{
    return _gift ? _gift->pictureName : std::string();
}

void PanelGift::SetCollectWord(bool opened)
{
    if (Text* label = collectLabel.get())
        label->text = opened ? "Collect" : "Open";
}

void PanelGift::PlayGiftSound()
{
    if (SoundContaner* sound = giftSound.get())
        sound->PlayRandomSound();
}

void PanelGift::StartRain()
{
    StartCoroutine(EmojiRain());
    StartCoroutine(HeadlineUpdate());
}

Routine PanelGift::EmojiRain()
{
    co_await WaitForSeconds(kFirstEmojiSeconds);
    while (_giftOpened)
    {
        // Looked up on every turn, since the template may be gone after a wait; the rain then
        // ends.
        GameObject* original = emojiTemplate.get();
        if (!original)
            co_return;
        // The copy joins the template's parent and is inactive like the template, so activating it
        // below is what runs its OnEnable and starts the fade.
        GameObject* emoji = Object::Instantiate(*original, original->parent());
        emojis.emplace_back(emoji);
        emoji->SetActive(true);
        co_await WaitForSeconds(kEmojiIntervalSeconds);
    }
}

Routine PanelGift::HeadlineUpdate()
{
    co_await WaitForSeconds(kHeadlineSeconds);
    // The shown sprite tells a star from a decoration, whose headline stays as Show set it.
    if (giftIcon && youGotGiftText && giftIcon->sprite == starsSprite)
        youGotGiftText->text = kStarHeadline;
}

void GiftEmojiFX::OnEnable()
{
    if (Image* picture = image.get(); picture && !emojis.empty())
        picture->sprite = emojis[static_cast<std::size_t>(Random::Range(0, static_cast<int>(emojis.size())))];
    if (!spawnPoints.empty())
    {
        // The index is static and outlives each popup, so it is brought into this list's range
        // first: 5 with 4 points becomes 1.
        spawnPointIndex %= static_cast<int>(spawnPoints.size());
        if (GameObject* point = spawnPoints[static_cast<std::size_t>(spawnPointIndex)].get())
            transform().SetPosition(point->transform().position());
        spawnPointIndex = (spawnPointIndex + 1) % static_cast<int>(spawnPoints.size());
    }
    // One emoji lasts about 0.2 + 0.6 + 0.2 = 1 second, and with a new one every 0.53 s about two
    // are seen at a time.
    StartCoroutine(PlayAnimation(0.2f, 0.6f, 0.2f));
}

Routine GiftEmojiFX::PlayAnimation(float fadeInTime, float stayTime, float fadeOutTime)
{
    const Color clear = Color::white().WithAlpha(0.0f);
    float elapsed = 0.0f;
    while (elapsed < fadeInTime)
    {
        elapsed += Time::smoothDeltaTime();
        // The last frame usually overshoots the fade time, so the fraction is capped at 1. A fade
        // time of 0 skips the loop and its division.
        if (Image* picture = image.get())
            picture->color = Color::Lerp(clear, Color::white(), std::min(1.0f, elapsed / fadeInTime));
        co_await WaitForFrame();
    }
    co_await WaitForSeconds(stayTime);
    elapsed = 0.0f;
    while (elapsed < fadeOutTime)
    {
        elapsed += Time::smoothDeltaTime();
        if (Image* picture = image.get())
            picture->color = Color::Lerp(Color::white(), clear, std::min(1.0f, elapsed / fadeOutTime));
        co_await WaitForFrame();
    }
    if (Image* picture = image.get())
        picture->color = clear;
    Object::Destroy(gameObject());
}
