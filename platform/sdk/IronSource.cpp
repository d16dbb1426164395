/*
 * Simulates an ad network with built-in ads. The static calls mostly change one shared State, and
 * the HouseAdStage made by Init advances it every frame, opens ads and raises most of the events.
 * A full-screen ad is loaded, then requested through pendingShow, and the next Tick opens it or
 * reports a failure. Closing it uses it up, and for a rewarded video also starts the next load.
 * Init must come first, with a scene active, since the timers run only through the stage.
 */
#include "platform/sdk/IronSource.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/UI.h"
#include "platform/engine/util/Random.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Sdk
{
namespace
{
constexpr Color kInk{0.11f, 0.20f, 0.38f};
constexpr Color kShade{0.03f, 0.08f, 0.16f, 0.92f};
constexpr Color kCard{1.0f, 0.99f, 0.96f};
constexpr Color kBarTrack{0.85f, 0.90f, 0.95f};
constexpr Color kBarFill{0.98f, 0.75f, 0.20f};
constexpr Color kBannerBack{0.16f, 0.42f, 0.80f};
constexpr Color kClose{0.95f, 0.45f, 0.30f};
/// Seconds between load attempts of a rewarded video that found no fill.
constexpr float kRewardedRetrySeconds = 3.0f;
/// The placement every reward names.
constexpr const char* kRewardPlacement = "DefaultRewardedVideo";

// Serves both for the ad asked for and for the ad on screen; a new showing is accepted only while
// both are None.
enum class Showing
{
    None,
    Interstitial,
    Rewarded,
};

class HouseAdStage;

// The network's whole changeable state apart from the event listeners, kept in one struct so that
// Reset can restore it with a single assignment.
struct State
{
    bool initialized = false;
    bool paused = false;
    // Replaces the content's options as a whole; the two are not merged field by field.
    std::optional<AdNetworkOptions> override;
    std::optional<AdNetworkOptions> content;
    RandomSource rng{0x1a2b3c4dull};

    bool interstitialLoading = false;
    // Stays true while the interstitial is on screen; closing it or a failed showing clears it.
    bool interstitialReady = false;
    float interstitialTimer = 0.0f;

    bool rewardedAvailable = false;
    float rewardedTimer = 0.0f; // > 0: a load is under way

    bool bannerLoading = false;
    bool bannerLoaded = false;
    // Whether the banner is wanted on screen; it can be true before a banner has loaded.
    bool bannerShown = false;
    float bannerTimer = 0.0f;
    BannerSize bannerSize = BannerSize::Smart;

    Showing pendingShow = Showing::None;
    Showing showing = Showing::None;
    float shownSeconds = 0.0f;
    // Tick divides by this, so Open sets it before a video counts as showing time.
    float videoSeconds = 0.0f;
    bool videoEnded = false;
    bool rewardDelivered = false;
    // Runs only after a watched video was closed with its reward still owed; 0 means that none is
    // waiting.
    float lateRewardTimer = 0.0f;

    Ref<HouseAdStage> stage;
};

State& S()
{
    static State state;
    return state;
}

// Shares of 0 and 1 are certain and use up no random number. In between the share is the chance:
// at 0.25 a draw of 0.2 succeeds and one of 0.3 fails.
bool Roll(float share)
{
    if (share >= 1.0f)
        return true;
    if (share <= 0.0f)
        return false;
    return S().rng.Value() < share;
}

// Makes a child of fixed size whose centre lies at `anchor`, a fraction of the parent, moved by
// `position`. The close button, 170 wide at anchor 1 with offset -120, covers 35 to 205 units in
// from the right edge.
GameObject* Anchored(GameObject* parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position = {})
{
    GameObject* o = parent->CreateChild(std::move(name));
    RectTransform& t = o->transform();
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = Vector2::half();
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return o;
}

Text* Label(GameObject* o, std::string text, int size, Color color, FontId font = FontId::Bold)
{
    Text* label = o->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->font = font;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    // Labels lie on buttons, so they must not catch the tap meant for the button.
    label->raycastTarget = false;
    return label;
}

// Reads the wanted picture size from the transform, so sizeDelta must be set before the call, as
// Anchored does.
Image* Picture(GameObject* o, std::string_view name, Color fallback)
{
    Image* image = o->AddComponent<Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    GraphicsDevice* device = GraphicsDevice::Current();
    const Expected<std::filesystem::path> path = Resources::FindPicture(name);
    const Vector2 size = o->transform().sizeDelta;
    if (device && path)
        image->sprite = Sprite::FromTexture(
            device->LoadPicture(path.Value(), static_cast<int>(size.x), static_cast<int>(size.y)), std::string(name));
    // White leaves the picture's own colours as they are. Without a device, a file or a valid
    // sprite the image becomes a plain rectangle in the fallback colour.
    image->color = image->sprite.valid() ? Color::white() : fallback;
    return image;
}

/// The house ads on screen: one canvas above everything, kept across scene
/// loads, that advances the network's timers every frame.
class HouseAdStage : public ComponentOf<HouseAdStage>
{
public:
    void Open(Showing kind);
    void CloseFullScreen();
    void SetBannerShown(bool shown);

protected:
    void Update() override;

private:
    void Tick(float dt);
    void BuildInterstitial(GameObject* root);
    void BuildVideo(GameObject* root);
    void ClosePressed();

    // The root of the full-screen ad. The close button, countdown, progress bar and swimmer live
    // beneath it, so CloseFullScreen resets those references with it.
    Ref<GameObject> _overlay;
    // Built at the first SetBannerShown, then only switched on and off.
    Ref<GameObject> _banner;
    Ref<GameObject> _close;
    Ref<Text> _countdown;
    Ref<Image> _progress;
    Ref<GameObject> _swimmer;
};

void HouseAdStage::Update()
{
    // A pause holds everything in Tick: loads, late rewards, requested showings and the ad on
    // screen. The unscaled time keeps ads independent of the game's time scale.
    if (!S().paused)
        Tick(Time::unscaledDeltaTime());
}

// Runs the loads first, then the late reward, then a requested showing, then the ad on screen. The
// frame that opens an ad returns before adding dt, so the ad starts at exactly 0 seconds.
void HouseAdStage::Tick(float dt)
{
    State& s = S();
    // The && lowers the timer only while a load is running. The flags are settled before the
    // event, so a listener to the failure can call LoadInterstitial again at once.
    if (s.interstitialLoading && (s.interstitialTimer -= dt) <= 0.0f)
    {
        s.interstitialLoading = false;
        s.interstitialReady = Roll(IronSource::Options().fill);
        if (s.interstitialReady)
            IronSource::onInterstitialAdReadyEvent.Invoke();
        else
            IronSource::onInterstitialAdLoadFailedEvent.Invoke("No ads to show");
    }
    // Finding no ad raises no event here; the timer is set again and another attempt follows after
    // three seconds, until one succeeds.
    if (!s.rewardedAvailable && s.rewardedTimer > 0.0f && (s.rewardedTimer -= dt) <= 0.0f)
    {
        if (Roll(IronSource::Options().fill))
        {
            s.rewardedTimer = 0.0f;
            s.rewardedAvailable = true;
            IronSource::onRewardedVideoAvailabilityChangedEvent.Invoke(true);
        }
        else
            s.rewardedTimer = kRewardedRetrySeconds;
    }
    if (s.bannerLoading && (s.bannerTimer -= dt) <= 0.0f)
    {
        s.bannerLoading = false;
        s.bannerLoaded = Roll(IronSource::Options().fill);
        if (s.bannerLoaded)
        {
            // A loaded banner appears by itself, with no need for DisplayBanner.
            SetBannerShown(s.bannerShown = true);
            IronSource::onBannerAdLoadedEvent.Invoke();
        }
        else
            IronSource::onBannerAdLoadFailedEvent.Invoke("No ads to show");
    }
    if (s.lateRewardTimer > 0.0f && (s.lateRewardTimer -= dt) <= 0.0f)
    {
        // Set to exactly 0 before the event, so the reward is given once.
        s.lateRewardTimer = 0.0f;
        IronSource::onRewardedVideoAdRewardedEvent.Invoke(kRewardPlacement);
    }

    // A showing asked for in the last frame opens now, or fails.
    if (s.pendingShow != Showing::None)
    {
        // Cleared before any event goes out, so a listener that asks for another showing is not
        // turned away because of this request.
        const Showing kind = std::exchange(s.pendingShow, Showing::None);
        if (Roll(IronSource::Options().fail))
        {
            if (kind == Showing::Interstitial)
            {
                // A failed showing uses up the interstitial, so LoadInterstitial is needed before
                // the next one.
                s.interstitialReady = false;
                IronSource::onInterstitialAdShowFailedEvent.Invoke("Show failed");
            }
            else
                IronSource::onRewardedVideoAdShowFailedEvent.Invoke("Show failed");
        }
        else
        {
            // Opened before the events, so listeners that ask IsShowingFullScreen already get
            // true.
            Open(kind);
            if (kind == Showing::Interstitial)
            {
                IronSource::onInterstitialAdOpenedEvent.Invoke();
                IronSource::onInterstitialAdShowSucceededEvent.Invoke();
            }
            else
            {
                IronSource::onRewardedVideoAdOpenedEvent.Invoke();
                IronSource::onRewardedVideoAdStartedEvent.Invoke();
            }
        }
        return;
    }

    if (s.showing == Showing::Interstitial)
    {
        s.shownSeconds += dt;
        // Rounded up for the label: 2.3 seconds left shows "3", and "X" appears only when the time
        // is over and the button works.
        const float left = IronSource::kInterstitialCountdownSeconds - s.shownSeconds;
        if (_countdown)
            _countdown->text = left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) : "X";
        if (_close && left <= 0.0f)
            _close->GetComponent<Button>()->interactable = true;
    }
    else if (s.showing == Showing::Rewarded)
    {
        s.shownSeconds += dt;
        // Capped at 1, so the bar and the swimmer stay at their end while the finished video waits
        // to be closed.
        const float share = std::min(1.0f, s.shownSeconds / s.videoSeconds);
        if (_progress)
            _progress->fillAmount = share;
        // Moves from -520 through 0 at half time to 520, bobbing up to 60 units either way. The
        // swimmer is 300 wide and so reaches 670 from the middle, inside the card's half width of
        // 700.
        if (_swimmer)
            _swimmer->transform().anchoredPosition = {-520.0f + 1040.0f * share, 60.0f * std::sin(s.shownSeconds * 2.5f)};
        // The share stays at 1 in each later frame, so the flag makes sure that the end is
        // reported once.
        if (!s.videoEnded && share >= 1.0f)
        {
            s.videoEnded = true;
            IronSource::onRewardedVideoAdEndedEvent.Invoke();
            // Without a delay the reward comes while the video is still open. With one,
            // ClosePressed sees that it was not delivered and starts the timer.
            if (IronSource::Options().rewardLate <= 0.0f)
            {
                s.rewardDelivered = true;
                IronSource::onRewardedVideoAdRewardedEvent.Invoke(kRewardPlacement);
            }
        }
    }
}

// Starts the ad's clock and flags afresh, then builds the overlay. Raises no events; Tick does
// that after this returns.
void HouseAdStage::Open(Showing kind)
{
    State& s = S();
    s.showing = kind;
    s.shownSeconds = 0.0f;
    s.videoEnded = false;
    s.rewardDelivered = false;
    if (kind == Showing::Rewarded)
        s.videoSeconds = s.rng.Range(IronSource::kShortestVideoSeconds, IronSource::kLongestVideoSeconds);
    Object::Destroy(_overlay.get());
    GameObject* overlay = gameObject()->CreateChild(IronSource::kOverlayName);
    overlay->transform().StretchToParent();
    Image* shade = overlay->AddComponent<Image>();
    shade->color = kShade; // catches every tap meant for the game beneath
    _overlay = overlay;

    GameObject* close = Anchored(overlay, IronSource::kCloseButtonName, {1.0f, 1.0f}, {170.0f, 170.0f}, {-120.0f, -120.0f});
    close->AddComponent<Image>()->color = kClose;
    auto* button = close->AddComponent<Button>();
    // The listener checks this reference, so a press after the stage is gone does nothing.
    Ref<HouseAdStage> self(this);
    button->onClick.AddListener([self] {
        if (self)
            self->ClosePressed();
    });
    _countdown = Label(Anchored(close, "Label", {0.5f, 0.5f}, {170.0f, 170.0f}), "X", 100, Color::white());
    _close = close;
    // A rewarded video leaves its close button enabled from the start, so the player can leave
    // early and forgo the reward.
    if (kind == Showing::Interstitial)
    {
        button->interactable = false; // until the countdown ends
        // Set here because Tick updates the label only from the next frame on, and "X" would show
        // until then.
        _countdown->text = std::to_string(static_cast<int>(IronSource::kInterstitialCountdownSeconds));
        BuildInterstitial(overlay);
    }
    else
        BuildVideo(overlay);
    Log::Info(std::string("IronSource: house ad ") + (kind == Showing::Interstitial ? "interstitial" : "rewarded video")
        + " on screen");
}

// A still picture: no reference to its parts is kept, since only the close button and its label
// change while it is shown.
void HouseAdStage::BuildInterstitial(GameObject* root)
{
    GameObject* card = Anchored(root, "Card", {0.5f, 0.5f}, {1300.0f, 1500.0f});
    card->AddComponent<Image>()->color = kCard;
    // The background may be stretched to fill its box, unlike the figures, which keep their
    // proportions.
    Picture(Anchored(card, "Sea", {0.5f, 0.58f}, {1220.0f, 1000.0f}), "pictures/backgrounds/sea", kBarTrack)
        ->preserveAspect = false;
    Picture(Anchored(card, "Octopus", {0.5f, 0.55f}, {620.0f, 620.0f}), "pictures/mascot/octopus-happy", kClose);
    Picture(Anchored(card, "Fish", {0.22f, 0.76f}, {260.0f, 200.0f}), "pictures/figures/fish", kBarFill);
    Picture(Anchored(card, "Turtle", {0.80f, 0.36f}, {300.0f, 240.0f}), "pictures/figures/turtle", kBarFill);
    Label(Anchored(card, "Title", {0.5f, 0.16f}, {1200.0f, 160.0f}), "Count, add and write!", 96, kInk);
    Label(Anchored(card, "Small", {0.5f, 0.06f}, {1200.0f, 90.0f}), "More lessons wait in your aquarium", 56, kInk,
        FontId::Text);
}

// The film is one moving figure and a progress bar; both are kept in fields because Tick animates
// them.
void HouseAdStage::BuildVideo(GameObject* root)
{
    GameObject* card = Anchored(root, "Video", {0.5f, 0.5f}, {1400.0f, 1100.0f});
    card->AddComponent<Image>()->color = kCard;
    Picture(Anchored(card, "Sea", {0.5f, 0.56f}, {1320.0f, 860.0f}), "pictures/backgrounds/sea", kBarTrack)
        ->preserveAspect = false;
    GameObject* fish = Anchored(card, "Swimmer", {0.5f, 0.56f}, {300.0f, 230.0f});
    Picture(fish, "pictures/figures/puffer-fish", kBarFill);
    _swimmer = fish;
    Picture(Anchored(card, "Crab", {0.22f, 0.24f}, {220.0f, 180.0f}), "pictures/figures/crab", kClose);
    Picture(Anchored(card, "Shell", {0.80f, 0.22f}, {180.0f, 160.0f}), "pictures/figures/star", kBarFill);
    GameObject* track = Anchored(card, "Progress", {0.5f, 0.06f}, {1240.0f, 50.0f});
    track->AddComponent<Image>()->color = kBarTrack;
    GameObject* fill = track->CreateChild("Fill");
    fill->transform().StretchToParent();
    Image* bar = fill->AddComponent<Image>();
    bar->color = kBarFill;
    // As a horizontal fill, the bar can be driven by fillAmount alone, from 0 to 1, without a
    // change of size.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.0f;
    bar->raycastTarget = false;
    _progress = bar;
    Label(Anchored(root, "Title", {0.5f, 0.82f}, {1400.0f, 150.0f}), "A little film from the sea", 84, Color::white());
}

// Ends the ad on screen, and settles what is owed or must be loaded next. Does nothing if no ad is
// open, as with a second press.
void HouseAdStage::ClosePressed()
{
    State& s = S();
    // Kept in a local because CloseFullScreen sets the shared value to None.
    const Showing kind = s.showing;
    if (kind == Showing::None)
        return;
    CloseFullScreen();
    if (kind == Showing::Interstitial)
    {
        // Cleared before the event, so a listener can load the next interstitial straight away.
        s.interstitialReady = false;
        IronSource::onInterstitialAdClosedEvent.Invoke();
        return;
    }
    const bool watched = s.videoEnded;
    // Owed only when the video ran to its end and Tick held the reward back. Closing early leaves
    // `watched` false and gives nothing.
    const bool rewardOwed = watched && !s.rewardDelivered;
    s.rewardedAvailable = false;
    // Starts the next load without a call from the game; until it succeeds no rewarded video is
    // available.
    s.rewardedTimer = IronSource::kLoadSeconds;
    IronSource::onRewardedVideoAdClosedEvent.Invoke();
    IronSource::onRewardedVideoAvailabilityChangedEvent.Invoke(false);
    // The tiny minimum matters because Tick takes 0 for no reward waiting. With a setting of 2 the
    // reward follows about two seconds after closing.
    if (rewardOwed)
        s.lateRewardTimer = std::max(IronSource::Options().rewardLate, 1e-4f);
}

// Only takes the ad off the screen; the events and the readiness flags are left to ClosePressed.
void HouseAdStage::CloseFullScreen()
{
    State& s = S();
    s.showing = Showing::None;
    Object::Destroy(_overlay.get());
    _overlay.Reset();
    _close.Reset();
    _countdown.Reset();
    _progress.Reset();
    _swimmer.Reset();
}

void HouseAdStage::SetBannerShown(bool shown)
{
    if (!_banner)
    {
        GameObject* strip = gameObject()->CreateChild(IronSource::kBannerName);
        RectTransform& t = strip->transform();
        // Anchors from 0 to 1 across with no extra width make the strip as wide as the canvas, and
        // the low pivot lets its height grow upwards from the bottom edge.
        t.anchorMin = {0.0f, 0.0f};
        t.anchorMax = {1.0f, 0.0f};
        t.pivot = {0.5f, 0.0f};
        t.anchoredPosition = {0.0f, 0.0f};
        t.sizeDelta = {0.0f, S().bannerSize == BannerSize::Smart ? 150.0f : 120.0f};
        strip->AddComponent<Image>()->color = kBannerBack;
        strip->AddComponent<Button>()->onClick.AddListener([] { IronSource::onBannerAdClickedEvent.Invoke(); });
        Picture(Anchored(strip, "Fish", {0.08f, 0.5f}, {140.0f, 110.0f}), "pictures/figures/fish", kBarFill);
        Label(Anchored(strip, "Label", {0.55f, 0.5f}, {1200.0f, 110.0f}), "Write a number, find a friend!", 62,
            Color::white());
        _banner = strip;
    }
    _banner->SetActive(shown);
}

// Returns the stage, making it at the first call. Gives null when no scene is active, since the
// canvas needs one to be created in.
HouseAdStage* Stage()
{
    State& s = S();
    if (s.stage)
        return s.stage.get();
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene)
        return nullptr;
    GameObject* root = scene->CreateGameObject("HouseAdNetwork");
    root->AddComponent<Canvas>()->sortingOrder = 5000; // above the loader and every screen
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.0f;
    // Loading another scene must not remove the stage, or loads and rewards under way would stop
    // with it.
    Object::DontDestroyOnLoad(root);
    s.stage = Ref<HouseAdStage>(root->AddComponent<HouseAdStage>());
    return s.stage.get();
}

