/*
 * Assembles a card with a mascot, star slots and a dot row, then hands the parts that change to
 * two components on the screen object. PanelProgress receives the full-star objects and the
 * lessons root; LessonsPlayedRow receives the dot bar, its caption and the same root. Each time it
 * is enabled, LessonsPlayedRow counts the lessons under that root again and passes the result to
 * the bar and the caption, so no count is kept between visits.
 */
#include "progress/ProgressScreen.h"

#include <algorithm>
#include <array>
#include <string>

#include "exams/internal/ShapeTextures.h"
#include "menus/TabPageCard.h"
#include "menus/internal/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "progress/LessonInfo.h"
#include "progress/MultiObjectProgressBar.h"
#include "progress/PanelProgress.h"

namespace
{
using MenuPieces::AddLabel;
using MenuPieces::AddPicture;
using MenuPieces::Placed;
using MenuPieces::Stretched;

constexpr std::string_view kScreen = "Progress screen";

// Reference-canvas units, positions from the card's centre (y up).
constexpr float kMascotY = 390.0f;
constexpr float kMascotSide = 400.0f;
constexpr float kStarsY = 20.0f;
constexpr float kStarSide = 300.0f;
// Measured from centre to centre: with stars 300 wide, 60 units stay free between neighbours.
constexpr float kStarGap = 360.0f;
/// The middle star stands a little higher, as on the completed screen.
constexpr float kMiddleLift = 50.0f;
constexpr float kCaptionY = -220.0f;
constexpr float kDotsCaptionY = -380.0f;
constexpr float kDotsY = -500.0f;
constexpr float kDotSide = 72.0f;
// A full row of 12 dots takes 12 * 72 + 11 * 22 = 1106 units and so fits the 1150 wide row; a
// larger dot, gap or kMaxLessonDots has to keep within that width.
constexpr float kDotGap = 22.0f;

constexpr Color kInk = TabPageCard::kInk;
constexpr Color kStarGold = Color::FromBytes(255, 196, 61);
constexpr Color kDotEmpty = Color::FromBytes(204, 226, 230);
constexpr Color kDotFull = Color::FromBytes(27, 138, 143);

/// Drives the dot row from the lessons each time the screen is shown: one dot per lesson,
/// filled for the lessons that have stars, and the caption with the same count.
class LessonsPlayedRow : public ComponentOf<LessonsPlayedRow>
{
public:
    // Build assigns these three after adding the component, and OnEnable checks each one, so a
    // missing part is skipped while the others still update.
    Ref<MultiObjectProgressBar> bar;
    Ref<GameObject> lessons;
    Ref<Text> caption;

protected:
    void OnEnable() override
    {
        // Stays empty when there is no lessons object; the totals are then 0 and the caption shows
        // the invitation to play.
        std::vector<LessonInfo*> all;
        if (const GameObject* content = lessons.get())
            all = content->GetComponentsInChildren<LessonInfo>(true);
        const int played = static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const LessonInfo* lesson) { return lesson->Stars() > 0; }));
        const int total = static_cast<int>(all.size());
        // With more lessons than dots, each dot stands for a share of them; any lesson with
        // stars fills at least one.
        const int dots = std::min(total, ProgressScreen::kMaxLessonDots);
        // Division rounded up. With 30 lessons and 12 dots, 1 played gives (12 + 29) / 30 = 1 dot
        // and 15 played give (180 + 29) / 30 = 6. Up to 12 lessons, dots equals total and the
        // result is exactly the played count. The test on total avoids dividing by zero.
        const int filled = total > 0 ? (played * dots + total - 1) / total : 0;
        if (MultiObjectProgressBar* row = bar.get())
        {
            row->SetMaxAmount(dots);
            row->SetProgress(filled);
        }
        if (Text* text = caption.get())
            text->text = played == 0 ? std::string("Play a lesson to earn your first stars!")
                                     : "Lessons with stars: " + std::to_string(played) + " of " + std::to_string(total);
    }
};
} // namespace

