/*
 * Builds a showcase of UI widgets on one canvas, from filled images and texts to controls, a
 * scrolling list, a mask and a raw mesh. BuildGalleryScene makes the canvas, the event system and
 * the texture owner, then hands the canvas to one builder for each group, which places its boxes
 * by fixed rectangles. The checker sprite arrives later: BuildImages only registers its image with
 * GalleryTexture, whose Awake makes the texture and assigns it. The listeners on the controls just
 * write log lines.
 */
#include "app/dev/GalleryScene.h"

#include "platform/engine/Scene.h"
#include "platform/device/FrameRenderer.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/UI.h"
#include "platform/log/Log.h"

#include <string>
#include <vector>

namespace
{
/// Side of one cell of the checker sprite, in texture pixels.
constexpr int kCheckerCell = 8;
/// Size of the checker sprite, in texture pixels.
constexpr int kCheckerSize = 64;

/// Makes the gallery's checker sprite when a device exists and releases it
/// with the scene, so the texture lives exactly as long as the images showing it.
class GalleryTexture : public ComponentOf<GalleryTexture>
{
public:
    // The images that receive the sprite. Awake goes through this list once, so an image must be
    // in it before Awake runs.
    std::vector<Ref<Image>> users;

protected:
    void Awake() override
    {
        // Without a device the images stay without a sprite, and `_device` stays null, which also
        // makes OnDestroy skip the release.
        GraphicsDevice* device = GraphicsDevice::Current();
        if (!device)
            return;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kCheckerSize * kCheckerSize * 4));
        for (int y = 0; y < kCheckerSize; ++y)
            for (int x = 0; x < kCheckerSize; ++x)
            {
                // Cells alternate along both axes: pixel (0, 0) gives 0 + 0 and is dark, (8, 0)
                // gives 1 + 0 and is light, (8, 8) gives 1 + 1 and is dark again.
                const bool dark = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
                std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kCheckerSize + x) * 4)];
                p[0] = dark ? 30 : 250;
                p[1] = dark ? 120 : 250;
                p[2] = dark ? 140 : 250;
                p[3] = 255;
            }
        _texture = device->CreateTexture(kCheckerSize, kCheckerSize, rgba);
        _device = device;
        for (const Ref<Image>& image : users)
            if (image)
                image->sprite = Sprite::FromTexture(_texture, "checker");
    }
    void OnDestroy() override
    {
        // The stored pointer is compared with the current device before it is used, so a texture
        // is released only through the device that made it, and a device that has since been
        // replaced is not touched.
        if (_device && _device == GraphicsDevice::Current() && _texture.valid())
            _device->ReleaseTexture(_texture);
        _texture = {};
    }

private:
    Texture _texture;
    GraphicsDevice* _device = nullptr;
};

/// A child whose rectangle is given in reference-canvas units from the
/// parent's bottom-left corner.
GameObject* Box(GameObject* parent, std::string name, Rect rect)
{
    GameObject* o = parent->CreateChild(std::move(name));
    RectTransform& t = o->transform();
    // With both anchors and the pivot at the parent's bottom-left corner, the anchored position is
    // the box's own bottom-left corner and sizeDelta is its full size.
    t.anchorMin = t.anchorMax = t.pivot = Vector2{0.0f, 0.0f};
    t.anchoredPosition = rect.position();
    t.sizeDelta = rect.size();
    return o;
}

