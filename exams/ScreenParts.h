#pragma once
/// Small builders shared by the game's screens (the exam screen, the main screen).

#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/TextAnchor.h"

class GameObject;
class Image;
class Text;

namespace ScreenParts
{
/// A child of `parent` whose rectangle is `width` × `height` with its lower-left corner at
/// (x, y) from `anchor` (reference units).
GameObject* Box(GameObject* parent, std::string name, float x, float y, float width, float height,
    Vector2 anchor = {0.0f, 0.0f});
/// A child of `parent` that fills it.
GameObject* Stretched(GameObject* parent, std::string name);
/// Adds a plain-coloured image; it takes pointer input only when `raycast` is set.
Image* AddImage(GameObject* object, Color color, bool raycast = false);
/// Adds a label that takes no pointer input.
Text* AddLabel(GameObject* object, std::string text, int fontSize, TextAnchor alignment, Color color);
/// Shows content picture `name` ("pictures/ui/icon-play") on `image`, drawn at `size` reference
/// units at the window's scale. False when there is no graphics device, or (with one warning
/// naming `screen`) when the picture is missing or broken: the image keeps its plain colour.
bool SetPicture(Image* image, std::string_view name, Vector2 size, std::string_view screen);
} // namespace ScreenParts
