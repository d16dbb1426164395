#include "platform/device/Fonts.h"

namespace
{
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kVariationSelector16 = 0xFE0F; // "show as emoji"
constexpr char32_t kKeycap = 0x20E3;

// Code points drawn as colour pictures. The ranges follow the blocks that
// hold Emoji_Presentation characters; text-style symbols (©, ™, arrows, the
// maths operators + − × ÷ =) stay in the text font.
bool IsPictograph(char32_t c)
{
    return (c >= 0x1F300 && c <= 0x1F5FF)    // misc symbols and pictographs
        || (c >= 0x1F600 && c <= 0x1F64F)    // emoticons
        || (c >= 0x1F680 && c <= 0x1F6FF)    // transport and map
        || (c >= 0x1F900 && c <= 0x1F9FF)    // supplemental symbols and pictographs
        || (c >= 0x1FA70 && c <= 0x1FAFF)    // symbols and pictographs extended-A
        || (c >= 0x1F1E6 && c <= 0x1F1FF)    // regional indicators (flags)
        || (c >= 0x1F004 && c <= 0x1F0CF)    // mahjong, playing cards
        || (c >= 0x1F170 && c <= 0x1F251)    // enclosed alphanumeric supplement
        || (c >= 0x2600 && c <= 0x27BF)      // misc symbols, dingbats (☀ ⭐ ✅ ❤)
        || (c >= 0x2B00 && c <= 0x2BFF)      // ⭐ ⬛ and friends
        || (c >= 0x1F3FB && c <= 0x1F3FF);   // skin tone modifiers
}

// Marks that join the previous code point's run whatever it is.
bool IsEmojiContinuation(char32_t c)
{
    return c == kZeroWidthJoiner || c == kVariationSelector16 || c == kKeycap
        || (c >= 0xE0020 && c <= 0xE007F); // tag sequences (subdivision flags)
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at `i` and advances `i` past it. An invalid or
// truncated sequence takes one byte and decodes as U+FFFD.
char32_t DecodeOne(std::string_view s, std::size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07; minimum = 0x10000; }
    if (extra == 0 || s.size() - i <= extra) // unknown lead byte or truncated sequence
    {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k <= extra; ++k)
    {
        const unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80)
        {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return c;
}

bool IsKeycapBase(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*';
}
} // namespace

std::u32string DecodeUtf8(std::string_view utf8)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size())
        out += DecodeOne(utf8, i);
    return out;
}

std::vector<TextRun> SplitTextRuns(std::string_view utf8, FontId textFont)
{
    const std::u32string points = DecodeUtf8(utf8);
    std::vector<TextRun> runs;
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const char32_t c = points[k];
        FontId font = IsPictograph(c) ? FontId::Emoji : textFont;
        if (IsEmojiContinuation(c) && !runs.empty())
            font = runs.back().font;
        // A keycap ("1️⃣" = digit, optional VS16, U+20E3) is one emoji.
        if (IsKeycapBase(c))
        {
            const std::size_t mark = (k + 1 < points.size() && points[k + 1] == kVariationSelector16) ? k + 2 : k + 1;
            if (mark < points.size() && points[mark] == kKeycap)
                font = FontId::Emoji;
        }
        if (runs.empty() || runs.back().font != font)
            runs.push_back(TextRun{font, {}});
        AppendUtf8(runs.back().text, c);
    }
    return runs;
}