Image* AddImage(GameObject* parent, std::string name, Rect rect, Color color)
{
    Image* image = Box(parent, std::move(name), rect)->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* AddText(GameObject* parent, std::string name, Rect rect, std::string text, int size,
    TextAnchor alignment = TextAnchor::MiddleLeft)
{
    Text* label = Box(parent, std::move(name), rect)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->alignment = alignment;
    label->color = Gallery::kInk;
    // Labels take no pointer hits, so they cannot block an element beneath them.
    label->raycastTarget = false;
    return label;
}

/// A label that fills its parent.
Text* AddFillText(GameObject* parent, std::string text, int size, Color color)
{
    GameObject* o = parent->CreateChild("Label");
    o->transform().StretchToParent();
    Text* label = o->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    // The label covers its whole parent, so it must let taps through to the parent's graphic.
    label->raycastTarget = false;
    return label;
}

void BuildImages(GameObject* canvas, GalleryTexture* textures)
{
    constexpr float kTop = 1560.0f, kSide = 240.0f, kGap = 48.0f, kLeft = 96.0f;
    float x = kLeft;
    // Each call hands out the current slot and moves `x` on by 240 + 48 = 288, so the order of the
    // calls is the order on screen. The five images start at 96, 384, 672, 960 and 1248, and the
    // last ends at 1488.
    auto next = [&] {
        const Rect r{x, kTop, kSide, kSide};
        x += kSide + kGap;
        return r;
    };
    AddImage(canvas, "PlainImage", next(), Gallery::kPlainImage);
    Image* sprite = AddImage(canvas, "SpriteImage", next(), Color::white());
    // The sprite is still unset here; GalleryTexture assigns it in Awake.
    textures->users.emplace_back(sprite);

    Image* horizontal = AddImage(canvas, "HorizontalFill", next(), Gallery::kHorizontalFill);
    horizontal->type = Image::Type::Filled;
    horizontal->fillMethod = Image::FillMethod::Horizontal;
    horizontal->fillAmount = 0.6f;

    Image* vertical = AddImage(canvas, "VerticalFill", next(), Gallery::kVerticalFill);
    vertical->type = Image::Type::Filled;
    vertical->fillMethod = Image::FillMethod::Vertical;
    vertical->fillAmount = 0.4f;

    Image* radial = AddImage(canvas, "RadialFill", next(), Gallery::kRadialFill);
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    // The origin is stored as a plain int, so the enum value that belongs to the Radial360 method
    // has to be cast.
    radial->fillOrigin = static_cast<int>(Image::Origin360::Top);
    radial->fillAmount = 0.7f;
}

void BuildTexts(GameObject* canvas)
{
    AddText(canvas, "PlainText", Rect{96, 1380, 640, 120}, "Plain text 123", 64);
    Text* wrapped = AddText(canvas, "WrappedText", Rect{96, 1060, 640, 300},
        "A wrapped label breaks its words onto the next line when they do not fit.", 48, TextAnchor::UpperLeft);
    wrapped->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    AddText(canvas, "RichText", Rect{800, 1380, 640, 120},
        "<b>Bold</b> <color=#d03030>red</color> <size=80>big</size>", 56);
    // The emoji are written as UTF-8 bytes, so they do not depend on the encoding of the source
    // file. A hex escape swallows any hex digits that follow it, so the space after the first
    // group is also what ends it.
    AddText(canvas, "EmojiText", Rect{800, 1240, 640, 120}, "Fish \xF0\x9F\x90\x9F star \xE2\xAD\x90", 64);
}

void BuildControls(GameObject* canvas)
{
    Image* buttonImage = AddImage(canvas, "Button", Rect{800, 1060, 380, 140}, Gallery::kButton);
    // The button shares its object with the image, which is the surface that taps hit.
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] { Log::Info("gallery button clicked"); });
    AddFillText(buttonImage->gameObject(), "Press me", 56, Color::white());

    Image* toggleBox = AddImage(canvas, "Toggle", Rect{1240, 1080, 100, 100}, Color::white());
    auto* toggle = toggleBox->gameObject()->AddComponent<Toggle>();
    // The mark is centred in the box of 100: 16 + 68 + 16.
    GameObject* checkObject = Box(toggleBox->gameObject(), "Check", Rect{16, 16, 68, 68});
    Image* check = checkObject->AddComponent<Image>();
    check->color = Gallery::kToggleCheck;
    // A tap on the mark has to reach the toggle's box under it.
    check->raycastTarget = false;
    toggle->graphic = check;
    // The starting state is set silently and before the listener is added, so building the scene
    // logs no change.
    toggle->SetIsOnWithoutNotify(true);
    toggle->onValueChanged.AddListener([](bool on) { Log::Info(on ? "gallery toggle on" : "gallery toggle off"); });

    // A row of chips: the group places them, the fitter sizes the row around them.
    GameObject* chips = Box(canvas, "Chips", Rect{800, 960, 10, 80});
    chips->transform().pivot = {0.0f, 0.0f};
    auto* row = chips->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 16;
    row->padding = RectOffset{8, 8, 8, 8};
    row->childForceExpandWidth = false;
    auto* fitter = chips->AddComponent<ContentSizeFitter>();
    // Replaces the width of 10 given above, which is only a placeholder. The pivot is on the left,
    // so the row grows to the right. The chips are 112, 112 and 160 wide; with two gaps of 16 and
    // padding of 8 at each end the row becomes 432.
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* rowBackground = chips->AddComponent<Image>();
    rowBackground->color = Gallery::kInk.WithAlpha(0.15f);
    const char* labels[] = {"one", "two", "three"};
    for (const char* label : labels)
    {
        GameObject* chip = chips->CreateChild(std::string("Chip ") + label);
        chip->AddComponent<Image>()->color = Gallery::kChip;
        auto* size = chip->AddComponent<LayoutElement>();
        // The width is estimated from the label's length, not measured: "one" gives 40 + 3 * 24 =
        // 112 and "three" gives 40 + 5 * 24 = 160.
        size->preferredWidthValue = 40.0f + 24.0f * static_cast<float>(std::string(label).size());
        AddFillText(chip, label, 40, Gallery::kInk);
    }
}