// Takes the value only if the whole text is one finite number: "0.5x" fails because a character is
// left over. NaN must be refused here, as it would pass range tests made with < and >. `out`
// changes only on success.
bool ReadShare(std::string_view value, float& out)
{
    float parsed = 0.0f;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(parsed))
        return false;
    out = parsed;
    return true;
}

/// The content's "ads.json", read once: {"fill": 1, "fail": 0, "reward_late": 0}.
std::optional<AdNetworkOptions> ContentOptions()
{
    const Expected<std::string> text = Resources::LoadText("ads.json");
    if (!text)
        return std::nullopt;
    Expected<JsonValue> tree = ParseJson(text.Value(), "ads.json");
    if (!tree || !tree.Value().is_object())
    {
        Log::Warning("IronSource: ads.json is not a JSON object; the house ads use their defaults");
        return std::nullopt;
    }
    std::string settingsText;
    // Writes the numbers back as settings text, so the content passes the same range checks as any
    // other settings. A fill of 0.5 and a fail of 0 become "fill=0.500000,fail=0.000000"; a key
    // that is absent or not a number keeps its default.
    for (const char* key : {"fill", "fail", "reward_late"})
        if (const JsonValue* v = Json::Find(tree.Value(), key); v && v->is_number())
            settingsText += std::string(settingsText.empty() ? "" : ",") + key + "=" + std::to_string(Json::AsDouble(*v));
    std::string error;
    std::optional<AdNetworkOptions> options = ParseAdNetworkOptions(settingsText, error);
    if (!options)
        Log::Warning("IronSource: ads.json: " + error + "; the house ads use their defaults");
    return options;
}
} // namespace

