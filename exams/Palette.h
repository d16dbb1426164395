#pragma once
/// The colours the game's screens share (the sea of each screen is its own).

#include "platform/engine/Color.h"

namespace Palette
{
/// Paper: cards, pages and the notebook.
inline constexpr Color kPaper = Color::FromBytes(255, 251, 240);
/// The soft shadow under paper.
inline constexpr Color kPaperShadow = Color::FromBytes(6, 40, 80, 90);
/// Writing on paper.
inline constexpr Color kInk = Color::FromBytes(28, 40, 86);
/// The warm accent: recognised digits, prices, the badges that want a look.
inline constexpr Color kCoral = Color::FromBytes(255, 127, 80);
/// Stars and the gold of rewards.
inline constexpr Color kSun = Color::FromBytes(255, 196, 40);
} // namespace Palette
