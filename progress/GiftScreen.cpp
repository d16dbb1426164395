/*
 * Builds the gift popup, its message box and the gift button in code, and hands the parts to a
 * PanelGift that works with them afterwards. Popup, message box and sounds hang under one holder,
 * while the button goes to the parent the caller names. Within the popup the pieces are added from
 * back to front: shade, rays, headline, stage, emojis, collect button. The only click handler
 * added here is the one that closes the message box.
 */
#include "progress/GiftScreen.h"

#include <array>
#include <cmath>
#include <string>

#include "exams/Palette.h"
#include "exams/internal/ShapeTextures.h"
#include "menus/ButtonSound.h"
#include "menus/FitInside.h"
#include "menus/FooterMenu.h"
#include "menus/GameSounds.h"
#include "menus/SoundContaner.h"
#include "menus/internal/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PanelGift.h"
#include "progress/internal/ScreenPieces.h"

using MenuPieces::AddButton;
using MenuPieces::AddLabel;
using MenuPieces::AddPicture;
using MenuPieces::Placed;
using MenuPieces::Stretched;

namespace
{
constexpr std::string_view kScreen = "gift popup";
constexpr Vector2 kDesign{1536.0f, 2048.0f};
constexpr float kBoxSide = 560.0f;
constexpr float kButtonSide = 170.0f;
constexpr float kOpenSeconds = 0.6f;
constexpr float kEmojiSide = 180.0f;
/// Emojis appear on a ring round the gift, one point after the other.
constexpr int kSpawnPoints = 8;
// With half an emoji added the ring reaches 560 + 90 = 650 units from its centre, inside the 768
// of half the design width.
constexpr float kSpawnRadius = 560.0f;

constexpr Color kShade = Color{0.02f, 0.16f, 0.3f, 0.86f};
using Palette::kCoral;
using Palette::kSun;
using Palette::kInk;
constexpr Color kCard = Palette::kPaper;

constexpr std::array<std::string_view, 6> kEmojiPictures = {"pictures/shop/party-popper", "pictures/shop/sparkles",
    "pictures/shop/balloon", "pictures/shop/red-heart", "pictures/shop/glowing-star", "pictures/shop/rainbow"};

/// Closed box at the start; played, the box jumps and vanishes and the gift grows out of it.
std::shared_ptr<const AnimatorController> OpenGiftController()
{
    // The box and the gift overlap in time: the box shrinks away between 0.3 s and 0.45 s while
    // the gift already grows from 0.3 s, overshoots to 1.1 at 0.5 s and settles at 1 as the clip
    // ends.
    const AnimationCurve boxScale{{0.0f, 1.0f}, {0.15f, 1.15f}, {0.3f, 0.9f}, {0.45f, 0.0f}};
    const AnimationCurve boxAlpha{{0.0f, 1.0f}, {0.3f, 1.0f}, {0.45f, 0.0f}};
    const AnimationCurve giftScale{{0.0f, 0.0f}, {0.3f, 0.0f}, {0.5f, 1.1f}, {kOpenSeconds, 1.0f}};
    // The curves find their targets by name below the animator's object, so Box and Gift must stay
    // the names of the stage's children in Build.
    auto clip = AnimationClip::Builder(PanelGift::kOpenGiftState, kOpenSeconds)
                    .Scale("Box", boxScale)
                    .Alpha("Box", boxAlpha)
                    .Scale("Gift", giftScale)
                    .Build();
    return AnimatorController::Builder().State(PanelGift::kOpenGiftState, clip).Build();
}

} // namespace

