/*
 * Reads the aquarium's content list and builds the pets screen from it. Parse turns the JSON into
 * categories, decorations and gift names, dropping bad entries with a warning; Build then makes a
 * tank above a bottom bar, with a tab and a page per category. Every decoration becomes two linked
 * objects, a hidden one in the tank and a button in the bar that holds a reference to it. The
 * picture name is a decoration's identity throughout: it names the objects, finds the artwork and
 * matches the gift list. Build fills in a PanelPets, which runs the screen afterwards.
 */
#include "progress/PetsScreen.h"

#include <array>
#include <set>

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
#include "platform/anim/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "progress/DecoSceneItem.h"
#include "progress/DecoUIItem.h"
#include "progress/PanelPets.h"
#include "progress/internal/ScreenPieces.h"

using MenuPieces::AddButton;
using MenuPieces::AddLabel;
using MenuPieces::AddPicture;
using MenuPieces::Placed;
using MenuPieces::Stretched;

namespace
{
constexpr std::string_view kScreen = "pets screen";

// Reference units. The content (tank over the bar) keeps this size, shrunk to fit the page.
constexpr Vector2 kDesign{1536.0f, 1740.0f};
constexpr Vector2 kTankSize{1536.0f, 1200.0f};
// 1740 - 1200 = 540: the bar takes what the tank leaves of the design height.
constexpr float kBarHeight = kDesign.y - kTankSize.y;
/// Height of the main screen's tab bar under the page.
constexpr float kTabBarHeight = 270.0f;
// Tank local units from its centre: the sand, the highest foot, the swimming limits.
constexpr float kSandY = -545.0f;
constexpr float kTopY = 400.0f;
constexpr float kSwimX = 640.0f;
constexpr float kDecoSide = 230.0f;
constexpr float kPetSide = 200.0f;
constexpr Vector2 kTabSize{330.0f, 130.0f};
constexpr Vector2 kItemSize{172.0f, 226.0f};
constexpr float kItemStep = 188.0f;
constexpr float kShakeSeconds = 0.45f;

constexpr Color kBar = Color::FromBytes(8, 44, 82);
constexpr Color kTab = Color::FromBytes(16, 92, 140);
constexpr Color kTabHighlight = Color::FromBytes(28, 132, 170);
constexpr Color kCard = Palette::kPaper;
using Palette::kCoral;
using Palette::kSun;
using Palette::kInk;
constexpr Color kSurface = Color::FromBytes(79, 211, 224); // the top of pictures/aquarium/tank
constexpr Color kRoomLight = Color::FromBytes(176, 232, 246); // the light of the room above the water

std::string Picture(const std::string& name)
{
    return "pictures/aquarium/" + name;
}

// A swing to both sides that dies out and ends at 0 degrees, so the button comes to rest straight.
// "Face" must match the child that BuildButton creates; Idle has no clip and leaves the button
// still.
std::shared_ptr<const AnimatorController> ShakeController()
{
    const AnimationCurve degrees{{0.0f, 0.0f}, {0.08f, -12.0f}, {0.18f, 12.0f}, {0.28f, -8.0f}, {0.36f, 5.0f},
        {kShakeSeconds, 0.0f}};
    auto clip = AnimationClip::Builder(DecoUIItem::kShakeState, kShakeSeconds).Rotation("Face", degrees).Build();
    return AnimatorController::Builder().State("Idle", nullptr).State(DecoUIItem::kShakeState, clip).Build();
}

// Raycasts are off by default so that decorative shapes do not take taps meant for a button; faces
// that are pressed pass true.
Image* Plain(GameObject* object, Color color, ShapeTextures& shapes, float radius, bool raycast = false)
{
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycast;
    shapes.RoundedRect(image, radius);
    return image;
}

/// The decoration's object in the tank: a picture standing on the sand, or a swimming pet.
GameObject* BuildSceneItem(GameObject* tank, const DecorationInfo& info, int index)
{
    const float side = info.pet ? kPetSide : kDecoSide;
    GameObject* object = tank->CreateChild("Scene " + info.picture);
    RectTransform& t = object->transform();
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    t.pivot = {0.5f, 0.0f}; // the foot: y is where the item stands
    t.sizeDelta = {side, side};
    // First places spread over the tank so that new items do not all land on one spot.
    t.anchoredPosition = {-600.0f + static_cast<float>((index * 347) % 1200), kSandY};
    auto* item = object->AddComponent<DecoSceneItem>();
    item->bottomBorder = kSandY;
    item->topBorder = kTopY;
    item->hasGround = true;
    // A pet gets a swimming sprite, side limits and its own timing; anything else gets only a
    // picture and keeps the item's default movement settings.
    if (info.pet)
    {
        auto* pet = object->AddComponent<SkeletonGraphic>();
        pet->sprite = ScreenPieces::LoadSprite(kScreen, Picture(info.picture), {side, side});
        pet->startingAnimation = "swim";
        item->skeletonGraphics = pet;
        item->canMove = true;
        item->randomHeight = true;
        // The pivot is centred sideways and a pet is 200 wide, so at 640 its edge is at 740, still
        // inside the tank's half width of 768.
        item->leftBorder = -kSwimX;
        item->rightBorder = kSwimX;
        item->moveSpeed = info.speed;
        item->moveTime = info.moveTime;
        item->idleTime = info.idleTime;
    }
    else
        AddPicture(object, Picture(info.picture), kScreen, kCoral, true)->preserveAspect = true;
    // Hidden until it is chosen; the button built next keeps this object as its itemOnScene.
    object->SetActive(false);
    return object;
}

DecoUIItem* BuildButton(PanelPets* panel, ShapeTextures& shapes, GameObject* parent, const DecorationInfo& info,
    float x, GameObject* sceneItem, SoundContaner* tap)
{
    GameObject* object = Placed(parent, "Deco " + info.picture, {0.5f, 0.5f}, {x, -40.0f}, kItemSize);
    auto* deco = object->AddComponent<DecoUIItem>();
    deco->pictureName = info.picture;
    deco->priceInStars = info.price;
    deco->unlockWithVideo = info.video;
    deco->isToggle = info.toggle;
    deco->preOwned = info.preOwned;
    deco->panelPets = panel;
    deco->itemOnScene = sceneItem;

    // The frame is 22 units larger than the button and is created before the face, so it shows as
    // a border of 11 units around it.
    GameObject* frame = Placed(object, "Selector", {0.5f, 0.5f}, {0.0f, 0.0f}, kItemSize + Vector2{22.0f, 22.0f});
    Plain(frame, kSun, shapes, 46.0f);
    deco->itemSelector = frame;
    // Card, picture and bars all hang below Face, so the shake turns them together while the
    // selector frame stays still.
    GameObject* face = Stretched(object, "Face");
    Image* card = Plain(face, kCard, shapes, 40.0f, true);
    auto* button = AddButton(face, card, tap);
    deco->button = button;
    deco->decoImage = AddPicture(Placed(face, "Picture", {0.5f, 1.0f}, {0.0f, -78.0f}, {130.0f, 130.0f}),
        Picture(info.picture), kScreen, kCoral);
    deco->decoImage->preserveAspect = true;

    GameObject* priceBar = Placed(face, "Price", {0.5f, 0.0f}, {0.0f, 38.0f}, {150.0f, 60.0f});
    Plain(priceBar, kTab, shapes, 30.0f);
    GameObject* star = Placed(priceBar, "Star", {0.0f, 0.5f}, {30.0f, 0.0f}, {44.0f, 44.0f});
    AddPicture(star, "pictures/shop/star", kScreen, kSun);
    deco->starImage = star;
    deco->priceText = AddLabel(Placed(priceBar, "Amount", {0.0f, 0.5f}, {95.0f, 0.0f}, {90.0f, 60.0f}),
        std::to_string(info.price), 44, TextAnchor::MiddleCenter, Color::white(), true);
    GameObject* check = Placed(priceBar, "Check", {0.5f, 0.5f}, {0.0f, 0.0f}, {52.0f, 52.0f});
    AddPicture(check, "pictures/shop/check-mark-button", kScreen, kTabHighlight);
    deco->checkmarkImage = check;
    deco->priceBar = priceBar;
    // The video bar has the same place and size as the price bar; the item receives both so that
    // it can switch between them.
    GameObject* videoBar = Placed(face, "Video", {0.5f, 0.0f}, {0.0f, 38.0f}, {150.0f, 60.0f});
    Plain(videoBar, kCoral, shapes, 30.0f);
    AddPicture(Placed(videoBar, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {52.0f, 52.0f}), "pictures/ui/icon-video", kScreen,
        Color::white());
    deco->videoBar = videoBar;

    // The animator sits on the face's parent, because the clip addresses its target by the child
    // name "Face".
    auto* shake = object->AddComponent<Animator>();
    shake->SetController(ShakeController());
    deco->notEnoghtStars = shake;
    return deco;
}
} // namespace

