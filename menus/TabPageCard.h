#pragma once
/// The frame the tab screens (progress, settings) share: a title over a rounded card, kept
/// inside the tab page at any window shape, on the page hidden until its tab is selected.

#include <string>

#include "exams/Palette.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

class GameObject;
class ShapeTextures;

namespace TabPageCard
{
/// The card's size in reference units; children are placed from its centre.
inline constexpr Vector2 kCardSize{1300.0f, 1200.0f};
/// The colour of the card and of the ink on it.
inline constexpr Color kCardColour = Palette::kPaper;
inline constexpr Color kInk = Color::FromBytes(11, 57, 84);

/// Builds the screen `screenName` on `page` (stretched over it) with `title` above the card,
/// hides `page` (so loading the scene logs no screen opening) and returns the screen object;
/// `card` receives the card.
GameObject* Build(GameObject* page, ShapeTextures& shapes, std::string screenName, std::string title,
    GameObject*& card);
} // namespace TabPageCard
