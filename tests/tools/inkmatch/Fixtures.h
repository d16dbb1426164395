#pragma once
// Synthetic handwriting for the tool's tests: simple digit shapes written by
// the tests themselves, as UNIPEN text, ink files and glyph-set files.

#include <string>
#include <vector>

namespace InkMatchToolTest
{

struct Pt
{
    float x, y;
};
using Strokes = std::vector<std::vector<Pt>>;

/// Digit shapes in a unit box (y up). `variant` in [0, 1] bends the shape a little
/// (slant and width), so two variants are alike but not identical.
/// 0: an oval drawn from the top, counter-clockwise; 1: a vertical bar from the top;
/// 7: a top bar then the diagonal, one stroke; 4: two strokes (an L, then the upright).
Strokes Shape(int digit, float variant = 0.0f);

/// The shape placed in tablet units: scaled by `size` and moved to (x, y), rounded.
Strokes OnTablet(const Strokes& shape, float x, float y, float size);

/// One UNIPEN sample.
struct Sample
{
    std::string label;
    std::string writer;
    Strokes strokes;
};

/// UNIPEN text of the samples (with a header, comments and pen-up traces as real files have).
std::string UnipenText(const std::vector<Sample>& samples);

/// {"strokes": ...} of the strokes.
std::string InkJson(const Strokes& strokes);

/// A self-contained glyph-set file whose templates are the shapes of the digits,
/// normalised and resampled at 0.05 like cast glyphs. Template names: "zero", "one",
/// "seven", "four"; slot order as given.
std::string DigitSetJson(const std::vector<int>& digits);

/// The template name of a digit in DigitSetJson.
std::string DigitName(int digit);

} // namespace InkMatchToolTest
