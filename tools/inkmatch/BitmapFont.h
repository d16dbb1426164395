#pragma once
/// A tiny 5 × 7 bitmap font for labelling pictures the tool writes: digits,
/// the capital letters and a few signs. Unknown characters draw as blanks.

#include "tools/inkmatch/PngWriter.h"

#include <string_view>

namespace InkMatchTool
{

/// Width and height of one character cell in font pixels (glyph plus one column of spacing).
inline constexpr int kFontAdvance = 6;
inline constexpr int kFontHeight = 7;

/// True when the font has a picture for the character (space counts as drawn).
bool FontHasGlyph(char c);

/// Draws text with its top-left corner at (x, y), each font pixel a
/// `scale` × `scale` block. Returns the width drawn, in picture pixels.
int DrawText(RgbImage& image, int x, int y, std::string_view text, int scale, uint8_t r, uint8_t g, uint8_t b);

/// Width the text takes at the scale, in picture pixels.
int TextWidth(std::string_view text, int scale);

} // namespace InkMatchTool
