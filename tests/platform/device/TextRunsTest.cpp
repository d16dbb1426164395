/*
 * Checks how UTF-8 text is split into runs for a text font and the emoji font, and how its bytes
 * are decoded into code points. Joined in order, the runs give back the input, with U+FFFD in
 * place of bytes that cannot be decoded.
 */
#include "platform/device/Fonts.h"

#include <gtest/gtest.h>

namespace
{
struct RunCase
{
    const char* name;
    std::string text;
    std::vector<TextRun> runs;
};
} // namespace

TEST(SplitTextRuns, SeparatesEmojiFromText)
{
    const FontId T = FontId::Text;
    const FontId E = FontId::Emoji;
    // Being outside ASCII does not make a character an emoji: the minus, times and division signs
    // stay text. A keycap is recognised only by what follows its digit, so "1" leaves the text run
    // while "2" stays. Each invalid byte gets its own U+FFFD, two for a sequence cut after two
    // bytes. The literal around \xFF is split because b would otherwise be read as another hex
    // digit.
    const RunCase cases[] = {
        {"empty", "", {}},
        {"digits and operators stay text", "12 + 3 \xE2\x88\x92 4 \xC3\x97 5 \xC3\xB7 6 = 7", {{T, "12 + 3 \xE2\x88\x92 4 \xC3\x97 5 \xC3\xB7 6 = 7"}}},
        {"one pictograph", "\xF0\x9F\x90\x9F", {{E, "\xF0\x9F\x90\x9F"}}},
        {"text, emoji, text", "3 \xF0\x9F\x90\x9F fish", {{T, "3 "}, {E, "\xF0\x9F\x90\x9F"}, {T, " fish"}}},
        {"adjacent emoji form one run", "\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E", {{E, "\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E"}}},
        // woman ZWJ girl: the joiner keeps the sequence in one run.
        {"zwj sequence", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", {{E, "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"}}},
        // red heart + VS16
        {"variation selector follows", "a\xE2\x9D\xA4\xEF\xB8\x8F", {{T, "a"}, {E, "\xE2\x9D\xA4\xEF\xB8\x8F"}}},
        // keycap one: "1" VS16 U+20E3, after plain text "2"
        {"keycap takes its digit", "21\xEF\xB8\x8F\xE2\x83\xA3", {{T, "2"}, {E, "1\xEF\xB8\x8F\xE2\x83\xA3"}}},
        {"skin tone modifier", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", {{E, "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}}},
        {"invalid byte becomes U+FFFD", "a\xFF" "b", {{T, "a\xEF\xBF\xBD" "b"}}},
        {"truncated sequence", "a\xF0\x9F", {{T, "a\xEF\xBF\xBD\xEF\xBF\xBD"}}},
        {"overlong form rejected", "\xC0\xAF", {{T, "\xEF\xBF\xBD\xEF\xBF\xBD"}}},
    };
    for (const RunCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitTextRuns(c.text), c.runs);
    }
}

TEST(SplitTextRuns, UsesTheGivenTextFont)
{
    // The space before the emoji stays in the bold run.
    const std::vector<TextRun> expected = {{FontId::Bold, "ok "}, {FontId::Emoji, "\xE2\xAD\x90"}};
    EXPECT_EQ(SplitTextRuns("ok \xE2\xAD\x90", FontId::Bold), expected);
}

TEST(DecodeUtf8, DecodesEveryLength)
{
    // The four characters take one, two, three and four bytes.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F"), std::u32string(U"a\u00E9\u20AC\U0001F41F"));
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD")); // a surrogate is not a character
}
