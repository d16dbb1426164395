/*
 * Builds menu objects in two steps: Placed or Stretched makes the child rectangle, then AddLabel,
 * AddPicture or AddButton puts components on it. AddPicture relies on that order, because it reads
 * the object's size to choose the texture's pixel size. No state is kept between calls: the
 * density is worked out from the window at each picture load.
 */
#include "menus/internal/MenuPieces.h"

#include <algorithm>

#include "menus/ButtonSound.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

namespace
{
/// Texture pixels per reference unit: the game canvas fits the whole reference into the window
/// (CanvasFit), so a picture drawn at this density is shown about pixel for pixel (bounded
/// for odd windows).
float PixelsPerUnit()
{
    const Vector2 reference = CanvasScaler::kReferenceResolution;
    // The smaller ratio wins because both sides must fit: a window 1.5 times the reference width
    // but 0.5 times its height gives 0.5.
    const float scale = std::min(static_cast<float>(Screen::width()) / reference.x,
        static_cast<float>(Screen::height()) / reference.y);
    // A ratio of 0.1 becomes 0.2 and 3 becomes 2, which bounds the size of the textures asked for.
    return std::clamp(scale, 0.2f, 2.0f);
}
} // namespace

GameObject* MenuPieces::Placed(GameObject* parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
    Vector2 pivot)
{
    GameObject* child = parent->CreateChild(std::move(name));
    RectTransform& t = child->transform();
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = pivot;
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return child;
}

GameObject* MenuPieces::Stretched(GameObject* parent, std::string name)
{
    GameObject* child = parent->CreateChild(std::move(name));
    child->transform().StretchToParent();
    return child;
}

Text* MenuPieces::AddLabel(GameObject* object, std::string text, int fontSize, TextAnchor alignment, Color color,
    bool bold)
{
    Text* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->font = bold ? FontId::Bold : FontId::Text;
    label->raycastTarget = false;
    return label;
}

Image* MenuPieces::AddPicture(GameObject* object, std::string_view name, std::string_view screen, Color fallback,
    bool raycastTarget)
{
    auto* image = object->AddComponent<Image>();
    image->raycastTarget = raycastTarget;
    // Set before anything can fail, so each early return below leaves the plain coloured shape.
    image->color = fallback;
    const Expected<std::filesystem::path> path = Resources::FindPicture(name);
    if (!path)
    {
        Log::Warning(std::string(screen) + ": missing picture " + std::string(name) + " (a plain shape is shown)");
        return image;
    }
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device)
        return image;
    // The size must be set before this call; Placed does that.
    const Vector2 size = object->transform().sizeDelta;
    const float scale = PixelsPerUnit();
    // An object 300 units wide at scale 0.5 asks for 150 pixels; fractions are cut off.
    const Texture texture = device->LoadPicture(path.Value(), static_cast<int>(size.x * scale),
        static_cast<int>(size.y * scale));
    if (!texture.valid())
        return image;
    image->sprite = Sprite::FromTexture(texture, std::string(name));
    // White replaces the fallback, which would otherwise tint the picture.
    image->color = Color::white();
    return image;
}

Button* MenuPieces::AddButton(GameObject* object, Image* face, SoundContaner* tap)
{
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    object->AddComponent<ButtonSound>()->soundContainer = tap;
    return button;
}