PanelProgress* ProgressScreen::Build(GameObject* parent, ShapeTextures& shapes, GameObject* lessons)
{
    GameObject* card = nullptr;
    // Sets card through its last argument; the pieces below are placed on the card, while the
    // components go on the returned screen object.
    GameObject* screen = TabPageCard::Build(parent, shapes, "Progress Screen", "My stars", card);
    Image* mascot = AddPicture(Placed(card, "Mascot", {0.5f, 0.5f}, {0.0f, kMascotY}, {kMascotSide, kMascotSide}),
        "pictures/mascot/octopus-cheering", kScreen, Color::white().WithAlpha(0.0f));
    mascot->preserveAspect = true;

    auto* panel = screen->AddComponent<PanelProgress>();
    panel->mainContent = lessons;
    for (int i = 0; i < LessonInfo::kMaxStars; ++i)
    {
        // Slots lie around the middle one: i = 0, 1, 2 gives x = -360, 0, 360, and only i = 1 is
        // raised, to y = 70. The offsets assume three stars.
        const float x = static_cast<float>(i - 1) * kStarGap;
        const float y = kStarsY + (i == 1 ? kMiddleLift : 0.0f);
        GameObject* slot = Placed(card, "Star Slot " + std::to_string(i + 1), {0.5f, 0.5f}, {x, y},
            {kStarSide, kStarSide});
        AddPicture(slot, "pictures/ui/star-empty", kScreen, kDotEmpty);
        // The full star covers the empty one in the same slot, so the empty picture shows wherever
        // the full star is hidden. Only the full stars go to the panel, in order from left to
        // right.
        GameObject* star = Stretched(slot, "Star");
        AddPicture(star, "pictures/ui/star-full", kScreen, kStarGold);
        panel->stars.emplace_back(star);
    }
    AddLabel(Placed(card, "Caption", {0.5f, 0.5f}, {0.0f, kCaptionY}, {1150.0f, 130.0f}), "Your stars in the lessons",
        72, TextAnchor::MiddleCenter, kInk, true);

    Text* dotsCaption = AddLabel(Placed(card, "Lessons Caption", {0.5f, 0.5f}, {0.0f, kDotsCaptionY}, {1150.0f, 110.0f}),
        "", 60, TextAnchor::MiddleCenter, kInk);
    GameObject* dots = Placed(card, "Lessons Row", {0.5f, 0.5f}, {0.0f, kDotsY}, {1150.0f, kDotSide});
    auto* row = dots->AddComponent<HorizontalLayoutGroup>();
    row->spacing = kDotGap;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Dots keep the size set on the template and stay together in the middle, rather than being
    // stretched over the row's width.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    GameObject* dotTemplate = dots->CreateChild("Dot");
    dotTemplate->transform().sizeDelta = Vector2{kDotSide, kDotSide};
    Image* empty = dotTemplate->AddComponent<Image>();
    empty->color = kDotEmpty;
    empty->raycastTarget = false;
    // A corner radius of half the side turns the square into a circle.
    shapes.RoundedRect(empty, kDotSide * 0.5f);
    Image* fill = Stretched(dotTemplate, "Fill")->AddComponent<Image>();
    fill->color = kDotFull;
    fill->raycastTarget = false;
    shapes.RoundedRect(fill, kDotSide * 0.5f);
    // The template is only a pattern for the bar, so it must not show up as a dot of its own.
    dotTemplate->SetActive(false);

    auto* bar = dots->AddComponent<MultiObjectProgressBar>();
    bar->elementTemplate = dotTemplate;
    // Sits on the screen object, so that showing the screen enables it and triggers the recount.
    auto* driver = screen->AddComponent<LessonsPlayedRow>();
    driver->bar = bar;
    driver->lessons = lessons;
    driver->caption = dotsCaption;
    return panel;
}