// Cuts one item off the front at each comma: "fill=0.5,reward_late=3" gives "fill=0.5" first and
// leaves the rest for the next round. Empty text yields the defaults, and a repeated name takes
// its last value. The first bad item ends the parsing with nothing but `error` set, so no
// half-read options get out.
std::optional<AdNetworkOptions> ParseAdNetworkOptions(std::string_view text, std::string& error)
{
    AdNetworkOptions options;
    while (!text.empty())
    {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view{} : item.substr(equals + 1);
        float number = 0.0f;
        if (equals == std::string_view::npos || !ReadShare(value, number))
        {
            error = "\"" + std::string(item) + "\" is not name=number";
            return std::nullopt;
        }
        if (key == "fill" || key == "fail")
        {
            if (number < 0.0f || number > 1.0f)
            {
                error = std::string(key) + " must be between 0 and 1";
                return std::nullopt;
            }
            (key == "fill" ? options.fill : options.fail) = number;
        }
        else if (key == "reward_late")
        {
            if (number < 0.0f || number > 600.0f)
            {
                error = "reward_late must be between 0 and 600 seconds";
                return std::nullopt;
            }
            options.rewardLate = number;
        }
        else
        {
            error = "unknown ad setting \"" + std::string(key) + "\" (fill, fail, reward_late)";
            return std::nullopt;
        }
    }
    return options;
}

