/*
 * Assembles the completed screen in code and wires its parts into the PanelCompleted component.
 * The root fills the parent and holds the shade, title, card, double button and sounds; the ring,
 * stars, messages and continue button are children of the card and so follow its pop-in scale.
 * Positions are offsets from the direct parent's centre, so moving the card or a group moves what
 * lies in it. The finished tree is switched off at the end and waits for PanelCompleted::Show,
 * which also sets which parts are visible.
 */
#include "progress/PanelCompletedBuilder.h"

#include <array>
#include <string>
#include <string_view>

#include "menus/ButtonSound.h"
#include "menus/GameSounds.h"
#include "menus/internal/MenuPieces.h"
#include "progress/internal/ScreenPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace
{
using ScreenPieces::BuildSounds;
using ScreenPieces::Centred;
using ScreenPieces::LoadSprite;

/// Names the screen in warnings about missing pictures.
constexpr std::string_view kScreen = "Completed screen";

// Reference-canvas units (1536 × 2048, y up); positions are from the parent's centre.
constexpr Vector2 kCardSize{1100.0f, 1440.0f};
// With a height of 1440 the card spans -760 to 680 on the root, which leaves room for the title
// above and the double button below.
constexpr float kCardY = -40.0f;
constexpr float kTitleY = 860.0f;
constexpr float kTitleSize = 130.0f;
constexpr float kRingSide = 560.0f;
// Measured on the card. The ring covers -200 to 360 there, and the stars group uses the same value
// so that its centre is the ring's centre.
constexpr float kRingY = 80.0f;
constexpr float kAmountSize = 150.0f;
constexpr float kCaptionSize = 76.0f;
constexpr float kStarSide = 240.0f;
/// Where the stars land, from the ring's centre: an arc over the ring, the middle one higher
/// and larger.
constexpr std::array<Vector2, 3> kStarTargets = {{{-340.0f, 390.0f}, {0.0f, 460.0f}, {340.0f, 390.0f}}};
// Indexed together with kStarTargets, so a further star needs an entry in both. The middle star
// measures 240 * 1.15 = 276 units and the outer ones 216.
constexpr std::array<float, 3> kStarScales = {0.9f, 1.15f, 0.9f};
constexpr float kGoalTextY = -330.0f;
/// Message boxes (video problems, stars doubled) just under the ring.
constexpr float kMessageY = -230.0f;
constexpr float kGoalTextSize = 80.0f;
constexpr Vector2 kButtonSize{620.0f, 210.0f};
// Measured on the card, whose lower edge is at -720: the button spans -705 to -495 and stays
// inside.
constexpr float kContinueY = -600.0f;
// Measured on the root, not the card: the button spans -1005 to -795, below the card's edge at
// -760 and above the canvas edge at -1024.
constexpr float kDoubleY = -900.0f;
constexpr float kIconSide = 120.0f;
constexpr float kButtonTextSize = 84.0f;
/// The circle's pulse when it turns into the daily goal circle (seconds).
constexpr float kCircleAnimationSeconds = 0.5f;

constexpr Color kSea = Color::FromBytes(11, 57, 84);
// Equal to kSea, but used for text and numbers while kSea tints the backdrop; changing one leaves
// the other as it is.
constexpr Color kInk = Color::FromBytes(11, 57, 84);
constexpr Color kTeal = Color::FromBytes(27, 138, 143);


// The object needs its final size before this call, because the sprite is loaded for the current
// sizeDelta. Touches are off unless asked for, so decoration does not catch them; BuildButton
// turns them on for the face.
Image* AddPicture(GameObject* object, std::string_view picture, bool raycast = false)
{
    auto* image = object->AddComponent<Image>();
    image->sprite = LoadSprite(kScreen, picture, object->transform().sizeDelta);
    image->preserveAspect = true;
    image->raycastTarget = raycast;
    return image;
}

Text* AddLabel(GameObject* object, std::string text, float size, Color color)
{
    auto* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = static_cast<int>(size);
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    // Labels lie over buttons and pictures and must not take the touch meant for what is beneath
    // them.
    label->raycastTarget = false;
    return label;
}

/// A pill button with an icon on the left and a word beside it.
Button* BuildButton(GameObject* parent, std::string name, Vector2 position, std::string_view background,
    std::string_view icon, std::string word, Color wordColor, SoundContaner* tapSound)
{
    GameObject* object = Centred(parent, std::move(name), position, kButtonSize);
    Image* face = AddPicture(object, background, true);
    // The face stretches to the full button size instead of keeping the picture's proportions.
    face->preserveAspect = false;
    auto* button = MenuPieces::AddButton(object, face, tapSound);
    // The icon's centre is at -310 + 110 = -200, so it spans -260 to -140, 50 units in from the
    // left edge.
    AddPicture(Centred(object, "Icon", {-kButtonSize.x * 0.5f + 110.0f, 6.0f}, {kIconSide, kIconSide}), icon);
    // The label is 620 - 240 = 380 wide around x = 60, from -130 to 250. It starts 10 units right
    // of the icon, and a longer word has to fit this width.
    AddLabel(Centred(object, "Label", {60.0f, 6.0f}, {kButtonSize.x - 240.0f, kButtonSize.y}), std::move(word),
        kButtonTextSize, wordColor);
    return button;
}


/// A burst of sparkles where a star lands.
PlayParticle* BuildStarBurst(GameObject* parent, std::string name, Vector2 position)
{
    GameObject* object = Centred(parent, std::move(name), position, {10.0f, 10.0f});
    auto* sparkles = object->AddComponent<ParticleSystem>();
    sparkles->raycastTarget = false;
    // The burst waits for StarsAnimation, which calls Play on the returned component as the star
    // lands.
    sparkles->playOnAwake = false;
    sparkles->looping = false;
    sparkles->duration = 0.5f;
    // No steady emission: the 28 particles of the single burst at time zero are all that appear.
    sparkles->emissionRate = 0.0f;
    sparkles->bursts = {{0.0f, 28}};
    sparkles->startLifetime = {0.45f, 0.8f};
    sparkles->startSpeed = {350.0f, 750.0f};
    sparkles->startSize = {18.0f, 34.0f};
    sparkles->startColor = Color::FromBytes(255, 224, 102);
    sparkles->startColorMax = Color::FromBytes(255, 182, 39);
    sparkles->gravity = {0.0f, -600.0f};
    sparkles->shapeRadius = 60.0f;
    // The alpha runs from 1 to 0, so sparkles fade out instead of vanishing abruptly.
    sparkles->colorOverLifetime = ParticleGradient::FromTo(Color::white(), Color{1.0f, 1.0f, 1.0f, 0.0f});
    auto* play = object->AddComponent<PlayParticle>();
    play->particle = sparkles;
    play->disableTime = 0.6f;
    return play;
}

/// The ring's pulse as it becomes the daily goal circle: a squeeze, a swell and back.
std::shared_ptr<const AnimatorController> CircleController()
{
    // Each key is a time and a scale. The curve starts and ends at 1, so the ring is left at its
    // normal size after the pulse.
    const AnimationCurve pulse{{0.0f, 1.0f}, {0.15f, 0.88f}, {0.32f, 1.12f}, {kCircleAnimationSeconds, 1.0f}};
    // "Ring" is the name of the child below the object that carries the animator. Renaming that
    // child in BuildPanelCompleted without changing it here would leave the pulse without a
    // target.
    auto clip = AnimationClip::Builder(PanelCompleted::kCircleAnimationState, kCircleAnimationSeconds)
                    .Scale("Ring", pulse)
                    .Build();
    // StarsAnimation plays the pulse by name, so the state uses the same constant as that call.
    // The idle state has no clip and moves nothing.
    return AnimatorController::Builder()
        .State("Idle", nullptr)
        .State(PanelCompleted::kCircleAnimationState, clip)
        .Build();
}
} // namespace

