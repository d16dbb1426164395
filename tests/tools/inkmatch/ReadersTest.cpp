// The tool's readers: UNIPEN text and ink JSON, well-formed and malformed.
#include <gtest/gtest.h>

#include <random>

#include "tests/tools/inkmatch/Fixtures.h"
#include "recognition/core/Stroke.h"
#include "tools/inkmatch/InkFile.h"
#include "tools/inkmatch/Labels.h"
#include "tools/inkmatch/Unipen.h"

using namespace InkMatchTool;
using namespace InkMatchToolTest;

// Covers one well-formed file with two samples, where the second lacks the optional .COMMENT line,
// so values read for the first sample must not leak into the next one.
TEST(UnipenReader, ReadsSamplesWritersAndStrokesButNotPenUpTraces)
{
    // The text mixes CRLF and LF endings, doubled spaces and indented points on purpose; the
    // reader has to accept them all within one file.
    const std::string text = ".INCLUDE dene.doc\r\n"
                             ".LEXICON \"0\" \"1\"\r\n"
                             ".SEGMENT DIGIT    0 ? \"8\"\r\n"
                             ".COMMENT 8 12  224\r\n"
                             ".PEN_DOWN\r\n 267  333\r\n 266 342\r\n.PEN_UP\r\n 300 300\r\n"
                             ".PEN_DOWN\n 1 2\n.PEN_UP\n"
                             ".SEGMENT DIGIT 1 ? \"4\"\n"
                             ".PEN_DOWN\n 10.5 -3\n 11 4\n 12 5\n.PEN_UP\n";
    UnipenReadResult r = ParseUnipen(text, "d.unipen");
    ASSERT_TRUE(r.HasValue()) << r.Error();
    ASSERT_EQ(r.Value().size(), 2u);
    EXPECT_EQ(r.Value()[0].label, "8");
    // The writer is the second number of the .COMMENT line after the segment: "8 12  224" gives
    // "12".
    EXPECT_EQ(r.Value()[0].writer, "12");
    // Lines count from 1 and a sample carries the line of its .SEGMENT: .INCLUDE is 1, .LEXICON is
    // 2, so the first sample is at 3.
    EXPECT_EQ(r.Value()[0].line, 3);
    ASSERT_EQ(r.Value()[0].strokes.size(), 2u);
    ASSERT_EQ(r.Value()[0].strokes[0].size(), 2u); // the pen-up point 300 300 is not ink
    EXPECT_FLOAT_EQ(r.Value()[0].strokes[0][1].x, 266.0f);
    EXPECT_FLOAT_EQ(r.Value()[0].strokes[0][1].y, 342.0f);
    // No .COMMENT follows the second .SEGMENT, so the writer falls back to "unknown" instead of
    // keeping "12".
    EXPECT_EQ(r.Value()[1].writer, "unknown");
    ASSERT_EQ(r.Value()[1].strokes.size(), 1u);
    EXPECT_FLOAT_EQ(r.Value()[1].strokes[0][0].x, 10.5f);
    EXPECT_FLOAT_EQ(r.Value()[1].strokes[0][0].y, -3.0f);
}