// Passing no value returns to the content's options. Tick asks for the options at each decision,
// so a change also affects loads already running.
void IronSource::SetOptionsOverride(std::optional<AdNetworkOptions> options)
{
    S().override = options;
}

AdNetworkOptions IronSource::Options()
{
    State& s = S();
    if (s.override)
        return *s.override;
    return s.content.value_or(AdNetworkOptions{});
}

void IronSource::Init(const std::string& appKey, const std::vector<std::string>& adUnits)
{
    State& s = S();
    // A second call changes nothing, so the loads and the random sequence under way are kept.
    if (s.initialized)
        return;
    s.initialized = true;
    s.content = ContentOptions();
    // Derived from the general seed, so that the same seed gives the same sequence of draws, while
    // the XOR keeps this generator's seed apart from that one.
    s.rng.InitState(Random::Seed() ^ 0x5eaf00dull);
    std::string units;
    for (const std::string& unit : adUnits)
        units += (units.empty() ? "" : ",") + unit;
    Log::Info("IronSource: init key=" + (appKey.empty() ? std::string("none") : appKey) + " units=" + units);
    // Only rewarded videos start loading here, and only if listed; interstitials and banners wait
    // for their load calls.
    if (std::find(adUnits.begin(), adUnits.end(), "rewardedvideo") != adUnits.end())
        s.rewardedTimer = kLoadSeconds;
    Stage();
}

