/*
 * Turns a tagged string into styled spans, and spans into lines of positioned pieces.
 * ParseRichText keeps a stack of open tags and cuts the text at each tag it recognises. LayoutText
 * splits the spans into word, space and newline tokens, measures them in pixels through the
 * supplied function, converts to canvas units and fills lines greedily.
 */
#include "platform/ui/internal/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace UiInternal
{
namespace
{
enum class TagKind
{
    Bold,
    Color,
    Size
};

// Only the field that matches `kind` is read; a bold tag uses neither.
struct OpenTag
{
    TagKind kind;
    Color color;
    int size = 0;
};

std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::optional<Color> ParseHexColor(std::string_view value)
{
    // Removes one pair of matching quotes. The size test keeps a single quote character from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty() || value.front() != '#')
        return std::nullopt;
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8)
        return std::nullopt;
    // Alpha stays 255 when only six digits are given: #ff8000 becomes 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); i += 2)
    {
        const auto hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
        if (!hi || !lo)
            return std::nullopt;
        bytes[i / 2] = *hi * 16 + *lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

/// Largest size a <size=N> tag may ask for (canvas units); larger values are taken literally.
constexpr int kMaxTagSize = 1000;

std::optional<int> ParseSize(std::string_view value)
{
    int size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // from_chars stops at the first character that is not part of the number, so the `end` test
    // rejects 40px. Overflow arrives through `error`. A rejected size leaves the whole tag in the
    // text as written.
    if (error != std::errc() || end != value.data() + value.size() || size <= 0 || size > kMaxTagSize)
        return std::nullopt;
    return size;
}

StyledSpan StyleOf(const std::vector<OpenTag>& stack)
{
    StyledSpan style;
    // Runs from the outermost tag to the innermost, so the last one of each kind wins: size 20
    // inside size 40 gives 20, and closing it brings 40 back.
    for (const OpenTag& tag : stack)
    {
        if (tag.kind == TagKind::Bold)
            style.bold = true;
        else if (tag.kind == TagKind::Color)
            style.color = tag.color;
        else
            style.size = tag.size;
    }
    return style;
}

void Append(std::vector<StyledSpan>& spans, const std::vector<OpenTag>& stack, std::string_view text)
{
    if (text.empty())
        return;
    StyledSpan style = StyleOf(stack);
    if (!spans.empty())
    {
        // Text in the same style joins the previous span, so an empty bold pair in the middle of a
        // word does not split it.
        StyledSpan& last = spans.back();
        if (last.bold == style.bold && last.color == style.color && last.size == style.size)
        {
            last.text.append(text);
            return;
        }
    }
    style.text = std::string(text);
    spans.push_back(std::move(style));
}

/// Applies the tag `body` (between '<' and '>') to the stack; false when it is not a tag of the subset.
bool ApplyTag(std::string_view body, std::vector<OpenTag>& stack)
{
    auto close = [&](TagKind kind) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (it->kind == kind)
            {
                // A reverse iterator's base() points one past its element, hence the step by next.
                // Erasing from the middle lets tags close out of order: closing bold keeps a
                // colour that was opened after it.
                stack.erase(std::next(it).base());
                return true;
            }
        // A closing tag with no open partner is not a tag, so it stays visible as text.
        return false;
    };
    if (body == "b")
    {
        stack.push_back({TagKind::Bold, {}, 0});
        return true;
    }
    if (body == "/b")
        return close(TagKind::Bold);
    if (body == "/color")
        return close(TagKind::Color);
    if (body == "/size")
        return close(TagKind::Size);
    if (body.starts_with("color="))
    {
        const auto color = ParseHexColor(body.substr(6));
        if (!color)
            return false;
        stack.push_back({TagKind::Color, *color, 0});
        return true;
    }
    if (body.starts_with("size="))
    {
        const auto size = ParseSize(body.substr(5));
        if (!size)
            return false;
        stack.push_back({TagKind::Size, {}, *size});
        return true;
    }
    return false;
}

enum class TokenKind
{
    Word,
    Space,
    Newline
};

struct Token
{
    TokenKind kind = TokenKind::Word;
    FontId font = FontId::Text;
    int pixelSize = 1;
    Color color;
    std::string text;
    float width = 0.0f;
    float ascent = 0.0f;
    float lineHeight = 0.0f;
};
} // namespace

std::vector<StyledSpan> ParseRichText(std::string_view text)
{
    std::vector<StyledSpan> spans;
    std::vector<OpenTag> stack;
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        const std::size_t end = text.find('>', i + 1);
        // With no '>' left, no later tag can be complete either; the rest is literal.
        if (end == std::string_view::npos)
            break;
        const std::string_view body = text.substr(i + 1, end - i - 1);
        // The literal text before the tag takes the style in force before it.
        std::vector<OpenTag> before = stack;
        // A rejected body leaves the stack unchanged and advances the scan by one character only.
        // When a stray '<' comes before a real tag, the first body reaches to that tag's '>' and
        // fails, and the scan then finds the tag's own '<'.
        if (ApplyTag(body, stack))
        {
            Append(spans, before, text.substr(literalStart, i - literalStart));
            i = end + 1;
            literalStart = i;
        }
        else
            ++i;
    }
    Append(spans, stack, text.substr(literalStart));
    return spans;
}