// Each row breaks one rule of the format and pins the message for it, so rewording an error in the
// reader means changing this table too.
TEST(UnipenReader, MalformedInputIsOneLineNamingFileAndLine)
{
    struct Row
    {
        const char* name;
        std::string text;
        std::string expected; // fragment of the message after "bad.unipen: "
    };
    const std::string seg = ".SEGMENT DIGIT 0 ? \"3\"\n";
    const Row rows[] = {
        {"empty file", "", "no .SEGMENT samples found"},
        {"only a header", ".INCLUDE x\n.LEXICON \"1\"\n", "no .SEGMENT samples found"},
        {"pen down before a segment", ".PEN_DOWN\n1 2\n.PEN_UP\n", "line 1: .PEN_DOWN before any .SEGMENT"},
        {"stroke never ended", seg + ".PEN_DOWN\n1 2\n3 4\n", "line 2: stroke begun by .PEN_DOWN is not ended"},
        {"nested pen down", seg + ".PEN_DOWN\n1 2\n.PEN_DOWN\n", "line 4: .PEN_DOWN inside a stroke"},
        {"pen up alone", seg + ".PEN_UP\n", "line 2: .PEN_UP without .PEN_DOWN"},
        {"segment inside a stroke", seg + ".PEN_DOWN\n1 2\n" + seg, "line 4: .SEGMENT inside a stroke"},
        {"word for a point", seg + ".PEN_DOWN\n12 abc\n.PEN_UP\n", "line 3: expected a point"},
        {"one number", seg + ".PEN_DOWN\n12\n.PEN_UP\n", "line 3: expected a point"},
        {"not a number", seg + ".PEN_DOWN\nnan 4\n.PEN_UP\n", "line 3: expected a point"},
        {"infinite", seg + ".PEN_DOWN\n1 inf\n.PEN_UP\n", "line 3: expected a point"},
        {"huge", seg + ".PEN_DOWN\n1e30 4\n.PEN_UP\n", "line 3: expected a point"},
        {"trailing junk in a number", seg + ".PEN_DOWN\n12x 4\n.PEN_UP\n", "line 3: expected a point"},
        {"segment without a label", ".SEGMENT DIGIT 0 ?\n.PEN_DOWN\n1 2\n.PEN_UP\n", "line 1: .SEGMENT has no quoted label"},
        {"empty label", ".SEGMENT DIGIT 0 ? \"\"\n", "line 1: .SEGMENT has an empty label"},
        {"segment without strokes", seg + seg + ".PEN_DOWN\n1 2\n.PEN_UP\n", "line 1: sample \"3\" has no strokes"},
        {"last segment without strokes", seg + ".PEN_DOWN\n1 2\n.PEN_UP\n" + seg, "line 5: sample \"3\" has no strokes"},
        {"stroke without points", seg + ".PEN_DOWN\n.PEN_UP\n", "line 2: stroke has no points"},
        {"NUL byte", seg + ".PEN_DOWN\n1 2" + std::string(1, '\0') + "\n.PEN_UP\n", "line 3: contains a NUL byte"},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\xff\xfe", 10), "line 1: expected a point"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        UnipenReadResult r = ParseUnipen(row.text, "bad.unipen");
        EXPECT_FALSE(r.HasValue());
        EXPECT_EQ(r.Error().find('\n'), std::string::npos) << r.Error();
        // File name and fragment are searched for as one string, so nothing may stand between
        // them, while the message may go on after the fragment.
        EXPECT_NE(r.Error().find("bad.unipen: " + row.expected), std::string::npos) << r.Error();
    }
}

// Damage can leave a file that is still well-formed, so the test accepts either outcome and checks
// only what must hold for each: complete samples on success, a message that starts with the file
// name on failure.
TEST(UnipenReader, RandomlyDamagedFilesNeverCrashAndAlwaysAnswer)
{
    std::vector<Sample> samples;
    for (int i = 0; i < 6; ++i)
        samples.push_back({std::to_string(i % 2 ? 1 : 0), "w" + std::to_string(i), OnTablet(Shape(i % 2 ? 1 : 0), 50, 50, 300)});
    const std::string good = UnipenText(samples);
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distribution's mapping may differ between libraries.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round)
    {
        std::string text = good;
        // Both bounds are inclusive, so the last valid index is size() - 1. The range is taken
        // from the fresh copy, before this round's damage changes the length.
        std::uniform_int_distribution<size_t> at(0, text.size() - 1);
        switch (round % 3)
        {
        // The new byte is drawn from all 256 values, so now and then it equals the old one and the
        // text stays intact.
        case 0: text[at(rng)] = static_cast<char>(rng() & 0xFF); break;   // flip a byte
        // The new length runs from 0 to size() - 1, so at least one byte is lost and the empty
        // file can come up as well.
        case 1: text.resize(at(rng)); break;                              // truncate
        // The piece is 1 to 40 bytes long; erase stops at the end of the text when fewer remain.
        default: text.erase(at(rng), 1 + rng() % 40); break;              // cut a piece out
        }
        UnipenReadResult r = ParseUnipen(text, "f.unipen");
        if (r.HasValue())
        {
            // A successful result promises at least one sample, at least one stroke in each sample
            // and at least one point in each stroke, so callers may index the first of each.
            ASSERT_FALSE(r.Value().empty());
            for (const UnipenSample& s : r.Value())
            {
                ASSERT_FALSE(s.strokes.empty());
                for (const auto& stroke : s.strokes)
                    ASSERT_FALSE(stroke.empty());
            }
        }
        else
        {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // "starts with" check.
            ASSERT_EQ(r.Error().rfind("f.unipen: ", 0), 0u) << r.Error();
        }
    }
}

