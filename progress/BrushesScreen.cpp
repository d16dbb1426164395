/*
 * Builds the object tree of the brushes tab in code: a gradient background, a header with the star
 * balance, and a two-column grid of brush cards. Build creates the PanelBrush and loads its
 * materials first, then calls BuildCard once per brush. Each card appends one check mark and one
 * lock to the panel, so an index means the same brush in the materials and in both lists. A press
 * runs from the card's button to PanelBrush::OnBrushPressed with that card's material.
 */
#include "progress/BrushesScreen.h"

#include <cmath>
#include <memory>
#include <string>

#include "exams/Palette.h"
#include "exams/internal/ShapeTextures.h"
#include "menus/ButtonSound.h"
#include "menus/FitInside.h"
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
#include "progress/PanelBrush.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/StrokeGraphic.h"

using MenuPieces::AddButton;
using MenuPieces::AddLabel;
using MenuPieces::AddPicture;
using MenuPieces::Placed;
using MenuPieces::Stretched;
using Scrivio::InkMatch::RepeatStrokeGraphic;
using Scrivio::InkMatch::Stroke;
using Scrivio::InkMatch::StrokeArray;
using Scrivio::InkMatch::Vec2;

namespace
{
constexpr std::string_view kScreen = "brushes screen";

// Reference units (y up), from the content's centre.
constexpr Vector2 kDesign{1536.0f, 2048.0f};
constexpr float kHeaderY = 860.0f;
constexpr Vector2 kCardSize{680.0f, 300.0f};
// Columns stand at -360 and 360. With cards 680 wide, this leaves a gap of 40 between them and
// puts the outer edges at 700, inside the design's half width of 768.
constexpr float kColumnX = 360.0f;
constexpr float kFirstRowY = 560.0f;
// Distance between row centres: cards 300 high leave a gap of 30. Five rows, ten cards, fit the
// design: the fifth row's centre is 560 - 4 * 330 = -760 and its lower edge -910, while a sixth
// would reach -1240, past the edge at -1024.
constexpr float kRowStep = 330.0f;
constexpr int kColumns = 2;
/// Ribbon width of the sample stroke as a share of its box's diagonal.
constexpr float kSampleWidth = 0.09f;
/// Seconds of the shake of the star counter when the balance is too small.
constexpr float kShakeSeconds = 0.5f;

constexpr Color kSeaTop = Color::FromBytes(46, 196, 198);
constexpr Color kSeaBottom = Color::FromBytes(11, 61, 107);
constexpr Color kCard = Palette::kPaper;
using Palette::kInk;
using Palette::kSun;
constexpr Color kBadge = Color::FromBytes(16, 92, 140);

/// A wave across the swatch, in the stroke frame ([-0.5, 0.5] fills the box).
std::shared_ptr<const StrokeArray> SampleStroke()
{
    constexpr int kPoints = 40;
    std::vector<Vec2> points;
    for (int i = 0; i < kPoints; ++i)
    {
        // Dividing by kPoints - 1 makes t reach exactly 1 at the last point, so the wave spans x
        // from -0.44 to 0.44 over one full sine period. The margins leave room for the ribbon's
        // thickness: in the 500 by 160 sample box the diagonal is about 525 and the ribbon about
        // 47 wide, so the crest reaches roughly 42 + 24 = 66 of the 80 units above the centre.
        const float t = static_cast<float>(i) / static_cast<float>(kPoints - 1);
        points.emplace_back(-0.44f + 0.88f * t, 0.26f * std::sin(t * 6.2832f));
    }
    auto strokes = std::make_shared<StrokeArray>();
    strokes->push_back(std::make_shared<Stroke>(std::move(points)));
    return strokes;
}

std::shared_ptr<const AnimatorController> ShakeController()
{
    // The swing goes 30 units left, 30 right, then fades out. Both curves start and end at 0, so
    // the pill finishes where it began.
    const AnimationCurve x{{0.0f, 0.0f}, {0.08f, -30.0f}, {0.18f, 30.0f}, {0.28f, -24.0f}, {0.38f, 16.0f},
        {kShakeSeconds, 0.0f}};
    const AnimationCurve y{{0.0f, 0.0f}, {kShakeSeconds, 0.0f}};
    // "Stars" must match the name of the child that Build creates under the animated group;
    // renaming one without the other leaves the clip without its target.
    auto clip = AnimationClip::Builder(PanelBrush::kShakeState, kShakeSeconds).AnchoredPosition("Stars", x, y).Build();
    return AnimatorController::Builder().State("Idle", nullptr).State(PanelBrush::kShakeState, clip).Build();
}

/// One brush card: the sample, the title, the lock badge and the check mark.
void BuildCard(PanelBrush& panel, ShapeTextures& shapes, GameObject* content, const BrushInfo& info,
    const Material& material, int index, SoundContaner* tap)
{
    // Cards fill the grid row by row, even indices on the left. Index 3 gives x = 360 and, with 3
    // / 2 = 1, y = 560 - 330 = 230.
    const float x = (index % kColumns == 0 ? -1.0f : 1.0f) * kColumnX;
    const float y = kFirstRowY - static_cast<float>(index / kColumns) * kRowStep;
    GameObject* card = Placed(content, "Brush " + info.name, {0.5f, 0.5f}, {x, y}, kCardSize);
    auto* face = card->AddComponent<Image>();
    face->color = kCard;
    shapes.RoundedRect(face, 60.0f);
    PanelBrush* target = &panel;
    // The listener keeps its own copy of the material, so it does not depend on the panel's vector
    // staying in place. The panel is held by plain pointer and must live as long as the cards; it
    // sits on the root object above them.
    AddButton(card, face, tap)->onClick.AddListener([target, material] { target->OnBrushPressed(material); });

    GameObject* sample = Placed(card, "Sample", {0.5f, 0.5f}, {-50.0f, 50.0f}, {500.0f, 160.0f});
    auto* ribbon = sample->AddComponent<RepeatStrokeGraphic>();
    ribbon->relativeWidth = kSampleWidth;
    // The sample covers much of the card; ignoring touches leaves them to the card's button.
    ribbon->raycastTarget = false;
    ribbon->material = material;
    ribbon->SetStrokes(SampleStroke());

    AddLabel(Placed(card, "Title", {0.0f, 0.0f}, {40.0f, 62.0f}, {380.0f, 90.0f}, {0.0f, 0.5f}), info.title, 72,
        TextAnchor::MiddleLeft, kInk, true);

    GameObject* check = Placed(card, "Check", {1.0f, 1.0f}, {-24.0f, -24.0f}, {110.0f, 110.0f}, {1.0f, 1.0f});
    AddPicture(check, "pictures/shop/check-mark-button", kScreen, kBadge);
    panel.checkMarks.emplace_back(check);

    GameObject* lock = Placed(card, "Lock", {1.0f, 0.0f}, {-24.0f, 24.0f}, {260.0f, 100.0f}, {1.0f, 0.0f});
    auto* pill = lock->AddComponent<Image>();
    pill->color = kBadge;
    pill->raycastTarget = false;
    shapes.RoundedRect(pill, 50.0f);
    AddPicture(Placed(lock, "Padlock", {0.0f, 0.5f}, {50.0f, 0.0f}, {76.0f, 76.0f}), "pictures/shop/locked", kScreen,
        kSun);
    AddLabel(Placed(lock, "Price", {0.0f, 0.5f}, {138.0f, 0.0f}, {80.0f, 90.0f}),
        std::to_string(PanelBrush::kBrushPrice), 64, TextAnchor::MiddleCenter, Color::white(), true);
    AddPicture(Placed(lock, "Star", {1.0f, 0.5f}, {-40.0f, 0.0f}, {60.0f, 60.0f}), "pictures/shop/star", kScreen, kSun);
    // Added for the first brush too, although its lock is hidden below: without it, each later
    // lock would sit one index too low.
    panel.lockedImages.emplace_back(lock);
    // The first brush is free and never locked.
    if (index == 0)
        lock->SetActive(false);
}
} // namespace