DecorationList DecorationList::Parse(std::string_view text, std::string_view source)
{
    const std::string file(source);
    DecorationList list;
    Expected<JsonValue> parsed = ParseJson(text, file);
    // Text that does not parse and text without a category array end the same way: one error in
    // the log and an empty list, which Build can still use.
    const JsonValue* categories = parsed ? Json::Find(parsed.Value(), "categories") : nullptr;
    if (!categories || !categories->is_array())
    {
        Log::Error((parsed ? file + ": no \"categories\" list" : parsed.Error()) + " (the aquarium stays empty)");
        return list;
    }
    // One set for the whole file, so a picture repeated in another category is dropped as well.
    std::set<std::string> seen;
    for (const JsonValue& entry : *categories)
    {
        DecorationCategory category{Json::GetString(entry, "name"), Json::GetString(entry, "icon"), {}};
        if (const JsonValue* items = Json::Find(entry, "items"); items && items->is_array())
            for (const JsonValue& item : *items)
            {
                DecorationInfo info;
                info.picture = Json::GetString(item, "picture");
                if (info.picture.empty())
                {
                    Log::Warning(file + ": a decoration of \"" + category.name + "\" has no picture; skipped");
                    continue;
                }
                if (!seen.insert(info.picture).second)
                {
                    Log::Warning(file + ": decoration \"" + info.picture + "\" is listed twice; the first one is kept");
                    continue;
                }
                // A missing price means 50, and a negative one becomes 0.
                info.price = std::max(0, Json::GetInt(item, "price", 50));
                info.video = Json::GetBool(item, "video");
                info.toggle = Json::GetBool(item, "toggle");
                info.preOwned = Json::GetBool(item, "preOwned");
                // The presence of a "pet" object makes the decoration a swimmer. An empty object
                // is enough and takes the defaults of speed 100, 3 s moving and 1.5 s idle; a
                // plain true is not an object and leaves it standing.
                if (const JsonValue* pet = Json::Find(item, "pet"); pet && pet->is_object())
                {
                    info.pet = true;
                    info.speed = Json::GetFloat(*pet, "speed", 100.0f);
                    info.moveTime = Json::GetFloat(*pet, "moveTime", 3.0f);
                    info.idleTime = Json::GetFloat(*pet, "idleTime", 1.5f);
                }
                category.items.push_back(std::move(info));
            }
        // A category is kept even when none of its items were, so it still gets its tab and page.
        list.categories.push_back(std::move(category));
    }
    // The gift list is optional, and its names are not checked here; Build passes over a name that
    // matches no decoration.
    if (const JsonValue* gifts = Json::Find(parsed.Value(), "gifts"); gifts && gifts->is_array())
        for (const JsonValue& gift : *gifts)
            list.gifts.push_back(Json::AsString(gift));
    return list;
}

