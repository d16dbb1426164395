#pragma once
/// Small builders of the menu screens and panels: placed child rectangles, labels that take
/// no pointer input, content pictures drawn at the window's scale and buttons with a tap sound.

#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/TextAnchor.h"

class Button;
class GameObject;
class Image;
class SoundContaner;
class Text;

namespace MenuPieces
{
/// A child of `size` whose pivot sits `position` from the point `anchor` of the parent.
GameObject* Placed(GameObject* parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
    Vector2 pivot = {0.5f, 0.5f});
/// A child covering its parent.
GameObject* Stretched(GameObject* parent, std::string name);
/// A label that takes no pointer input.
Text* AddLabel(GameObject* object, std::string text, int fontSize, TextAnchor alignment, Color color, bool bold = false);
/// An image on `object` showing content picture `name` ("pictures/ui/card") at the object's
/// size; a missing picture logs one warning naming `screen` and leaves a plain `fallback`
/// colour. Without a graphics device the image stays plain.
Image* AddPicture(GameObject* object, std::string_view name, std::string_view screen, Color fallback,
    bool raycastTarget = false);
/// A button on `object` that shows its presses on `face` and plays `tap` (none: silent).
Button* AddButton(GameObject* object, Image* face, SoundContaner* tap);
} // namespace MenuPieces