bool IronSource::IsInitialized()
{
    return S().initialized;
}

void IronSource::ValidateIntegration()
{
    const AdNetworkOptions o = Options();
    char line[160];
    std::snprintf(line, sizeof line, "IronSource: integration: house ads, fill=%.2f fail=%.2f reward_late=%.1f",
        static_cast<double>(o.fill), static_cast<double>(o.fail), static_cast<double>(o.rewardLate));
    Log::Info(line);
}

void IronSource::OnApplicationPause(bool paused)
{
    S().paused = paused;
}

void IronSource::LoadInterstitial()
{
    State& s = S();
    // Repeated calls neither restart a running timer nor throw away an interstitial that is ready.
    if (!s.initialized || s.interstitialLoading || s.interstitialReady)
        return;
    s.interstitialLoading = true;
    s.interstitialTimer = kLoadSeconds;
}

bool IronSource::IsInterstitialReady()
{
    return S().interstitialReady;
}

// Only records the request; the next Tick opens the ad. A call while another ad is requested or
// open is ignored without an event, but a missing ad is reported at once, inside the call.
void IronSource::ShowInterstitial()
{
    State& s = S();
    if (!s.initialized || s.showing != Showing::None || s.pendingShow != Showing::None)
        return;
    if (!s.interstitialReady)
    {
        onInterstitialAdShowFailedEvent.Invoke("No ads to show");
        return;
    }
    s.pendingShow = Showing::Interstitial;
}

