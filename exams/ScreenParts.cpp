/*
 * Creates child objects and attaches images and labels to them, so that screens can be laid out in
 * code. Box and Stretched make the rectangles, AddImage and AddLabel fill them, and SetPicture may
 * later replace an image's plain colour with a picture. The returned pointers refer to parts held
 * by their game objects.
 */
#include "exams/ScreenParts.h"

#include "exams/internal/ShapeTextures.h"
#include "platform/engine/GameObject.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

Text* ScreenParts::AddLabel(GameObject* object, std::string text, int fontSize, TextAnchor alignment, Color color)
{
    Text* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

bool ScreenParts::SetPicture(Image* image, std::string_view name, Vector2 size, std::string_view screen)
{
    // Tested before the lookup, so a run without graphics logs no missing pictures.
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device)
        return false;
    Expected<std::filesystem::path> path = Resources::FindPicture(name);
    if (!path.HasValue())
    {
        Log::Warning(std::string(screen) + ": no picture " + std::string(name) + "; drawing a plain shape");
        return false;
    }
    // The picture is loaded at its size in pixels: 40 units at a scale of 1.5 give 60, with
    // fractions cut off.
    const float scale = ShapeTextures::PixelsPerUnit();
    const Texture texture
        = device->LoadPicture(path.Value(), static_cast<int>(size.x * scale), static_cast<int>(size.y * scale));
    if (!texture.valid())
        return false;
    image->sprite = Sprite::FromTexture(texture, std::string(name));
    // White replaces the placeholder colour, which is kept on every failing path above.
    image->color = Color::white();
    return true;
}

GameObject* ScreenParts::Box(GameObject* parent, std::string name, float x, float y, float width, float height,
    Vector2 anchor)
{
    GameObject* box = parent->CreateChild(std::move(name));
    RectTransform& t = box->transform();
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = Vector2{0.5f, 0.5f};
    // The pivot is the centre, so half the size is added to the corner: x 10 with width 40 puts
    // the centre at 30.
    t.anchoredPosition = Vector2{x + width * 0.5f, y + height * 0.5f};
    t.sizeDelta = Vector2{width, height};
    return box;
}

GameObject* ScreenParts::Stretched(GameObject* parent, std::string name)
{
    GameObject* child = parent->CreateChild(std::move(name));
    child->transform().StretchToParent();
    return child;
}

Image* ScreenParts::AddImage(GameObject* object, Color color, bool raycast)
{
    Image* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}
