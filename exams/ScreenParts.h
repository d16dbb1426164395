#pragma once
/// Small builders shared by the game's screens (the exam screen, the main screen).

#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/TextAnchor.h"

class GameObject;
class Image;
class Text;

namespace ScreenParts
{
/// Adds a label that takes no pointer input.
Text* AddLabel(GameObject* object, std::string text, int fontSize, TextAnchor alignment, Color color);
/// Shows content picture `name` ("pictures/ui/icon-play") on `image`, drawn at `size` reference
/// units at the window's scale. False when there is no graphics device, or (with one warning
/// naming `screen`) when the picture is missing or broken: the image keeps its plain colour.
bool SetPicture(Image* image, std::string_view name, Vector2 size, std::string_view screen);
} // namespace ScreenParts