PanelGift* GiftScreen::Build(GameObject* canvas, ShapeTextures& shapes, GameObject* buttonParent, Vector2 anchor,
    Vector2 buttonPosition, FooterMenu* footer)
{
    // The component lives on an always-active holder, so the badge counts from the first frame.
    GameObject* holder = canvas->CreateChild("Gift");
    holder->transform().StretchToParent();
    auto* panel = holder->AddComponent<PanelGift>();
    panel->footerMenu = footer;
    // One tap sound serves all three buttons. It sits on the holder and not in the popup, so
    // hiding the popup does not switch it off.
    SoundContaner* tap = SoundContaner::AddTo(*holder->CreateChild("Tap Sound"),
        std::array<std::string_view, 1>{GameSounds::kButtonTap});
    panel->giftSound = SoundContaner::AddTo(*holder->CreateChild("Gift Sound"),
        std::array<std::string_view, 1>{GameSounds::kWhoosh});
    panel->gotGiftSound = SoundContaner::AddTo(*holder->CreateChild("Got Gift Sound"),
        std::array<std::string_view, 2>{GameSounds::kFanfare, GameSounds::kStar});

    GameObject* popup = Stretched(holder, "Gift Popup");
    popup->AddComponent<Image>()->color = kShade; // takes every touch
    panel->content = popup;
    GameObject* body = Placed(popup, "Content", {0.5f, 0.5f}, {0.0f, 0.0f}, kDesign);
    // The body is laid out at a fixed 1536 x 2048 and fitted as a whole, while the shade behind it
    // stretches over the full parent.
    body->AddComponent<FitInside>()->designSize = kDesign;

    GameObject* ray = Placed(body, "Ray", {0.5f, 0.5f}, {0.0f, 120.0f}, {1300.0f, 1300.0f});
    // Alpha 0 keeps the rays unseen until something raises it.
    AddPicture(ray, "pictures/shop/rays", kScreen, Color::white().WithAlpha(0.0f));
    panel->ray = ray;

    panel->youGotGiftText = AddLabel(Placed(body, "Headline", {0.5f, 0.5f}, {0.0f, 760.0f}, {1400.0f, 220.0f}),
        "You got a Gift!", 130, TextAnchor::MiddleCenter, Color::white(), true);

    GameObject* stage = Placed(body, "Stage", {0.5f, 0.5f}, {0.0f, 120.0f}, {kBoxSide, kBoxSide});
    auto* animator = stage->AddComponent<Animator>();
    animator->SetController(OpenGiftController());
    panel->giftAnimator = animator;
    AddPicture(Placed(stage, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {kBoxSide, kBoxSide}), "pictures/shop/wrapped-gift", kScreen, kCoral)->preserveAspect = true;
    GameObject* gift = Placed(stage, "Gift", {0.5f, 0.5f}, {0.0f, 0.0f}, {kBoxSide, kBoxSide});
    // Matches the first key of the gift's scale curve. At full size the gift would cover the box,
    // which has the same side, before the animation has played.
    gift->transform().localScale = {0.0f, 0.0f};
    Image* icon = gift->AddComponent<Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    panel->giftIcon = icon;
    // The star picture is kept on the panel and is also the icon's first content, so the icon has
    // a sprite before a gift is chosen.
    panel->starsSprite = ScreenPieces::LoadSprite(kScreen, "pictures/shop/star", {kBoxSide, kBoxSide});
    icon->sprite = panel->starsSprite;

    // The emoji rain: an inactive template copied under the body, at points round the gift.
    GameObject* emoji = Placed(body, "Emoji", {0.5f, 0.5f}, {0.0f, 0.0f}, {kEmojiSide, kEmojiSide});
    Image* emojiImage = emoji->AddComponent<Image>();
    emojiImage->raycastTarget = false;
    emojiImage->preserveAspect = true;
    auto* fx = emoji->AddComponent<GiftEmojiFX>();
    fx->image = emojiImage;
    for (std::string_view name : kEmojiPictures)
        fx->emojis.push_back(ScreenPieces::LoadSprite(kScreen, name, {kEmojiSide, kEmojiSide}));
    for (int i = 0; i < kSpawnPoints; ++i)
    {
        // Every third point of the ring, so consecutive emojis land far apart.
        const float angle = static_cast<float>(i * 3 % kSpawnPoints) * 6.2832f / kSpawnPoints;
        // The order round the ring is 0, 3, 6, 1, 4, 7, 2, 5. As 3 and 8 share no factor, each
        // point comes up once, with 135 degrees between one and the next. The ring is centred on
        // the stage at y 120, so the second point lies at about (-396, 516).
        GameObject* point = Placed(body, "Emoji Point " + std::to_string(i), {0.5f, 0.5f},
            {kSpawnRadius * std::cos(angle), 120.0f + kSpawnRadius * std::sin(angle)}, {10.0f, 10.0f});
        fx->spawnPoints.emplace_back(point);
    }
    emoji->SetActive(false);
    panel->emojiTemplate = emoji;

    GameObject* collect = Placed(body, "Gift Collect", {0.5f, 0.5f}, {0.0f, -560.0f}, {620.0f, 220.0f});
    auto* face = collect->AddComponent<Image>();
    face->color = kCoral;
    // A radius of half the height, 110 of 220, turns the rectangle into a pill. The OK button, the
    // gift button and the badge follow the same rule, so their radius has to change with their
    // size.
    shapes.RoundedRect(face, 110.0f);
    panel->collectLabel =
        AddLabel(Stretched(collect, "Label"), "Open", 100, TextAnchor::MiddleCenter, Color::white(), true);
    panel->collectButton = AddButton(collect, face, tap);

    // The message box for a missing or skipped video.
    GameObject* message = Stretched(holder, "Gift Video Message");
    // The message box is a sibling of the popup, not its child: it can show while the popup is
    // off, and being added later it lies above it.
    message->AddComponent<Image>()->color = kShade;
    GameObject* card = Placed(message, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 640.0f});
    auto* cardFace = card->AddComponent<Image>();
    cardFace->color = kCard;
    shapes.RoundedRect(cardFace, 80.0f);
    // The fit counts the card as 1200 x 700 although it is 1100 x 640, which leaves a margin of 50
    // units left and right and 30 above and below.
    card->AddComponent<FitInside>()->designSize = {1200.0f, 700.0f};
    panel->videoPanelText = AddLabel(Placed(card, "Text", {0.5f, 0.5f}, {0.0f, 130.0f}, {1000.0f, 200.0f}),
        "No video available", 90, TextAnchor::MiddleCenter, kInk, true);
    GameObject* ok = Placed(card, "Gift Video OK", {0.5f, 0.5f}, {0.0f, -150.0f}, {420.0f, 190.0f});
    auto* okFace = ok->AddComponent<Image>();
    okFace->color = kCoral;
    shapes.RoundedRect(okFace, 95.0f);
    AddLabel(Stretched(ok, "Label"), "OK", 96, TextAnchor::MiddleCenter, Color::white(), true);
    // OK only hides the box, so the same object serves the next message with a new text in
    // videoPanelText.
    AddButton(ok, okFace, tap)->onClick.AddListener([message] { message->SetActive(false); });
    message->SetActive(false);
    panel->videoResultPanel = message;

    // The gift button: the box, a badge with the count, or a video icon while none waits.
    GameObject* button = Placed(buttonParent, "Gift Button", anchor, buttonPosition, {kButtonSide, kButtonSide});
    auto* disc = button->AddComponent<Image>();
    disc->color = kSun;
    shapes.RoundedRect(disc, kButtonSide * 0.5f);
    AddPicture(Placed(button, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f}), "pictures/shop/wrapped-gift",
        kScreen, kCoral);
    panel->giftButton = AddButton(button, disc, tap);
    GameObject* pin = Placed(button, "Badge", {1.0f, 1.0f}, {-10.0f, -10.0f}, {80.0f, 80.0f});
    auto* pinFace = pin->AddComponent<Image>();
    pinFace->color = kCoral;
    // The badge takes no touches itself, so a tap where it overlaps the button still reaches the
    // button.
    pinFace->raycastTarget = false;
    shapes.RoundedRect(pinFace, 40.0f);
    panel->giftCount = AddLabel(Stretched(pin, "Count"), "0", 56, TextAnchor::MiddleCenter, Color::white(), true);
    panel->newGiftPin = pin;
    GameObject* video = Placed(button, "Video", {1.0f, 0.0f}, {-12.0f, 12.0f}, {76.0f, 76.0f});
    panel->giftImages.emplace_back(AddPicture(video, "pictures/ui/icon-video", kScreen, kInk));
    return panel;
}
