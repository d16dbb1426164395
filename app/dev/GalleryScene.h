#pragma once
/// The developer's gallery ("gallery"): one screen showing every widget of
/// the UI toolkit, used by the screenshot tests and for eyeballing the
/// backend. Laid out on the 1536 × 2048 reference canvas:
///
///   top      title; images: plain colour, sprite, horizontal, vertical and radial fills
///   middle   labels: plain, wrapped, rich text, emoji; a button, a toggle,
///            a row of chips in a horizontal group sized by a fitter
///   bottom   a vertical scroll list of 20 rows (masked), a mask clipping a
///            large image, a custom mesh with a colour per vertex
///
/// The button logs "gallery button clicked"; the list logs
/// "gallery list drag begin" and "gallery list drag end".

#include "platform/engine/Color.h"

class Scene;

namespace Gallery
{
/// Colours the screenshot tests look for.
inline constexpr Color kBackground = Color::FromBytes(244, 238, 226);
inline constexpr Color kPlainImage = Color::FromBytes(214, 64, 69);
inline constexpr Color kHorizontalFill = Color::FromBytes(60, 170, 90);
inline constexpr Color kVerticalFill = Color::FromBytes(50, 110, 200);
inline constexpr Color kRadialFill = Color::FromBytes(240, 150, 40);
inline constexpr Color kButton = Color::FromBytes(90, 80, 200);
inline constexpr Color kToggleCheck = Color::FromBytes(40, 160, 80);
inline constexpr Color kRowEven = Color::FromBytes(200, 220, 240);
inline constexpr Color kRowOdd = Color::FromBytes(230, 240, 250);
inline constexpr Color kMaskedImage = Color::FromBytes(150, 90, 170);
inline constexpr Color kChip = Color::FromBytes(250, 200, 60);
inline constexpr Color kInk = Color::FromBytes(40, 40, 50);
/// Number of rows of the scroll list.
inline constexpr int kListRows = 20;
} // namespace Gallery

/// Builds the gallery's objects into `scene` (registered as "gallery" by the app).
void BuildGalleryScene(Scene& scene);
