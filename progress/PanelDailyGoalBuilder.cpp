/*
 * Lays out the daily goal page in code and hands its live parts to a PanelDailyGoal. One card
 * holds everything: positions are measured from the card's centre, the upper rows counted down
 * from its top edge and the buttons up from its bottom edge. The progress ring is three stacked
 * discs, of which the middle one is filled by angle. The component is added last and receives the
 * texts, the fill image, both buttons and the main screen.
 */
#include "progress/PanelDailyGoalBuilder.h"

#include "exams/Palette.h"
#include "exams/ScreenParts.h"
#include "exams/internal/ShapeTextures.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PanelDailyGoal.h"
#include "progress/WeekStrip.h"
#include "progress/internal/ScreenPieces.h"

namespace
{
using ScreenParts::AddLabel;

constexpr Color kCard = Palette::kPaper;
using Palette::kInk;
constexpr Color kRingTrack = Color::FromBytes(214, 232, 240);
constexpr Color kRingFill = Color::FromBytes(255, 186, 8);
using Palette::kCoral;
constexpr Color kTeal = Color::FromBytes(32, 160, 160);

constexpr Vector2 kCardSize{1360.0f, 1560.0f};
constexpr float kRing = 520.0f;          // the goal ring's diameter
constexpr float kRingThickness = 90.0f;  // its coloured band
constexpr Vector2 kButtonSize{760.0f, 220.0f};

using ScreenPieces::Centred;

// A circle is a rounded square whose corner radius is half its side. Raycasts are off, so the
// discs take no taps.
Image* Disc(GameObject* parent, ShapeTextures& shapes, std::string name, float diameter, Color color)
{
    Image* image = Centred(parent, std::move(name), {0.0f, 0.0f}, {diameter, diameter})->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    shapes.RoundedRect(image, diameter * 0.5f);
    return image;
}

/// A big pill button with a round icon (content picture `icon`) and a word.
Button* PillButton(GameObject* parent, ShapeTextures& shapes, std::string name, Vector2 position, Color color,
    const char* icon, std::string word)
{
    // The corner radius is half the height, 110 of 220, which turns the short ends into half
    // circles.
    GameObject* object = Centred(parent, std::move(name), position, kButtonSize);
    Image* face = object->AddComponent<Image>();
    face->color = color;
    shapes.RoundedRect(face, kButtonSize.y * 0.5f);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    constexpr float kIcon = 170.0f;
    Image* picture = Centred(object, "Icon", {-kButtonSize.x * 0.5f + 125.0f, 0.0f}, {kIcon, kIcon})->AddComponent<Image>();
    picture->raycastTarget = false;
    // A picture that cannot be set hides its icon object, so the button keeps only its word.
    if (!ScreenParts::SetPicture(picture, icon, {kIcon, kIcon}, "daily goal"))
        picture->gameObject()->SetActive(false);
    // Word and icon share the 760 wide face: the icon is centred at -380 + 125 = -255 and ends at
    // -170, while the word's 460 wide box centred at 70 starts at -160.
    AddLabel(Centred(object, "Word", {70.0f, 0.0f}, {kButtonSize.x - 300.0f, 160.0f}), std::move(word), 88,
        TextAnchor::MiddleCenter, Color::white());
    return button;
}
} // namespace

PanelDailyGoal* BuildPanelDailyGoal(GameObject* page, ShapeTextures& shapes, GameObject* mainScreen)
{
    GameObject* card = Centred(page, "Card", {0.0f, 0.0f}, kCardSize);
    Image* cardImage = card->AddComponent<Image>();
    cardImage->color = kCard;
    shapes.RoundedRect(cardImage, 90.0f);

    // The card's centre is the origin, so its top edge is at 1560 / 2 = 780 and its bottom edge at
    // -780.
    const float top = kCardSize.y * 0.5f;
    AddLabel(Centred(card, "Title", {0.0f, top - 140.0f}, {1200.0f, 150.0f}),
        "\xF0\x9F\x8E\xAF Today's goal", 104, TextAnchor::MiddleCenter, kInk); // 🎯

    GameObject* ring = Centred(card, "Ring", {0.0f, top - 250.0f - kRing * 0.5f}, {kRing, kRing});
    Disc(ring, shapes, "Track", kRing, kRingTrack);
    // The fill covers the whole track disc and is uncovered clockwise or not by its amount alone;
    // it starts at 0, an empty ring, until the panel changes circleProgress.
    Image* fill = Disc(ring, shapes, "Fill", kRing, kRingFill);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = static_cast<int>(Image::Origin360::Top);
    fill->fillAmount = 0.0f;
    // Painted in the card's colour over the two larger discs, so only a band of 90 units stays
    // visible: 520 - 2 * 90 = 340 across. It must come after them and keep the card's colour.
    Disc(ring, shapes, "Hole", kRing - 2.0f * kRingThickness, kCard);
    Text* tasks = AddLabel(Centred(ring, "Count", {0.0f, 0.0f}, {kRing, 200.0f}), "0/4", 150,
        TextAnchor::MiddleCenter, kInk);

    // 780 - 250 - 520 - 130 = -120: the message is centred 130 units below the ring's lower edge,
    // and the week strip follows another 250 down.
    const float messageY = top - 250.0f - kRing - 130.0f;
    Text* message = AddLabel(Centred(card, "Message", {0.0f, messageY}, {1240.0f, 200.0f}), "", 72,
        TextAnchor::MiddleCenter, kInk);

    BuildWeekStrip(card, {0.0f, messageY - 250.0f}, {1120.0f, 180.0f});

    // -780 + 60 + 110 = -610, which leaves 60 units between the buttons and the card's bottom
    // edge. Both buttons get this same place.
    const float buttonY = -top + 60.0f + kButtonSize.y * 0.5f;
    Button* start = PillButton(card, shapes, "Start Button", {0.0f, buttonY}, kCoral, "pictures/ui/icon-play", "Play");
    Button* close = PillButton(card, shapes, "Close Button", {0.0f, buttonY}, kTeal, "pictures/ui/icon-home", "Lessons");

    auto* panel = page->AddComponent<PanelDailyGoal>();
    panel->dailyGoalText = message;
    panel->circleProgress = fill;
    panel->tasksText = tasks;
    panel->startExamButton = start;
    panel->closeButton = close;
    panel->mainScreen = mainScreen;
    return panel;
}
