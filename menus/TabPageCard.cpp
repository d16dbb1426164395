#include "menus/TabPageCard.h"

#include "exams/internal/ShapeTextures.h"
#include "menus/FitInside.h"
#include "menus/internal/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"

namespace
{
// Reference-canvas units, positions from the content's centre (y up): the title and the card
// with room around them, the size FitInside keeps inside the page.
constexpr Vector2 kDesign{1536.0f, 1480.0f};
constexpr float kTitleY = 650.0f;
constexpr Vector2 kTitleSize{1300.0f, 200.0f};
constexpr int kTitleFontSize = 140;
constexpr float kCardY = -80.0f;
constexpr float kCardRadius = 90.0f;
} // namespace

GameObject* TabPageCard::Build(GameObject* page, ShapeTextures& shapes, std::string screenName, std::string title,
    GameObject*& card)
{
    using namespace MenuPieces;
    GameObject* screen = page->CreateChild(std::move(screenName));
    // The page shows when its tab is selected.
    page->SetActive(false);
    screen->transform().StretchToParent();
    GameObject* content = Placed(screen, "Content", {0.5f, 0.5f}, {0.0f, 0.0f}, kDesign);
    content->AddComponent<FitInside>()->designSize = kDesign;
    AddLabel(Placed(content, "Title", {0.5f, 0.5f}, {0.0f, kTitleY}, kTitleSize), std::move(title), kTitleFontSize,
        TextAnchor::MiddleCenter, Color::white(), true);

    card = Placed(content, "Card", {0.5f, 0.5f}, {0.0f, kCardY}, kCardSize);
    Image* face = card->AddComponent<Image>();
    face->color = kCardColour;
    face->raycastTarget = false;
    shapes.RoundedRect(face, kCardRadius);
    return screen;
}