DecorationList DecorationList::Load()
{
    Expected<std::string> text = Resources::LoadText("aquarium/decorations");
    // An unreadable resource is logged and gives an empty list, so the caller has no failure to
    // handle.
    if (!text)
    {
        Log::Error(text.Error() + " (the aquarium stays empty)");
        return {};
    }
    return Parse(text.Value(), "aquarium/decorations.json");
}

PanelPets* PetsScreen::Build(GameObject* page, ShapeTextures& shapes, FooterMenu* footer, const DecorationList& list)
{
    GameObject* screen = Stretched(page, "Pets Screen");
    // The page shows when its tab is selected; hidden from the start, so loading the scene
    // neither opens the screen nor hides the tab bar.
    page->SetActive(false);
    // The tab bar is hidden while the screen is open: the screen takes its place too.
    screen->transform().sizeDelta = {0.0f, kTabBarHeight};
    // The extra 270 units of height spread evenly around the centre, so moving down by half, 135,
    // keeps the top edge in place and puts all the growth at the bottom.
    screen->transform().anchoredPosition = {0.0f, -0.5f * kTabBarHeight};
    // On a tall window the content keeps to the bottom and the room above the tank shows:
    // a light that fades into the colour of the water's surface, so the tank's top edge
    // meets it without a seam.
    auto* back = screen->AddComponent<Image>();
    back->color = Color::white();
    shapes.VerticalGradient(back, kSurface, kRoomLight);
    GameObject* content = Placed(screen, "Content", {0.5f, 0.0f}, {0.0f, 0.0f}, kDesign, {0.5f, 0.0f});
    content->AddComponent<FitInside>()->designSize = kDesign;
    // The page is inactive by now, so the panel's OnEnable waits until the tab is shown and finds
    // the fields set below already filled.
    auto* panel = screen->AddComponent<PanelPets>();
    panel->footerMenu = footer;
    panel->defaultCategory = 0;
    // The tap sound lives beside the page: the back button hides the page in the same click.
    SoundContaner* tap = SoundContaner::AddTo(*page->parent()->CreateChild("Pets Tap Sound"),
        std::array<std::string_view, 1>{GameSounds::kButtonTap});
    panel->categorySwitchSound = SoundContaner::AddTo(*screen->CreateChild("Category Sound"),
        std::array<std::string_view, 1>{GameSounds::kPop});
    panel->itemUnlockedSound = SoundContaner::AddTo(*screen->CreateChild("Unlocked Sound"),
        std::array<std::string_view, 2>{GameSounds::kStar, GameSounds::kDing});

    GameObject* water = Placed(content, "Water", {0.5f, 1.0f}, {0.0f, 0.0f}, kTankSize, {0.5f, 1.0f});
    AddPicture(water, "pictures/aquarium/tank", kScreen, kTabHighlight);
    // Created before the back button and the star count, so decorations pass behind both of them.
    GameObject* tank = Stretched(water, "Tank");
    // The sand, top and swimming limits are measured from the tank's centre.
    tank->transform().pivot = {0.5f, 0.5f};

    GameObject* backButton = Placed(water, "Pets Back", {0.0f, 1.0f}, {110.0f, -100.0f}, {170.0f, 170.0f});
    Image* backFace = AddPicture(backButton, "pictures/ui/icon-back", kScreen, kSun, true);
    auto* backTap = AddButton(backButton, backFace, tap);
    panel->backButton = backTap;
    GameObject* stars = Placed(water, "Pets Stars", {1.0f, 1.0f}, {-200.0f, -100.0f}, {320.0f, 140.0f});
    Plain(stars, kBar, shapes, 70.0f);
    AddPicture(Placed(stars, "Star", {0.0f, 0.5f}, {75.0f, 0.0f}, {100.0f, 100.0f}), "pictures/shop/star", kScreen,
        kSun);
    panel->starsCount = AddLabel(Placed(stars, "Count", {0.0f, 0.5f}, {215.0f, 0.0f}, {180.0f, 120.0f}), "0", 88,
        TextAnchor::MiddleCenter, Color::white(), true);

    GameObject* bar = Placed(content, "Bottom Bar", {0.5f, 0.0f}, {0.0f, 0.0f}, {kDesign.x, kBarHeight}, {0.5f, 0.0f});
    Plain(bar, kBar, shapes, 0.0f, true);
    // PanelPets searches below this object for its decoration buttons, so a button placed outside
    // the bar would be missed.
    panel->bottomBarContent = bar;
    int sceneIndex = 0;
    // Centres the row of tabs, spaced 330 * 1.08 = 356.4 apart: three tabs stand at -356.4, 0 and
    // 356.4. With no categories the value is not used.
    const float tabsLeft = -0.5f * kTabSize.x * static_cast<float>(list.categories.size() - 1) * 1.08f;
    for (std::size_t c = 0; c < list.categories.size(); ++c)
    {
        const DecorationCategory& category = list.categories[c];
        const int index = static_cast<int>(c);
        GameObject* tabObject = Placed(bar, "Category " + std::to_string(c), {0.5f, 1.0f},
            {tabsLeft + static_cast<float>(c) * kTabSize.x * 1.08f, -kTabSize.y * 0.5f - 8.0f}, kTabSize);
        Image* tabFace = Plain(tabObject, kTab, shapes, 40.0f, true);
        GameObject* highlight = Stretched(tabObject, "Selected");
        Plain(highlight, kTabHighlight, shapes, 40.0f);
        // Highlights and pages are added once per category in the same order, because
        // OnCategoryPressed addresses both lists with one index.
        panel->selectedImages.emplace_back(highlight);
        AddPicture(Placed(tabObject, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}), Picture(category.icon),
            kScreen, kSun);
        auto* tabButton = AddButton(tabObject, tabFace, tap);
        // The index is captured by value, so each tab keeps its own number after the loop has
        // moved on.
        tabButton->onClick.AddListener([panel, index] { panel->OnCategoryPressed(index); });

        GameObject* pageObject = Placed(bar, "Page " + std::to_string(c), {0.5f, 0.0f}, {0.0f, 230.0f},
            {kDesign.x, 240.0f});
        panel->decoCategories.emplace_back(pageObject);
        // Toggle members share a parent of their own: choosing one replaces the others.
        GameObject* group = Stretched(pageObject, "Group");
        // Centres the buttons in the same way: five items start at -0.5 * 188 * 4 = -376 and end
        // at 376. The step of 188 leaves 16 units between buttons 172 wide.
        const float left = -0.5f * kItemStep * static_cast<float>(category.items.size() - 1);
        for (std::size_t i = 0; i < category.items.size(); ++i)
        {
            const DecorationInfo& info = category.items[i];
            // The index runs on across categories, so starting places differ between pages too: 0,
            // 1, 2, 3 and 4 give x = -600, -253, 94, 441 and -412.
            GameObject* sceneItem = BuildSceneItem(tank, info, sceneIndex++);
            // The group is stretched over the page, so toggle and ordinary buttons share the same
            // coordinates and stand in one row.
            DecoUIItem* deco = BuildButton(panel, shapes, info.toggle ? group : pageObject, info,
                left + static_cast<float>(i) * kItemStep, sceneItem, tap);
            for (const std::string& gift : list.gifts)
                if (gift == info.picture)
                    panel->predefindedGifts.emplace_back(deco);
        }
    }
    // Gifts in the content's order, not in the order the buttons were built.
    std::vector<Ref<DecoUIItem>> ordered;
    // If the content lists b before a but a was built first, the result is still b, a. The order
    // matters because GetAvailableGift hands out the first one not yet owned.
    for (const std::string& gift : list.gifts)
        for (const Ref<DecoUIItem>& deco : panel->predefindedGifts)
            if (deco && deco->pictureName == gift)
                ordered.push_back(deco);
    panel->predefindedGifts = std::move(ordered);
    return panel;
}
