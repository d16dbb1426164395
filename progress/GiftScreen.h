#pragma once
/// The gift popup's builder: a dimmed sea over everything with turning light rays, the gift box
/// (the "Open Gift" animation opens it and brings out what is inside), the headline, the
/// open / collect button and the emoji rain; a message box for video problems; and the gift
/// button with its badge of waiting gifts. Objects are named for the robot and tests:
/// "Gift Popup", "Gift Collect", "Gift Button", "Gift Video Message".

#include "platform/engine/Vector2.h"

class FooterMenu;
class GameObject;
class PanelGift;
class ShapeTextures;

namespace GiftScreen
{
/// Builds the popup under `canvas` (hidden) and the gift button on `buttonParent` at
/// `buttonPosition` from its point `anchor` (reference units). `footer` may be null.
PanelGift* Build(GameObject* canvas, ShapeTextures& shapes, GameObject* buttonParent, Vector2 anchor,
    Vector2 buttonPosition, FooterMenu* footer);
} // namespace GiftScreen