PanelCompleted* BuildPanelCompleted(GameObject* parent, GameObject* hideOnComplete)
{
    GameObject* root = parent->CreateChild("PanelCompleted");
    RectTransform& rt = root->transform();
    // Anchors at opposite corners with a zero sizeDelta make the screen follow the parent's size,
    // whatever it is.
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.sizeDelta = {0.0f, 0.0f};
    // The dimmed sea takes every touch, so nothing of the exam below can be drawn on.
    auto* shade = root->AddComponent<Image>();
    shade->color = Color{kSea.r, kSea.g, kSea.b, 0.82f};
    auto* panel = root->AddComponent<PanelCompleted>();
    panel->hideOnComplete = hideOnComplete;

    // The tap sound lives beside the screen: the continue button closes the screen in the same
    // click, and a source on a closed screen cannot play.
    SoundContaner* tapSound = BuildSounds(parent, "PanelCompleted Tap Sound", {std::string(GameSounds::kButtonTap)});

    GameObject* title = Centred(root, "Title", {0.0f, kTitleY}, {1400.0f, 200.0f});
    AddLabel(title, "Lesson complete!", kTitleSize, Color::white());

    GameObject* card = Centred(root, "Card", {0.0f, kCardY}, kCardSize);
    panel->popInCard = card;
    AddPicture(card, "pictures/completed/card")->preserveAspect = false;

    // The ring (points, then the daily goal circle) with its number and caption.
    GameObject* ringGroup = Centred(card, "RingGroup", {0.0f, kRingY}, {kRingSide, kRingSide});
    // The animator sits on the group, one level above the ring, so that the clip can address the
    // ring as a child. The track, fill, number and caption lie under the ring and pulse with it.
    auto* animator = ringGroup->AddComponent<Animator>();
    animator->SetController(CircleController());
    panel->starsAnimator = animator;
    GameObject* ring = Centred(ringGroup, "Ring", {0.0f, 0.0f}, {kRingSide, kRingSide});
    AddPicture(Centred(ring, "Track", {0.0f, 0.0f}, {kRingSide, kRingSide}), "pictures/completed/ring-track");
    Image* fill = AddPicture(Centred(ring, "Fill", {0.0f, 0.0f}, {kRingSide, kRingSide}), "pictures/completed/ring");
    // Fills clockwise from the top, so an amount of 0.25 covers the quarter from twelve to three
    // o'clock.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = static_cast<int>(Image::Origin360::Top);
    fill->fillClockwise = true;
    fill->fillAmount = 0.0f;
    panel->progressBar = fill;
    panel->amountText = AddLabel(Centred(ring, "Amount", {0.0f, 40.0f}, {440.0f, 190.0f}), "0", kAmountSize, kInk);
    panel->dayText = AddLabel(Centred(ring, "Caption", {0.0f, -95.0f}, {440.0f, 100.0f}), PanelCompleted::kPointsCaption,
        kCaptionSize, kTeal);

    // The stars start at the ring's centre and fly out to their places over it.
    GameObject* starsGroup = Centred(card, "Stars", {0.0f, kRingY}, {10.0f, 10.0f});
    for (std::size_t i = 0; i < kStarTargets.size(); ++i)
    {
        const std::string index = std::to_string(i + 1);
        GameObject* star = Centred(starsGroup, "Star " + index, kStarTargets[i], {kStarSide, kStarSide});
        // Position and scale set here are the star's landing values: PanelCompleted reads them
        // from the transform and animates towards them.
        star->transform().localScale = Vector3(kStarScales[i], kStarScales[i], 1.0f);
        // Gives 14, 0 and -14 for the three stars, a tilt mirrored around the upright middle one.
        star->transform().localRotation = (static_cast<float>(i) - 1.0f) * -14.0f;
        AddPicture(star, "pictures/ui/star-full");
        panel->stars.emplace_back(star);
        // The burst is a sibling of the star, not a child, so it keeps its place and size while
        // the star is moved and scaled. It is added in the same pass, which keeps both lists in
        // the same order.
        panel->starsParticles.emplace_back(BuildStarBurst(starsGroup, "Sparkles " + index, kStarTargets[i]));
    }

    GameObject* goal = Centred(card, "DailyGoal", {0.0f, kGoalTextY}, {kCardSize.x - 140.0f, 200.0f});
    panel->dailyGoalText = AddLabel(goal, "", kGoalTextSize, kInk);
    // Built from the panel's own tag, so the text and the search for the tag cannot drift apart.
    // Three lessons left reads "Play 3 more lessons to reach today's goal!".
    panel->tasksLeftText = "Play " + panel->replaceTag + " more lessons to reach today's goal!";
    panel->oneLeftText = "Just one more lesson to reach today's goal!";
    // Must stay different from the two texts above: OnClosePressed recognises a reached goal by
    // comparing the shown message with this one.
    panel->goalCompletedText = "You reached today's goal!";

    Button* next = BuildButton(card, "Continue", {0.0f, kContinueY}, "pictures/ui/button-coral", "pictures/ui/icon-next", "Next",
        Color::white(), tapSound);
    // Both click handlers keep this Ref and test it, so a click after the panel is gone does
    // nothing.
    Ref<PanelCompleted> self(panel);
    next->onClick.AddListener([self] {
        if (self)
            self->OnClosePressed();
    });
    panel->continueButton = next->gameObject();

    // A child of the root, since it lies below the card; it therefore does not scale with the
    // card's pop-in.
    Button* twice = BuildButton(root, "DoubleStars", {0.0f, kDoubleY}, "pictures/ui/button-yellow", "pictures/ui/icon-video",
        "Stars x2", kInk, tapSound);
    twice->onClick.AddListener([self] {
        if (self)
            self->OnDoubleCoinsPressed();
    });
    panel->doubleCoinsButton = twice;

    GameObject* doubled = Centred(card, "StarsDoubled", {0.0f, kMessageY}, {760.0f, 150.0f});
    Image* doubledBack = AddPicture(doubled, "pictures/ui/button-yellow");
    doubledBack->preserveAspect = false;
    AddLabel(Centred(doubled, "Text", {0.0f, 4.0f}, {720.0f, 140.0f}), "Stars doubled!", 80.0f, kInk);
    panel->starsDoubledPanel = doubled;
    // Works out to (340, -200) on the card, beside the ring's lower right corner.
    GameObject* badge = Centred(card, "StarsX2", {kRingSide * 0.5f + 60.0f, kRingY - kRingSide * 0.5f}, {220.0f, 130.0f});
    AddLabel(badge, "x2", 110.0f, Color::FromBytes(242, 107, 58));
    panel->starsX2Text = badge;

    // Takes the same spot as the "Stars doubled!" box, in front of the goal text's upper edge;
    // Show hides both boxes on each opening.
    GameObject* message = Centred(card, "VideoResult", {0.0f, kMessageY}, {900.0f, 170.0f});
    auto* messageBack = message->AddComponent<Image>();
    messageBack->sprite = LoadSprite(kScreen, "pictures/ui/card", {900.0f, 170.0f});
    messageBack->color = Color::FromBytes(205, 232, 240);
    messageBack->raycastTarget = false;
    panel->videoPanelText = AddLabel(Centred(message, "Text", {0.0f, 0.0f}, {840.0f, 160.0f}), "", 72.0f, kInk);
    panel->videoResultPanel = message;

    const std::string star(GameSounds::kStar);
    panel->sound = BuildSounds(root, "Fanfare", {std::string(GameSounds::kFanfare)});
    // One entry per star, because StarsAnimation passes the star's index; the same clip is listed
    // three times.
    panel->starSound = BuildSounds(root, "StarSounds", {star, star, star});
    panel->starsVoice = BuildSounds(root, "StarsVoice", {std::string(GameSounds::kYouEarnedStars)});

    root->SetActive(false);
    return panel;
}