BrushesScreen::Built BrushesScreen::Build(GameObject* page, ShapeTextures& shapes, const std::vector<BrushInfo>& brushes)
{
    Built built;
    built.root = page->CreateChild("Brushes Screen");
    built.root->transform().StretchToParent();
    auto* sea = built.root->AddComponent<Image>(); // takes every touch, so nothing below is pressed
    shapes.VerticalGradient(sea, kSeaBottom, kSeaTop);
    GameObject* content = Placed(built.root, "Content", {0.5f, 0.5f}, {0.0f, 0.0f}, kDesign);
    content->AddComponent<FitInside>()->designSize = kDesign;

    // One tap sound is shared by the buttons of all cards.
    SoundContaner* tap = SoundContaner::AddTo(*built.root->CreateChild("Brushes Tap Sound"),
        std::array<std::string_view, 1>{GameSounds::kButtonTap});
    // Must come before the cards, which write into the panel's lists and capture it in their
    // listeners.
    auto* panel = built.root->AddComponent<PanelBrush>();
    built.panel = panel;
    panel->brushPickedSound = SoundContaner::AddTo(*built.root->CreateChild("Brush Picked Sound"),
        std::array<std::string_view, 2>{GameSounds::kPop, GameSounds::kDing});
    panel->brushes = BrushList::LoadMaterials(brushes);

    AddLabel(Placed(content, "Title", {0.5f, 0.5f}, {-200.0f, kHeaderY}, {800.0f, 180.0f}), "Brushes", 128,
        TextAnchor::MiddleCenter, Color::white(), true);

    // The balance, in a pill that shakes when it is too small for a brush.
    GameObject* starsGroup = Placed(content, "Stars Group", {0.5f, 0.5f}, {480.0f, kHeaderY}, {340.0f, 150.0f});
    // The clip moves this child, not the group, so the shake's offsets around 0 are relative to
    // the group and the group keeps its place in the header.
    GameObject* stars = Stretched(starsGroup, "Stars");
    auto* pill = stars->AddComponent<Image>();
    pill->color = kBadge;
    pill->raycastTarget = false;
    shapes.RoundedRect(pill, 75.0f);
    AddPicture(Placed(stars, "Star", {0.0f, 0.5f}, {80.0f, 0.0f}, {110.0f, 110.0f}), "pictures/shop/star", kScreen,
        kSun);
    panel->starsText = AddLabel(Placed(stars, "Count", {0.0f, 0.5f}, {230.0f, 0.0f}, {190.0f, 130.0f}), "0", 96,
        TextAnchor::MiddleCenter, Color::white(), true);
    auto* shake = starsGroup->AddComponent<Animator>();
    shake->SetController(ShakeController());
    panel->notEnoghtStars = shake;

    // Both sizes bound the loop because each step indexes both vectors; LoadMaterials makes them
    // equal.
    for (std::size_t i = 0; i < brushes.size() && i < panel->brushes.size(); ++i)
        BuildCard(*panel, shapes, content, brushes[i], panel->brushes[i], static_cast<int>(i), tap);

    page->SetActive(false);
    // This is a static hook that names no particular panel, so building the screen again stores
    // the same value.
    SampleGlyphDrawer::sceneBrush = &PanelBrush::FindActiveBrush;
    return built;
}