// Also false while any full-screen ad is requested or open, which keeps two from overlapping.
bool IronSource::IsRewardedVideoAvailable()
{
    const State& s = S();
    return s.initialized && s.rewardedAvailable && s.showing == Showing::None && s.pendingShow == Showing::None;
}

void IronSource::ShowRewardedVideo()
{
    State& s = S();
    // Every refusal raises the event, even one caused by another ad on screen, unlike
    // ShowInterstitial.
    if (!IsRewardedVideoAvailable())
    {
        // Like the vendor's SDK: the failure arrives as an event, not as an answer.
        onRewardedVideoAdShowFailedEvent.Invoke("No ads to show");
        return;
    }
    s.pendingShow = Showing::Rewarded;
}

// Each call starts a new load, even when a banner has already loaded or is loading.
void IronSource::LoadBanner(BannerSize size, BannerPosition position)
{
    State& s = S();
    (void)position; // the house banner always sits at the bottom
    if (!s.initialized)
        return;
    s.bannerSize = size;
    s.bannerLoading = true;
    s.bannerLoaded = false;
    s.bannerTimer = kLoadSeconds;
}

void IronSource::DisplayBanner()
{
    State& s = S();
    s.bannerShown = true;
    // If nothing has loaded yet only the wish is noted, and Tick shows the banner when its load
    // succeeds.
    if (s.bannerLoaded && s.stage)
        s.stage->SetBannerShown(true);
}

