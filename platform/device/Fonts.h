#pragma once
/// Fonts, text metrics and the split of text into runs of the text font and
/// the colour-emoji font.

#include "platform/device/Texture.h"

#include <string>
#include <string_view>
#include <vector>

/// The fonts the device offers.
enum class FontId
{
    Text = 0, ///< the child-friendly text font (Comic Neue)
    Bold = 1, ///< its bold face
    Emoji = 2 ///< the colour emoji font (Noto Color Emoji)
};

/// Size of a piece of text, in pixels.
struct TextMetrics
{
    int width = 0;      ///< advance width of the whole text
    int height = 0;     ///< height of the rasterised texture (one line)
    int lineHeight = 0; ///< recommended distance between baselines
    int ascent = 0;     ///< baseline to the top of the line
    int descent = 0;    ///< baseline to the bottom of the line (positive)
    friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

/// A rasterised piece of text: the texture (owned by the device's text cache)
/// and its metrics. The texture is invalid for empty text.
struct TextTexture
{
    Texture texture;
    TextMetrics metrics;
};

/// A piece of text in one font.
struct TextRun
{
    FontId font = FontId::Text;
    std::string text;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits UTF-8 text into runs of `textFont` and runs of the emoji font, by
/// code point: pictographs, emoji modifiers and sequences (ZWJ, variation
/// selector 16, keycaps, flags) go to the emoji font. An invalid UTF-8 byte
/// becomes U+FFFD in a text run. Adjacent code points of one font form a run.
std::vector<TextRun> SplitTextRuns(std::string_view utf8, FontId textFont = FontId::Text);

/// Decodes UTF-8 into code points; an invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
