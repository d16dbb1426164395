#include "platform/ui/internal/RichText.h"

#include <gtest/gtest.h>

#include <cmath>

using UiInternal::StyledSpan;

namespace
{
// An empty colour or size means that the span sets no override of its own, which differs from
// explicitly setting the default value.
StyledSpan Span(std::string text, bool bold = false, std::optional<Color> color = std::nullopt,
    std::optional<int> size = std::nullopt)
{
    return StyledSpan{std::move(text), bold, color, size};
}

TEST(RichText, ParsesTheTagSubsetAndKeepsEverythingElseLiteral)
{
    const Color red = Color::FromBytes(255, 0, 0);
    // A tag that is unknown or has an invalid value stays in the text, and so does its closing
    // tag, all within a single span. Sizes 0 and 99999 are refused this way. An unclosed tag, by
    // contrast, applies to the end, and empty input gives no spans at all.
    struct Row
    {
        const char* input;
        std::vector<StyledSpan> spans;
    } rows[] = {
        {"plain", {Span("plain")}},
        {"a <b>bold</b> word", {Span("a "), Span("bold", true), Span(" word")}},
        {"<color=#ff0000>red</color>", {Span("red", false, red)}},
        {"<color=#ff000080>half</color>", {Span("half", false, Color::FromBytes(255, 0, 0, 128))}},
        {"<size=20>small</size>", {Span("small", false, std::nullopt, 20)}},
        {"<b><color=#ff0000>both</color> bold</b>", {Span("both", true, red), Span(" bold", true)}},
        {"<i>unknown</i>", {Span("<i>unknown</i>")}},
        {"<color=red>named</color>", {Span("<color=red>named</color>")}},
        {"<size=0>zero</size>", {Span("<size=0>zero</size>")}},
        {"<size=99999>huge</size>", {Span("<size=99999>huge</size>")}},
        {"stray </b> close", {Span("stray </b> close")}},
        {"<b>unclosed", {Span("unclosed", true)}},
        {"a < b > c", {Span("a < b > c")}},
        {"open <", {Span("open <")}},
        {"", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(UiInternal::ParseRichText(row.input), row.spans);
    }
}

/// Fixed metrics: every byte 10 px wide, lines 20 px high with ascent 16.
TextMetrics FixedMeasure(FontId, int pixelSize, std::string_view text)
{
    const float scale = static_cast<float>(pixelSize) / 20.0f;
    TextMetrics m;
    m.width = static_cast<int>(std::lround(10.0f * scale * static_cast<float>(text.size())));
    m.height = m.lineHeight = static_cast<int>(std::lround(20.0f * scale));
    m.ascent = static_cast<int>(std::lround(16.0f * scale));
    return m;
}

// Joins the pieces of each line so that line breaks can be compared without regard to where styles
// split the text. A blank line yields an empty string.
std::vector<std::string> LineTexts(const UiInternal::TextLayoutResult& r)
{
    std::vector<std::string> out;
    for (const auto& line : r.lines)
    {
        std::string s;
        for (const auto& piece : line.pieces)
            s += piece.text;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, WrapsGreedilyAtSpacesAndLineBreaks)
{
    // "one two" is 7 bytes, so 70 wide: it fits a limit of exactly 70 but not 69. The space at a
    // break is dropped, and a word wider than the limit stays whole. A style change is no place to
    // break: "gluedbold" is 90 wide and stays together under 95.
    struct Row
    {
        const char* text;
        std::optional<float> wrap;
        std::vector<std::string> lines;
    } rows[] = {
        {"one two three", std::nullopt, {"one two three"}},
        {"one two three", 70.0f, {"one two", "three"}},
        {"one two three", 69.0f, {"one", "two", "three"}},
        {"unbreakable", 30.0f, {"unbreakable"}},
        {"a\nb", std::nullopt, {"a", "b"}},
        {"a\n\nb", std::nullopt, {"a", "", "b"}},
        {"glued<b>bold</b> next", 95.0f, {"gluedbold", "next"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        UiInternal::TextLayoutInput input;
        input.text = row.text;
        input.fontSize = 20;
        input.wrapWidth = row.wrap;
        const auto result = UiInternal::LayoutText(input, &FixedMeasure);
        EXPECT_EQ(LineTexts(result), row.lines);
        // Blank lines take a full line height too, so the height depends only on the number of
        // lines.
        EXPECT_FLOAT_EQ(result.height, 20.0f * static_cast<float>(row.lines.size()));
    }
}

TEST(TextLayout, StylesBecomePiecesInCanvasUnits)
{
    UiInternal::TextLayoutInput input;
    input.text = "ab<size=40><color=#00ff00>cd</color></size>";
    input.fontSize = 20;
    input.color = Color::black();
    // Sizes 20 and 40 are measured at 10 and 20 pixels, then converted back by dividing by 0.5.
    // "ab" is 10 pixels, hence 20 units; "cd" is 20 pixels, hence 40 units, and starts where "ab"
    // ends.
    input.pixelsPerUnit = 0.5f; // rasterised at half the canvas size
    const auto result = UiInternal::LayoutText(input, &FixedMeasure);
    ASSERT_EQ(result.lines.size(), 1u);
    const auto& pieces = result.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].pixelSize, 10);
    EXPECT_EQ(pieces[1].pixelSize, 20);
    EXPECT_FLOAT_EQ(pieces[0].width, 20.0f);
    EXPECT_FLOAT_EQ(pieces[1].x, 20.0f);
    EXPECT_FLOAT_EQ(pieces[1].width, 40.0f);
    EXPECT_EQ(pieces[1].color, Color::FromBytes(0, 255, 0));
    EXPECT_FLOAT_EQ(result.lines[0].height, 40.0f) << "the tallest run sets the line";
    EXPECT_FLOAT_EQ(result.width, 60.0f);
}

TEST(TextLayout, EmojiGoToTheEmojiFont)
{
    UiInternal::TextLayoutInput input;
    input.text = "fish \xF0\x9F\x90\x9F!";
    const auto result = UiInternal::LayoutText(input, &FixedMeasure);
    ASSERT_EQ(result.lines.size(), 1u);
    const auto& pieces = result.lines[0].pieces;
    // The font changes twice without any tag, so one plain run becomes three pieces.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].font, FontId::Text);
    EXPECT_EQ(pieces[1].font, FontId::Emoji);
    // The four bytes must stay together, since splitting them would leave invalid UTF-8 in both
    // pieces.
    EXPECT_EQ(pieces[1].text, "\xF0\x9F\x90\x9F");
    EXPECT_EQ(pieces[2].text, "!");
}
} // namespace