TextLayoutResult LayoutText(const TextLayoutInput& input, const MeasureFunction& measure)
{
    const float ppu = input.pixelsPerUnit > 0.0f ? input.pixelsPerUnit : 1.0f;
    std::vector<StyledSpan> spans;
    if (input.richText)
        spans = ParseRichText(input.text);
    else if (!input.text.empty())
        spans.push_back(StyledSpan{std::string(input.text), false, std::nullopt, std::nullopt});

    // 1. Tokens: words, runs of spaces and line breaks, each in one font and size.
    std::vector<Token> tokens;
    auto makeToken = [&](TokenKind kind, FontId font, int pixelSize, Color color, std::string text) {
        Token t;
        t.kind = kind;
        t.font = font;
        t.pixelSize = pixelSize;
        t.color = color;
        t.text = std::move(text);
        // A newline has no width but needs a height for blank lines, so a space is measured in its
        // place.
        const TextMetrics m = measure(font, pixelSize, kind == TokenKind::Newline ? std::string_view(" ") : std::string_view(t.text));
        t.width = kind == TokenKind::Newline ? 0.0f : static_cast<float>(m.width) / ppu;
        t.ascent = static_cast<float>(m.ascent) / ppu;
        t.lineHeight = static_cast<float>(std::max(m.lineHeight, m.height)) / ppu * input.lineSpacing;
        tokens.push_back(std::move(t));
    };
    for (const StyledSpan& span : spans)
    {
        const FontId font = span.bold ? FontId::Bold : input.font;
        const float units = static_cast<float>(span.size.value_or(input.fontSize));
        // Fonts are measured in whole pixels, at least 1: 48 units at 1.5 pixels per unit ask for
        // 72.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(units * ppu)));
        const Color color = span.color.value_or(input.color);
        for (const TextRun& run : SplitTextRuns(span.text, font))
        {
            if (run.font == FontId::Emoji)
            {
                // The whole emoji run is one word, so a line never breaks inside it.
                makeToken(TokenKind::Word, run.font, pixelSize, color, run.text);
                continue;
            }
            std::size_t p = 0;
            while (p < run.text.size())
            {
                const char c = run.text[p];
                std::size_t q = p;
                if (c == '\n')
                {
                    makeToken(TokenKind::Newline, run.font, pixelSize, color, {});
                    ++p;
                    continue;
                }
                const bool space = c == ' ';
                // Extends the token while the characters stay all spaces or all non-spaces,
                // stopping at a newline.
                while (q < run.text.size() && run.text[q] != '\n' && (run.text[q] == ' ') == space)
                    ++q;
                makeToken(space ? TokenKind::Space : TokenKind::Word, run.font, pixelSize, color, run.text.substr(p, q - p));
                p = q;
            }
        }
    }

    // 2. Greedy line breaking at spaces; words glued across style changes stay together.
    TextLayoutResult result;
    // Points into `tokens`, which must not grow from here on or the pointers would dangle.
    std::vector<const Token*> line;
    float defaultLineHeight = 0.0f, defaultAscent = 0.0f;
    {
        const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(input.fontSize) * ppu)));
        const TextMetrics m = measure(input.font, px, " ");
        defaultLineHeight = static_cast<float>(std::max(m.lineHeight, m.height)) / ppu * input.lineSpacing;
        defaultAscent = static_cast<float>(m.ascent) / ppu;
    }
    auto finishLine = [&](const Token* newline) {
        // Spaces at the end of a line are dropped so they do not count in its width, which would
        // shift centred and right-aligned text.
        while (!line.empty() && line.back()->kind == TokenKind::Space)
            line.pop_back();
        TextLine out;
        float x = 0.0f;
        for (const Token* t : line)
        {
            out.height = std::max(out.height, t->lineHeight);
            out.ascent = std::max(out.ascent, t->ascent);
            if (!out.pieces.empty())
            {
                TextPiece& last = out.pieces.back();
                // Neighbours with equal font, size and colour become one piece, so a line in a
                // single style is drawn as one run, its spaces included.
                if (last.font == t->font && last.pixelSize == t->pixelSize && last.color == t->color)
                {
                    last.text += t->text;
                    last.width += t->width;
                    x += t->width;
                    continue;
                }
            }
            out.pieces.push_back(TextPiece{t->font, t->pixelSize, t->color, t->text, x, t->width, t->ascent});
            x += t->width;
        }
        out.width = x;
        // A blank line takes its height from the newline that ends it, so it follows that text's
        // size; without one the label's default applies.
        if (line.empty())
        {
            out.height = newline ? newline->lineHeight : defaultLineHeight;
            out.ascent = newline ? newline->ascent : defaultAscent;
        }
        result.width = std::max(result.width, out.width);
        result.height += out.height;
        result.lines.push_back(std::move(out));
        line.clear();
    };

    float x = 0.0f;
    bool lineHasWord = false;
    std::size_t i = 0;
    while (i < tokens.size())
    {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Newline)
        {
            finishLine(&t);
            x = 0.0f;
            lineHasWord = false;
            ++i;
            continue;
        }
        if (t.kind == TokenKind::Space)
        {
            // Spaces before the first word of a line are dropped, so text or a paragraph cannot be
            // indented with them.
            if (lineHasWord)
            {
                line.push_back(&t);
                x += t.width;
            }
            ++i;
            continue;
        }
        // A group of adjacent word tokens (no space between them) breaks as one.
        std::size_t j = i;
        float groupWidth = 0.0f;
        while (j < tokens.size() && tokens[j].kind == TokenKind::Word)
            groupWidth += tokens[j++].width;
        constexpr float kFitEpsilon = 0.01f; // canvas units; absorbs rounding of the measured widths
        // Example: with a wrap width of 100 and x at 60, a group of 40 still fits and one of 45
        // moves to the next line. A group wider than the whole width is placed on a line of its
        // own and sticks out; testing lineHasWord avoids an empty line before it.
        if (input.wrapWidth && lineHasWord && x + groupWidth > *input.wrapWidth + kFitEpsilon)
        {
            finishLine(nullptr);
            x = 0.0f;
        }
        for (std::size_t k = i; k < j; ++k)
        {
            line.push_back(&tokens[k]);
            x += tokens[k].width;
        }
        lineHasWord = true;
        i = j;
    }
    // Besides the unfinished last line, this covers text made only of spaces, which gives one
    // blank line, and a trailing newline, which opens another: "a" plus a newline has two lines.
    if (!line.empty() || result.lines.empty() || (!tokens.empty() && tokens.back().kind == TokenKind::Newline))
        finishLine(nullptr);
    // The call above has just added a blank line of default height for lack of lines, so the
    // result is reset.
    if (tokens.empty())
    {
        // Empty text has no lines and no size.
        result = TextLayoutResult{};
    }
    return result;
}

} // namespace UiInternal
