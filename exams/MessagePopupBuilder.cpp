/*
 * Assembles a complete feedback popup in code and hands it over ready to be shown. The kind picks
 * the texts, banner, faces and effect sound; the pieces go under one root object and into the
 * public lists of the popup component, which later does the showing and fading. Children are made
 * from back to front: confetti for praise, then one picture with caption per message, then two
 * faces. Pictures, captions and faces start transparent, so nothing shows before the first fade.
 */
#include "exams/MessagePopupBuilder.h"

#include <array>
#include <string>
#include <string_view>

#include "menus/GameSounds.h"
#include "progress/internal/ScreenPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Text.h"

namespace
{
using ScreenPieces::BuildSounds;
using ScreenPieces::Centred;
using ScreenPieces::LoadSprite;

/// Names the screen in warnings about missing pictures.
constexpr std::string_view kScreen = "Feedback popup";

// Reference-canvas units (1536 × 2048).
constexpr float kBannerWidth = 1100.0f;
constexpr float kBannerHeight = 320.0f;
constexpr float kCaptionSize = 140.0f;
constexpr float kFaceSide = 250.0f;
/// Faces overlap the banner's rounded ends a little, lifted above its middle.
constexpr float kFaceOffsetX = 600.0f;
constexpr float kFaceOffsetY = 90.0f;

// A caption and its voice line sit in one entry, so the picture list and the voice list built from
// it share their indices.
struct Message
{
    const char* caption;
    const char* voice; // content/voice/<name>.ogg
};

constexpr std::array<Message, 5> kPraise = {{{"Great job!", "great-job"}, {"Well done!", "well-done"},
    {"Super!", "super"}, {"You got it!", "you-got-it"}, {"Amazing!", "amazing"}}};
// "Let's try once more!" is the one caption in both tables that begins with L, which the size
// choice in `BuildMessagePopup` relies on.
constexpr std::array<Message, 3> kEncouragement = {
    {{"Try again!", "try-again"}, {"Almost!", "almost"}, {"Let's try once more!", "try-once-more"}}};

constexpr std::array<const char*, 6> kHappyFaces = {"pictures/emoji/very-happy", "pictures/emoji/star-eyes", "pictures/emoji/party",
    "pictures/emoji/love", "pictures/emoji/clapping", "pictures/emoji/happy"};
constexpr std::array<const char*, 3> kEncouragingFaces = {"pictures/emoji/thinking", "pictures/emoji/smile", "pictures/emoji/thumbs-up"};

/// Deep sea blue: the caption on the light banners (contrast above 8:1).
constexpr Color kCaptionColor = Color::FromBytes(11, 57, 84);



ParticleSystem* BuildConfetti(GameObject* parent, std::string name, Vector2 position, float direction)
{
    GameObject* holder = Centred(parent, std::move(name), position, {10.0f, 10.0f});
    auto* confetti = holder->AddComponent<ParticleSystem>();
    confetti->raycastTarget = false;
    // The popup's `SetParticlesShown` activates the object and calls `Play` itself, so activation
    // alone must not start the effect.
    confetti->playOnAwake = false;
    confetti->looping = false;
    confetti->duration = 1.0f;
    confetti->emissionRate = 0.0f;
    // With an emission rate of zero the bursts are the sole source of particles: 60 at the start
    // and 30 more after 0.35 s, 90 per play.
    confetti->bursts = {{0.0f, 60}, {0.35f, 30}};
    confetti->startLifetime = {1.0f, 1.6f};
    confetti->startSpeed = {700.0f, 1300.0f};
    confetti->startSize = {22.0f, 38.0f};
    confetti->startColor = Color::FromBytes(255, 182, 39);   // sunny yellow
    confetti->startColorMax = Color::FromBytes(242, 107, 58); // coral
    confetti->gravity = {0.0f, -1400.0f};
    confetti->emitDirection = direction;
    confetti->spreadAngle = 70.0f;
    // Opaque for the first 70 % of a particle's life, then fading to nothing, so the pieces don't
    // vanish abruptly.
    confetti->colorOverLifetime = ParticleGradient{{{0.0f, Color::white()}, {0.7f, Color::white()},
        {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}}};
    return confetti;
}
} // namespace