// The banner stays loaded, so DisplayBanner can bring it back without another load.
void IronSource::HideBanner()
{
    State& s = S();
    s.bannerShown = false;
    if (s.stage)
        s.stage->SetBannerShown(false);
}

bool IronSource::IsShowingFullScreen()
{
    return S().showing != Showing::None;
}

std::string_view IronSource::FullScreenKind()
{
    switch (S().showing)
    {
    case Showing::Interstitial: return "interstitial";
    case Showing::Rewarded: return "rewarded";
    case Showing::None: break;
    }
    return {};
}

float IronSource::ShownSeconds()
{
    // The stored time keeps the last ad's value until the next Open, hence the test.
    return S().showing == Showing::None ? 0.0f : S().shownSeconds;
}

bool IronSource::VideoFinished()
{
    // The flag outlives the video, so this turns false again on closing only through the first
    // test.
    return S().showing == Showing::Rewarded && S().videoEnded;
}

float IronSource::CurrentVideoSeconds()
{
    return S().showing == Showing::Rewarded ? S().videoSeconds : 0.0f;
}

// Returns to the state before Init, keeping only the options override, so Init has to be called
// again.
void IronSource::Reset()
{
    State& s = S();
    // Must come before the assignment below, which drops the reference to the stage.
    if (s.stage)
        Object::Destroy(s.stage->gameObject());
    std::optional<AdNetworkOptions> keep = s.override;
    s = State{};
    s.override = keep;
    // The events are not part of State, so their listeners are removed one by one and must
    // subscribe again. The lists are split because the events differ in argument type.
    for (Event<>* e : {&onRewardedVideoAdOpenedEvent, &onRewardedVideoAdClosedEvent, &onRewardedVideoAdStartedEvent,
             &onRewardedVideoAdEndedEvent, &onInterstitialAdReadyEvent, &onInterstitialAdShowSucceededEvent,
             &onInterstitialAdClickedEvent, &onInterstitialAdOpenedEvent, &onInterstitialAdClosedEvent,
             &onBannerAdLoadedEvent, &onBannerAdClickedEvent, &onBannerAdScreenPresentedEvent,
             &onBannerAdScreenDismissedEvent, &onBannerAdLeftApplicationEvent})
        e->RemoveAllListeners();
    for (Event<const std::string&>* e : {&onRewardedVideoAdRewardedEvent, &onRewardedVideoAdShowFailedEvent,
             &onInterstitialAdLoadFailedEvent, &onInterstitialAdShowFailedEvent, &onBannerAdLoadFailedEvent})
        e->RemoveAllListeners();
    onRewardedVideoAvailabilityChangedEvent.RemoveAllListeners();
}

} // namespace Sdk
