#pragma once
// Parsing of the rich-text subset of labels and line breaking. Internal to the UI toolkit.

#include "platform/engine/Color.h"
#include "platform/device/Fonts.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UiInternal
{

/// A stretch of text in one style.
struct StyledSpan
{
    std::string text;
    bool bold = false;
    std::optional<Color> color; ///< none: the label's colour
    std::optional<int> size;    ///< none: the label's size
    friend bool operator==(const StyledSpan&, const StyledSpan&) = default;
};

/// Splits text with the tags <b>…</b>, <color=#rrggbb>…</color> (or
/// #rrggbbaa) and <size=N>…</size> into styled spans. Tags nest; a tag that
/// is malformed, unknown or closes nothing open is kept as literal text.
std::vector<StyledSpan> ParseRichText(std::string_view text);

/// One piece of a laid-out line, drawn with one texture.
struct TextPiece
{
    FontId font = FontId::Text;
    int pixelSize = 0;      ///< size rasterised at
    Color color;            ///< before the graphic's tint
    std::string text;
    float x = 0.0f;         ///< left edge from the line start (canvas units)
    float width = 0.0f;     ///< canvas units
    float ascent = 0.0f;    ///< canvas units
};

struct TextLine
{
    std::vector<TextPiece> pieces;
    float width = 0.0f;
    float height = 0.0f; ///< line advance (canvas units)
    float ascent = 0.0f;
};

struct TextLayoutResult
{
    std::vector<TextLine> lines;
    float width = 0.0f;  ///< widest line
    float height = 0.0f; ///< sum of the line advances
};

/// Measures one run: metrics in pixels for a font, pixel size and text.
using MeasureFunction = std::function<TextMetrics(FontId, int, std::string_view)>;

struct TextLayoutInput
{
    std::string_view text;
    bool richText = true;
    FontId font = FontId::Text;
    int fontSize = 32;          ///< canvas units
    Color color = Color::black();
    float pixelsPerUnit = 1.0f; ///< window pixels per canvas unit
    float lineSpacing = 1.0f;
    std::optional<float> wrapWidth; ///< none: no wrapping
};

/// Lays text out in lines: rich text parsed, split into runs of the text and
/// the emoji font, broken greedily at spaces when it would pass `wrapWidth`
/// (a word wider than the width stays whole on its own line), and at '\n'.
TextLayoutResult LayoutText(const TextLayoutInput& input, const MeasureFunction& measure);

} // namespace UiInternal