MessagePopupWithEmojis* BuildMessagePopup(GameObject* parent, FeedbackKind kind, float bannerHeightShare)
{
    const bool praise = kind == FeedbackKind::Correct;
    GameObject* root = parent->CreateChild(praise ? "PanelCorrect" : "PanelWrong");
    RectTransform& rt = root->transform();
    // Equal lower and upper anchors leave the height to `sizeDelta`, while the x anchors 0 and 1
    // stretch the strip to the parent's width. On a canvas 2048 high, a share of 0.66 puts its
    // centre about 1352 units above the bottom.
    rt.anchorMin = {0.0f, bannerHeightShare};
    rt.anchorMax = {1.0f, bannerHeightShare};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0.0f, 0.0f};
    rt.sizeDelta = {0.0f, kBannerHeight};
    auto* popup = root->AddComponent<MessagePopupWithEmojis>();

    // Confetti behind the banner, thrown up and out from both ends.
    if (praise)
    {
        // The sources sit 385 units (0.35 × 1100) from the middle, and the directions 110 and 70
        // mirror each other about 90.
        popup->particles.emplace_back(BuildConfetti(root, "ConfettiLeft", {-kBannerWidth * 0.35f, 0.0f}, 110.0f));
        popup->particles.emplace_back(BuildConfetti(root, "ConfettiRight", {kBannerWidth * 0.35f, 0.0f}, 70.0f));
    }

    const Vector2 bannerSize{kBannerWidth, kBannerHeight};
    const Sprite banner = LoadSprite(kScreen, praise ? "pictures/feedback/banner-correct" : "pictures/feedback/banner-wrong", bannerSize);
    std::vector<std::string> voices;
    // Generic because the two tables are arrays of different length and so of different types.
    // Each pass adds one picture and one voice name, which keeps entry k of both lists on the same
    // message.
    const auto addMessages = [&](const auto& messages) {
        for (const Message& message : messages)
        {
            GameObject* picture = Centred(root, std::string("Message ") + message.caption, {0.0f, 0.0f}, bannerSize);
            auto* image = picture->AddComponent<Image>();
            image->sprite = banner;
            image->raycastTarget = false;
            image->color = Color::clear();
            GameObject* captionObject = Centred(picture, "Caption", {0.0f, 6.0f}, {kBannerWidth - 120.0f, kBannerHeight});
            auto* caption = captionObject->AddComponent<Text>();
            caption->text = message.caption;
            // Only the first letter is tested: a caption with L gets 140 × 0.72 = 100.8, cut to
            // 100, and the others keep 140. A new caption starting with L would shrink as well.
            caption->fontSize = static_cast<int>(message.caption[0] == 'L' ? kCaptionSize * 0.72f : kCaptionSize);
            caption->alignment = TextAnchor::MiddleCenter;
            caption->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
            caption->color = Color{kCaptionColor.r, kCaptionColor.g, kCaptionColor.b, 0.0f};
            caption->raycastTarget = false;
            popup->textsImages.emplace_back(image);
            voices.push_back(std::string("voice/") + message.voice);
        }
    };
    if (praise)
        addMessages(kPraise);
    else
        addMessages(kEncouragement);

    for (int side = -1; side <= 1; side += 2)
    {
        // A face centred at 600 and 250 wide begins at 475, so it covers the last 75 units of the
        // banner, whose half width is 550.
        GameObject* faceObject = Centred(root, side < 0 ? "FaceLeft" : "FaceRight",
            {static_cast<float>(side) * kFaceOffsetX, kFaceOffsetY}, {kFaceSide, kFaceSide});
        faceObject->transform().localRotation = static_cast<float>(-side) * 12.0f;
        auto* face = faceObject->AddComponent<Image>();
        face->raycastTarget = false;
        face->preserveAspect = true;
        face->color = Color::clear();
        popup->smileyImages.emplace_back(face);
    }
    const Vector2 faceSize{kFaceSide, kFaceSide};
    if (praise)
        for (const char* name : kHappyFaces)
            popup->smileySprites.push_back(LoadSprite(kScreen, name, faceSize));
    else
        for (const char* name : kEncouragingFaces)
            popup->smileySprites.push_back(LoadSprite(kScreen, name, faceSize));

    popup->voiceSounds = BuildSounds(root, "Voice", voices);
    // A list of one name, so the random pick in `Show` has a single effect to choose from.
    popup->fxSounds = BuildSounds(root, "Effects", {std::string(praise ? GameSounds::kDing : GameSounds::kWrong)});
    return popup;
}