void BuildList(GameObject* canvas)
{
    Image* view = AddImage(canvas, "List", Rect{96, 96, 640, 800}, Color::white());
    // Cuts off the rows that reach beyond the view while the list scrolls.
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->onBeginDrag.AddListener([] { Log::Info("gallery list drag begin"); });
    scroll->onEndDrag.AddListener([] { Log::Info("gallery list drag end"); });

    GameObject* content = view->gameObject()->CreateChild("Content");
    RectTransform& t = content->transform();
    // The content spans the view's width and hangs from its top edge. With the pivot at the top
    // too, the height set by the fitter extends it downwards and the first row stays at the top.
    t.anchorMin = {0.0f, 1.0f};
    t.anchorMax = {1.0f, 1.0f};
    t.pivot = {0.5f, 1.0f};
    t.anchoredPosition = {0.0f, 0.0f};
    t.sizeDelta = {0.0f, 0.0f};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 8;
    column->padding = RectOffset{12, 12, 12, 12};
    column->childForceExpandHeight = false;
    // The height follows from the rows: each adds 96, with gaps of 8 between them and 12 of
    // padding at both ends. Seven rows need 744 and fit the view's 800; eight need 848 and have to
    // scroll.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;

    for (int i = 0; i < Gallery::kListRows; ++i)
    {
        GameObject* item = content->CreateChild("Row " + std::to_string(i + 1));
        item->AddComponent<Image>()->color = i % 2 == 0 ? Gallery::kRowEven : Gallery::kRowOdd;
        // The label is stretched to the row and cannot give it a height, so the row states its own
        // for the column to add up.
        item->AddComponent<LayoutElement>()->preferredHeightValue = 96.0f;
        Text* label = AddFillText(item, "Row " + std::to_string(i + 1), 48, Gallery::kInk);
        label->alignment = TextAnchor::MiddleLeft;
        // Moves only the left edge in, so the left-aligned text does not touch the row's border.
        label->transform().SetOffsetMin({24.0f, 0.0f});
    }
}

void BuildMaskAndMesh(GameObject* canvas)
{
    GameObject* mask = Box(canvas, "Mask", Rect{800, 560, 300, 300});
    mask->AddComponent<RectMask2D>();
    // Twice the mask's size and centred on it: the image runs from -150 to 450 on both axes, so
    // 150 is cut away on every side and only the middle 300 by 300 shows.
    Image* big = AddImage(mask, "Masked", Rect{-150, -150, 600, 600}, Gallery::kMaskedImage);
    big->type = Image::Type::Filled;
    big->fillMethod = Image::FillMethod::Radial360;
    big->fillAmount = 1.0f;

    GameObject* meshObject = Box(canvas, "Mesh", Rect{800, 120, 600, 400});
    auto* mesh = meshObject->AddComponent<MeshGraphic>();
    // A triangle with a primary colour at each corner, and a quad strip under it.
    mesh->vertices = {
        UIVertex{{0.0f, 120.0f}, Color::red(), {0.0f, 1.0f}},
        UIVertex{{600.0f, 120.0f}, Color::green(), {1.0f, 1.0f}},
        UIVertex{{300.0f, 400.0f}, Color::blue(), {0.5f, 0.0f}},
        UIVertex{{0.0f, 0.0f}, Gallery::kInk, {0.0f, 1.0f}},
        UIVertex{{600.0f, 0.0f}, Gallery::kInk, {1.0f, 1.0f}},
        UIVertex{{600.0f, 80.0f}, Color::white(), {1.0f, 0.0f}},
        UIVertex{{0.0f, 80.0f}, Color::white(), {0.0f, 0.0f}},
    };
    // The first three indices are the triangle. The other two triangles form the quad and share
    // its diagonal from vertex 3 to vertex 5. All three run counter-clockwise with y up; an index
    // must stay below the seven vertices above.
    mesh->triangles = {0, 1, 2, 3, 4, 5, 5, 6, 3};
    // The arrays were filled directly, so the graphic has to be told that its geometry changed.
    mesh->SetVerticesDirty();
}
} // namespace

void BuildGalleryScene(Scene& scene)
{
    GameObject* canvas = scene.CreateGameObject("Gallery Canvas");
    canvas->AddComponent<Canvas>();
    // Halfway between matching the width (0) and the height (1), so both window dimensions affect
    // the scale.
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    // The frame's clear colour is the background: a full-window quad would
    // only add a blended pass over every pixel.
    FrameRenderer::SetClearColor(ToColor32(Gallery::kBackground));
    // The button, the toggle and the list get their pointer input through this object.
    scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    // Created before BuildImages, which adds its image to this component's list.
    auto* textures = scene.CreateGameObject("Gallery Textures")->AddComponent<GalleryTexture>();

    AddText(canvas, "Title", Rect{96, 1840, 1344, 140}, "Inkfish gallery", 96, TextAnchor::MiddleCenter);
    BuildImages(canvas, textures);
    BuildTexts(canvas);
    BuildControls(canvas);
    BuildList(canvas);
    BuildMaskAndMesh(canvas);
}