// These errors concern the path as a whole, so they carry no line number. A folder needs its own
// check because Linux lets one be opened for reading and fails only at the read.
TEST(UnipenReader, MissingFileAndFolderAreNamed)
{
    UnipenReadResult missing = ReadUnipenFile("/nonexistent/inkmatch/x.unipen");
    EXPECT_EQ(missing.Error(), "/nonexistent/inkmatch/x.unipen: cannot open the file");
    UnipenReadResult folder = ReadUnipenFile("/tmp");
    EXPECT_EQ(folder.Error(), "/tmp: is a folder, not a file");
}

TEST(DigitLabels, AcceptsOnlySingleDigits)
{
    auto sample = [](std::string label) {
        UnipenSample s;
        s.label = std::move(label);
        s.line = 9;
        return s;
    };
    std::vector<int> digits;
    // The function returns an error or nothing, so false means success; the digits come back
    // through the last argument in sample order.
    EXPECT_FALSE(DigitLabels({sample("0"), sample("9"), sample("4")}, "d.unipen", digits));
    EXPECT_EQ(digits, (std::vector<int>{0, 9, 4}));
    // The label must be exactly one character from 0 to 9: " 1" fails because spaces are not
    // trimmed, and "12" because it is longer.
    for (const char* bad : {"12", "a", "-1", " 1"})
    {
        SCOPED_TRACE(bad);
        // The valid "1" comes first, so the error has to come from checking the samples after the
        // first as well.
        auto error = DigitLabels({sample("1"), sample(bad)}, "d.unipen", digits);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, "d.unipen: line 9: label \"" + std::string(bad) + "\" is not a digit 0-9");
    }
}

TEST(InkReader, ReadsStrokesInOrder)
{
    // The unknown key "extra" must be ignored, and 1e-3 shows that exponent notation is accepted.
    InkReadResult r = ParseInk(R"({"strokes": [[[0, 0], [0.5, -0.25]], [[1e-3, 2]]], "extra": true})", "ink.json");
    ASSERT_TRUE(r) << r.Error();
    ASSERT_EQ(r.Value().size(), 2u);
    ASSERT_EQ(r.Value()[0]->Length(), 2);
    // The result holds pointers to strokes, hence the dereference before the point index.
    EXPECT_FLOAT_EQ((*r.Value()[0])[1].x, 0.5f);
    EXPECT_FLOAT_EQ((*r.Value()[0])[1].y, -0.25f);
    ASSERT_EQ(r.Value()[1]->Length(), 1);
    EXPECT_FLOAT_EQ((*r.Value()[1])[0].y, 2.0f);
}

TEST(InkReader, MalformedInkIsOneLineNamingTheFile)
{
    struct Row
    {
        const char* name;
        std::string text;
        // Start of the whole message, file name included. Rows that give only "ink.json: " leave
        // the rest of the wording open.
        std::string expected;
    };
    // The two large numbers fail at different stages: 1e400 does not fit a double, while 1e300
    // does but exceeds the float maximum of about 3.4e38, so it is refused as a point. The nesting
    // row is balanced JSON 100000 levels deep; a reader that recursed once per level could run out
    // of stack before it reported the wrong outer type.
    const Row rows[] = {
        {"empty", "", "ink.json: "},
        {"truncated", R"({"strokes": [[[0, 0], [1)", "ink.json: parse error"},
        {"not an object", "[1, 2]", "ink.json: expected an object with \"strokes\""},
        {"no strokes key", R"({"points": []})", "ink.json: expected an object with \"strokes\""},
        {"strokes not a list", R"({"strokes": 3})", "ink.json: \"strokes\" is not a list of strokes"},
        {"no strokes", R"({"strokes": []})", "ink.json: the drawing has no strokes"},
        {"stroke not a list", R"({"strokes": [5]})", "ink.json: stroke 0 is not a list of points"},
        {"empty stroke", R"({"strokes": [[[0, 0]], []]})", "ink.json: stroke 1 has no points"},
        {"point of three", R"({"strokes": [[[0, 0, 0]]]})", "ink.json: stroke 0: point 0 is not [x, y]"},
        {"point of text", R"({"strokes": [[[0, 0], ["a", 1]]]})", "ink.json: stroke 0: point 1 is not [x, y]"},
        {"overflowing number", R"({"strokes": [[[1e400, 0]]]})", "ink.json: "},
        {"float beyond single precision", R"({"strokes": [[[1e300, 0]]]})", "ink.json: stroke 0: point 0 is not [x, y]"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "ink.json: expected an object"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        InkReadResult r = ParseInk(row.text, "ink.json");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.Error().find('\n'), std::string::npos) << r.Error();
        EXPECT_EQ(r.Error().rfind(row.expected, 0), 0u) << r.Error();
    }
}
