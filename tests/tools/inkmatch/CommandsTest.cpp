// The inkmatch executable end to end: match, eval and train on fixtures the
// tests write themselves, the help texts, and every bad-input path.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "recognition/assets/GlyphAssets.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "tests/tools/inkmatch/Fixtures.h"
#include "tests/tools/inkmatch/ToolProcess.h"

using namespace InkMatchToolTest;
using nlohmann::json;

namespace
{

// Each name is passed as the --method value. The "legendre" prefix matters: the match test uses it
// to tell which default threshold to expect.
const std::vector<std::string> kAllMethods = {"sqr-distance", "sqr-memory", "dtw", "dtw-memory", "legendre",
                                              "legendre-sobolev"};

/// A drawing in a field's frame: the shape centred and scaled to the glyph square.
Strokes InFieldFrame(const Strokes& shape)
{
    // The input is taken by const reference and copied, so the caller's shape stays usable.
    // Subtracting 0.5 moves the unit square onto one centred on the origin: (0, 1) becomes (-0.5,
    // 0.5).
    Strokes out = shape;
    for (auto& stroke : out)
        for (Pt& p : stroke)
            p = {p.x - 0.5f, p.y - 0.5f};
    return out;
}

// Parses without exceptions: malformed output gives a discarded value, for which is_object() is
// false, so a test can fail with the raw text as its message instead of ending in a throw.
json ParseOut(const ProcessResult& r)
{
    return json::parse(r.out, nullptr, false);
}

/// Samples whose outcome is known with the digit set {0, 1, 7, 4}:
/// five drawn as their own digit (correct), a "1" written as an oval (wrong),
/// a flat "0" far from every template (rejected), a three-stroke "7" (no match).
std::vector<Sample> KnownSamples()
{
    // Order and writers matter as well as digits. Writers 11 and 13 own three samples each and 12
    // owns two, and the adapt test splits each writer's samples into halves. By digit there are
    // three 0s, two 1s, two 7s and one 4, which are the denominators of the per-digit checks.
    std::vector<Sample> s;
    s.push_back({"0", "11", OnTablet(Shape(0, 0.2f), 100, 100, 300)});
    s.push_back({"0", "12", OnTablet(Shape(0, 0.8f), 20, 200, 250)});
    s.push_back({"1", "11", OnTablet(Shape(1, 0.5f), 200, 100, 300)});
    s.push_back({"7", "12", OnTablet(Shape(7, 0.4f), 50, 50, 400)});
    s.push_back({"4", "11", OnTablet(Shape(4, 0.3f), 80, 90, 300)});
    s.push_back({"1", "13", OnTablet(Shape(0, 0.5f), 100, 100, 300)});
    Strokes flat = OnTablet(Shape(0, 0.0f), 100, 100, 300);
    // Keeps 15% of each point's distance from the line y = 200, so y = 400 becomes 230. The width
    // is unchanged, which leaves an oval too flat to pass the threshold yet still closest to the 0
    // template.
    for (Pt& p : flat[0])
        p.y = 200 + (p.y - 200) * 0.15f;
    s.push_back({"0", "13", flat});
    Strokes three = OnTablet(Shape(7), 100, 100, 300);
    // The two extra strokes bring the drawing to a stroke count that no template in the set has.
    // It therefore has nothing to be compared with, which is a different outcome from a match that
    // costs too much.
    three.push_back(OnTablet(Shape(1), 300, 100, 100)[0]);
    three.push_back(OnTablet(Shape(1), 350, 100, 100)[0]);
    s.push_back({"7", "13", three});
    return s;
}

} // namespace

// Googletest builds a new fixture object for every test, so each one gets its own folder and its
// own copy of the digit set, and files written by one test can't affect another.
class InkmatchCommand : public ::testing::Test
{
protected:
    // Must stay declared before setPath, whose initialiser writes into this folder; members are
    // initialised in declaration order.
    TempFolder folder;
    // The list order fixes the template slots: 0 is slot 0, 1 is slot 1, 7 is slot 2 and 4 is slot
    // 3. Putting 7 before 4 makes a slot differ from its digit, so a mix-up of "index" and
    // "number" shows.
    std::string setPath = folder.Write("digits.json", DigitSetJson({0, 1, 7, 4}));
};

// Runs every method against three drawings, 18 runs in all. The shape variants are arbitrary
// points between 0 and 1, so the templates have to tolerate some variation.
TEST_F(InkmatchCommand, MatchFindsTheDrawnDigitWithEveryMethod)
{
    const std::string oval = folder.Write("oval.json", InkJson(InFieldFrame(Shape(0, 0.6f))));
    const std::string seven = folder.Write("seven.json", InkJson(InFieldFrame(Shape(7, 0.7f))));
    const std::string four = folder.Write("four.json", InkJson(InFieldFrame(Shape(4, 0.5f))));
    for (const std::string& method : kAllMethods)
        for (auto [ink, digit, slot] : {std::tuple{oval, 0, 0}, std::tuple{seven, 7, 2}, std::tuple{four, 4, 3}})
        {
            SCOPED_TRACE(method + " " + std::to_string(digit));
            ProcessResult r = RunInkmatch({"match", "--set", setPath, "--method", method, ink});
            // ASSERT leaves the whole test at the first failing run, as the JSON checks below
            // would only add noise after a failed process; the trace tells which method and digit
            // it was.
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.err, "");
            json j = ParseOut(r);
            ASSERT_TRUE(j.is_object()) << r.out;
            EXPECT_EQ(j["index"], slot);
            EXPECT_EQ(j["name"], DigitName(digit));
            EXPECT_EQ(j["number"], digit);
            EXPECT_TRUE(j["valid"].get<bool>()) << r.out;
            EXPECT_GE(j["cost"].get<double>(), 0.0);
            EXPECT_LE(j["cost"].get<double>(), j["threshold"].get<double>());
            // rfind with position 0 is a prefix test. Both legendre methods default to a threshold
            // of 1.6 and the four others to 0.09, because their costs are on different scales. The
            // value is read back as a float to compare at single precision.
            EXPECT_FLOAT_EQ(j["threshold"].get<float>(), method.rfind("legendre", 0) == 0 ? 1.6f : 0.09f);
        }
}

TEST_F(InkmatchCommand, MatchThresholdOverrideAndStrokeCountMismatch)
{
    const std::string oval = folder.Write("oval.json", InkJson(InFieldFrame(Shape(0, 0.6f))));
    // Zero is an accepted threshold, unlike the -1 refused in the bad-input test. The drawing
    // isn't an exact copy of a template, so its cost is above 0 and the match can't be valid.
    ProcessResult strict = RunInkmatch({"match", "--set", setPath, "--threshold", "0", oval});
    ASSERT_EQ(strict.exitCode, 0) << strict.err;
    json j = ParseOut(strict);
    EXPECT_EQ(j["index"], 0); // still the best template, now over the threshold
    EXPECT_EQ(j["threshold"], 0.0);
    EXPECT_GT(j["cost"].get<double>(), 0.0);
    EXPECT_FALSE(j["valid"].get<bool>());

    // Uses the --threshold=5 spelling, while the run above passes the value as a separate
    // argument; both forms have to work, and both have to replace the method's own default.
    ProcessResult loose = RunInkmatch({"match", "--set", setPath, "--method", "legendre", "--threshold=5", oval});
    ASSERT_EQ(loose.exitCode, 0) << loose.err;
    EXPECT_EQ(ParseOut(loose)["threshold"], 5.0);

    Strokes three = InFieldFrame(Shape(7));
    three.push_back(three[0]);
    three.push_back(three[0]);
    const std::string threeStrokes = folder.Write("three.json", InkJson(three));
    ProcessResult none = RunInkmatch({"match", "--set", setPath, threeStrokes});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    json n = ParseOut(none);
    // Having no comparable template is a normal result, not an error: the exit code is 0, the
    // index is -1, and the fields that describe a template are null.
    EXPECT_EQ(n["index"], -1);
    EXPECT_TRUE(n["name"].is_null());
    EXPECT_TRUE(n["number"].is_null());
    EXPECT_TRUE(n["cost"].is_null());
    EXPECT_FALSE(n["valid"].get<bool>());
}

TEST_F(InkmatchCommand, EvalCountsEveryKindOfOutcome)
{
    const std::string data = folder.Write("known.unipen", UnipenText(KnownSamples()));
    for (const std::string& method : {std::string("sqr-distance"), std::string("dtw")})
    {
        SCOPED_TRACE(method);
        ProcessResult r = RunInkmatch({"eval", "--set", setPath, "--method", method, data, "--json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        json j = ParseOut(r);
        ASSERT_TRUE(j.is_object()) << r.out;
        EXPECT_EQ(j["samples"], 8);
        // The four outcomes exclude each other and add up to the whole: 5 + 1 + 1 + 1 = 8 samples.
        // Eighths are exact in binary, so these comparisons leave no rounding to allow for.
        EXPECT_DOUBLE_EQ(j["correct"].get<double>(), 5.0 / 8);
        EXPECT_DOUBLE_EQ(j["wrong"].get<double>(), 1.0 / 8);
        EXPECT_DOUBLE_EQ(j["rejected"].get<double>(), 1.0 / 8);
        EXPECT_DOUBLE_EQ(j["no_match"].get<double>(), 1.0 / 8);
        // Counts the best template whether or not its cost is accepted: the five correct samples
        // plus the rejected flat oval give 6. The oval labelled 1 and the three-stroke 7 don't
        // count.
        EXPECT_DOUBLE_EQ(j["top1"].get<double>(), 6.0 / 8); // the flat oval's best template is still "zero"
        EXPECT_EQ(j["per_digit"]["1"]["samples"], 2);
        // Per-digit shares are taken over that digit's own samples, not all eight: one of the two
        // 1s is misread, hence 0.5, and one of the three 0s is rejected, hence 1/3.
        EXPECT_DOUBLE_EQ(j["per_digit"]["1"]["wrong"].get<double>(), 0.5);
        EXPECT_DOUBLE_EQ(j["per_digit"]["0"]["rejected"].get<double>(), 1.0 / 3);
        EXPECT_DOUBLE_EQ(j["per_digit"]["7"]["no_match"].get<double>(), 0.5);
        // The outer key is the label and the inner key the digit that was read, so this is the 1
        // written as an oval and read as 0.
        EXPECT_EQ(j["confusions"]["1"]["0"], 1);
        // Times depend on the machine, so only their sign and their order are checked.
        EXPECT_GT(j["median_us"].get<double>(), 0.0);
        EXPECT_GE(j["p99_us"].get<double>(), j["median_us"].get<double>());
    }
    // Threshold 0 turns every valid match into a rejection; the ranking (top1) stays.
    ProcessResult strict = RunInkmatch({"eval", "--set", setPath, "--threshold", "0", data, "--json"});
    ASSERT_EQ(strict.exitCode, 0) << strict.err;
    json s = ParseOut(strict);
    EXPECT_DOUBLE_EQ(s["correct"].get<double>(), 0.0);
    // The seven are the five that were correct, the one that was wrong and the one already
    // rejected. The three-stroke 7 stays a no match, since a threshold only applies once a
    // template has been found.
    EXPECT_DOUBLE_EQ(s["rejected"].get<double>(), 7.0 / 8);
    EXPECT_DOUBLE_EQ(s["top1"].get<double>(), 6.0 / 8);
}

TEST_F(InkmatchCommand, EvalAdaptReportsEachWritersSecondHalf)
{
    // Writers 11 and 13 have 3 samples, 12 has 2, 21 has 4: their second halves hold 1, 1, 1
    // and 2 samples.
    std::vector<Sample> samples = KnownSamples();
    // Four identical drawings by a new writer, 21. An even count splits into 2 and 2, whereas a
    // writer with three samples has the odd one in the first half.
    const Strokes seven = OnTablet(Shape(7, 0.1f), 50, 50, 300);
    for (int k = 0; k < 4; ++k)
        samples.push_back({"7", "21", seven});
    const std::string data = folder.Write("adapt.unipen", UnipenText(samples));
    ProcessResult plain = RunInkmatch({"eval", "--set", setPath, "--method", "sqr-distance", data, "--json"});
    ProcessResult adapted =
        RunInkmatch({"eval", "--set", setPath, "--method", "sqr-distance", "--adapt", data, "--json"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(adapted.exitCode, 0) << adapted.err;
    const json p = ParseOut(plain);
    const json a = ParseOut(adapted);
    EXPECT_FALSE(p.contains("second_half"));
    ASSERT_TRUE(a.contains("second_half")) << adapted.out;
    // One sample each from writers 11, 12 and 13, plus two from writer 21.
    EXPECT_EQ(a["second_half"]["samples"], 5);
    // Adapting adds a section to the report but must not change how many samples the main figures
    // cover.
    EXPECT_EQ(a["samples"], p["samples"]);
    for (const char* key : {"correct", "wrong", "rejected", "no_match", "top1"})
        EXPECT_TRUE(a["second_half"].contains(key)) << key;
    // Only readings that were right are learned: the oval 1 read as 0 teaches nothing, so
    // writer 13's outcomes stay; writer 21's repeated 7 stays right.
    EXPECT_EQ(a["confusions"]["1"], p["confusions"]["1"]);
    EXPECT_EQ(a["confusions"]["7"], p["confusions"]["7"]);
}

TEST_F(InkmatchCommand, EvalTextReportAndConfusionPicture)
{
    const std::string data = folder.Write("known.unipen", UnipenText(KnownSamples()));
    const std::string png = (folder.Path() / "confusion.png").string();
    ProcessResult r = RunInkmatch({"eval", "--set", setPath, "--method", "dtw", data, "--confusion", png});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The "all" row is matched with its exact spacing, so a change of column width breaks this
    // test. Its shares are correct, wrong, rejected, no match and top1: 5/8 is 62.50%, 1/8 is
    // 12.50% and 6/8 is 75.00%. Writer 13 must be listed among the worst, as all three of that
    // writer's samples fail.
    for (const char* fragment : {"(8 samples)", "(4 templates)", "method: DTW SqrDistance, threshold 0.09",
                                 "all              8   62.50%   12.50%   12.50%   12.50%   75.00%", "digit 7",
                                 "confusion", "worst writers", "13 ", "cast time: median"})
        EXPECT_NE(r.out.find(fragment), std::string::npos) << fragment << "\n" << r.out;
    std::string bytes = ReadFile(png);
    // A PNG file opens with an eight-byte signature whose bytes 1 to 3 are the letters "PNG". The
    // size is asserted first so that substr can't start beyond the end and throw.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(InkmatchCommand, TrainBuildsASetThatRecognisesItsWriters)
{
    std::vector<Sample> samples;
    // Incremented before the remainder is taken, so the writers run 1, 2, 0, 1, 2, 0 and so on
    // over the 20 samples. Position and size also change with v, from 300 to 350 in size, so
    // training has to normalise the drawings.
    int writer = 0;
    for (int digit : {0, 1, 7, 4})
        for (float v : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            samples.push_back({std::to_string(digit), std::to_string(++writer % 3),
                               OnTablet(Shape(digit, v), 40 + 20 * v, 60, 300 + 50 * v)});
    const std::string data = folder.Write("mine.unipen", UnipenText(samples));
    const std::string out = (folder.Path() / "trained.json").string();
    ProcessResult r = RunInkmatch({"train", "--out", out, data, "--per-digit", "2", "--method", "sqr-distance"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Two templates for each of the four digits gives 8, out of 4 x 5 = 20 samples.
    EXPECT_NE(r.out.find("8 templates from 20 samples"), std::string::npos) << r.out;

    // Loads the written file through the library's own loader, which shows that the output is a
    // usable glyph set and not merely that the command succeeded.
    auto set = Scrivio::InkMatch::LoadGlyphSet(out);
    ASSERT_TRUE(set) << set.Error();
    ASSERT_EQ(set.Value()->Length(), 8);
    // Templates are expected in ascending digit order, although the samples were written in the
    // order 0, 1, 7, 4.
    const char* names[] = {"d0-s1-1", "d0-s1-2", "d1-s1-1", "d1-s1-2", "d4-s2-1", "d4-s2-2", "d7-s1-1", "d7-s1-2"};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(names[i]);
        auto glyph = std::dynamic_pointer_cast<Scrivio::InkMatch::GlyphNumberExtension>((*set.Value())[i]);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->name, names[i]);
        // The second character of the expected name is the digit, so "d4-s2-1" gives '4' - '0' =
        // 4.
        EXPECT_EQ(glyph->numberRepresentation, names[i][1] - '0');
        // Stored normalised (centred, larger side 1) and then resampled, which may cut corners.
        float minX = 1, maxX = -1, minY = 1, maxY = -1;
        // The minima start at 1 and the maxima at -1, beyond the normalised range of -0.5 to 0.5,
        // so the first point visited replaces all four.
        for (const auto& stroke : *glyph)
            for (auto p : *stroke)
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
                maxY = std::max(maxY, p.y);
        EXPECT_GE(minX, -0.5f - 1e-4f);
        EXPECT_GE(minY, -0.5f - 1e-4f);
        EXPECT_LE(maxX, 0.5f + 1e-4f);
        EXPECT_LE(maxY, 0.5f + 1e-4f);
        // The larger side would be exactly 1 before resampling; the margin of 0.05 allows for the
        // corners that resampling cuts.
        EXPECT_GT(std::max(maxX - minX, maxY - minY), 0.95f);
    }

    // Scores the set on the very drawings it was trained from. Two templates per digit must cover
    // all five variants, including those that weren't kept as templates.
    ProcessResult eval = RunInkmatch({"eval", "--set", out, "--method", "sqr-distance", data, "--json"});
    ASSERT_EQ(eval.exitCode, 0) << eval.err;
    EXPECT_DOUBLE_EQ(ParseOut(eval)["correct"].get<double>(), 1.0) << eval.out;
}

TEST_F(InkmatchCommand, DegenerateDrawingsAreCountedNotFatal)
{
    // A sample that never moves (one repeated point) and a single tap: a field records
    // at most a zero-length stroke, so neither can match; the run still succeeds.
    std::vector<Sample> samples = {{"1", "5", {{{100, 100}, {100, 100}, {100, 100}}}},
                                   {"1", "5", {{{250, 250}}}},
                                   {"0", "5", OnTablet(Shape(0), 100, 100, 300)}};
    const std::string data = folder.Write("odd.unipen", UnipenText(samples));
    ProcessResult r = RunInkmatch({"eval", "--set", setPath, data, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json j = ParseOut(r);
    // The denominator includes the unusable samples: two of the three can't match and the one real
    // oval is read correctly, so nothing is silently dropped from the totals.
    EXPECT_DOUBLE_EQ(j["no_match"].get<double>(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(j["correct"].get<double>(), 1.0 / 3);

    // Ink at the edge of single precision and ink of one point per stroke.
    for (const std::string& text : {std::string(R"({"strokes": [[[-3e38, 0], [3e38, 1]]]})"),
                                    std::string(R"({"strokes": [[[0.1, 0.1]]]})")})
    {
        // In the first ink both x values fit in a float, but the distance between them, 6e38,
        // exceeds the largest float of about 3.4e38, so width and length overflow when computed in
        // single precision. The second ink has no length at all.
        SCOPED_TRACE(text);
        const std::string ink = folder.Write("edge.json", text);
        ProcessResult m = RunInkmatch({"match", "--set", setPath, ink});
        ASSERT_EQ(m.exitCode, 0) << m.err;
        EXPECT_FALSE(ParseOut(m)["valid"].get<bool>()) << m.out;
    }
}

TEST_F(InkmatchCommand, HelpOnEveryCommand)
{
    // In the last case --help comes after other options and the data file is absent, so help has
    // to win over the checks for required arguments.
    for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"match", "--help"}, {"eval", "--help"},
                                          {"train", "--help"}, {"eval", "--set", "x", "--help"}})
    {
        SCOPED_TRACE(args.front() + " " + args.back());
        ProcessResult r = RunInkmatch(args);
        EXPECT_EQ(r.exitCode, 0);
        // Comparing rfind from position 0 with 0 means that the output starts with the usage line,
        // not just that it contains it.
        EXPECT_EQ(r.out.rfind("usage: inkmatch ", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// Every row must end with exit code 2, nothing on standard output and a single error line, so that
// a script calling the tool can tell a bad input from a result.
TEST_F(InkmatchCommand, BadInputGivesExitTwoAndOneLineNamingTheProblem)
{
    const std::string ink = folder.Write("ink.json", InkJson(InFieldFrame(Shape(1))));
    const std::string data = folder.Write("known.unipen", UnipenText(KnownSamples()));
    const std::string noStrokes = folder.Write("empty-ink.json", R"({"strokes": []})");
    // The lone "x" sits on the third line of the text, which is the line number the rows below
    // expect.
    const std::string badUnipen = folder.Write("bad.unipen", ".SEGMENT DIGIT 0 ? \"3\"\n.PEN_DOWN\n 12 x\n.PEN_UP\n");
    const std::string letters = folder.Write("letters.unipen", ".SEGMENT WORD 0 ? \"ab\"\n.PEN_DOWN\n1 2\n.PEN_UP\n");
    const std::string missingGlyph = folder.Write(
        "holes.json", R"({"name": "s", "library": [{"name": "one", "kind": "number", "numberRepresentation": 1,
                          "strokes": [[[0, 0.5], [0, -0.5]]]}], "glyphs": ["one", "four_x"]})");
    const std::string missing = (folder.Path() / "absent.json").string();
    // Scribbles far beyond any written digit: a zigzag spanning the whole glyph 1,200 times.
    Strokes zigzag(1);
    // The y value flips between 0 and 1 at every point, so each step is about 1 long and 1,200
    // points make a path of about 1,199. This reaches the length limit with few points.
    for (int i = 0; i < 1200; ++i)
        zigzag[0].push_back({static_cast<float>(i) / 1200.0f, static_cast<float>(i % 2)});
    const std::string longInk = folder.Write("long.json", InkJson(zigzag));
    Strokes dense(1);
    // Aims at the point count. The path is also very long, about 24,500, as every seven steps
    // cover 12/7, so the tool must report the number of points rather than the length.
    for (int i = 0; i < 100001; ++i)
        dense[0].push_back({0.0f, static_cast<float>(i % 7) / 7.0f});
    const std::string denseInk = folder.Write("dense.json", InkJson(dense));
    const std::string longData =
        folder.Write("long.unipen", UnipenText({KnownSamples()[0], {"1", "3", OnTablet(zigzag, 0, 0, 100)}}));
    // A special file where an output should go is refused, never replaced.
    const std::string fifo = (folder.Path() / "pipe").string();
    // Opening a FIFO for writing normally blocks until something reads from it, so the tool has to
    // look at the file type first; otherwise these rows would hang rather than fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Row
    {
        const char* name;
        std::vector<std::string> args;
        std::string expected; // fragment of the one line
    };
    // Some argument orders are deliberate: --set comes last in "option without value" so that
    // nothing can follow it, and "option given twice" mixes the two spellings to show that they
    // count as the same option.
    const Row rows[] = {
        {"no command", {}, "a command is needed"},
        {"train into a FIFO", {"train", "--out", fifo, data}, fifo + ": is a device, FIFO or socket"},
        {"train onto a folder", {"train", "--out", folder.Path().string(), data}, "is a folder, not a file"},
        {"picture into a FIFO", {"eval", "--set", setPath, data, "--confusion", fifo},
         fifo + ": cannot write the picture (is a device, FIFO or socket"},
        {"unknown command", {"draw"}, "unknown command 'draw'"},
        {"missing set file", {"match", "--set", missing, ink}, "absent.json"},
        {"missing ink file", {"match", "--set", setPath, missing}, missing + ": cannot open the file"},
        {"ink is a folder", {"match", "--set", setPath, folder.Path().string()}, "is a folder"},
        {"drawing with no strokes", {"match", "--set", setPath, noStrokes}, noStrokes + ": the drawing has no strokes"},
        {"set names a missing glyph", {"match", "--set", missingGlyph, ink}, "four_x"},
        {"unknown method", {"match", "--set", setPath, "--method", "magic", ink}, "unknown method 'magic'"},
        {"unknown option", {"match", "--set", setPath, "--colour", "red", ink}, "unknown option --colour"},
        {"option without value", {"match", ink, "--set"}, "option --set needs a value"},
        {"option given twice", {"match", "--set", setPath, "--set=" + setPath, ink}, "option --set is given twice"},
        {"no ink file", {"match", "--set", setPath}, "expected one ink file, got 0"},
        {"two ink files", {"match", "--set", setPath, ink, ink}, "expected one ink file, got 2"},
        {"no set", {"match", ink}, "--set SET.json is required"},
        {"bad threshold", {"match", "--set", setPath, "--threshold", "-1", ink}, "--threshold: '-1'"},
        {"not a number", {"match", "--set", setPath, "--alpha", "0.5x", ink}, "--alpha: '0.5x'"},
        {"alpha above 1", {"eval", "--set", setPath, "--alpha", "2", data}, "--alpha: '2'"},
        {"game defaults with a set", {"match", "--game-defaults", "--set", setPath, ink}, "cannot be combined"},
        {"ink too long", {"match", "--set", setPath, longInk}, longInk + ": the drawing is too long to cast"},
        {"ink with too many points", {"match", "--set", setPath, denseInk}, denseInk + ": the drawing has 100001 points"},
        {"sample too long", {"eval", "--set", setPath, longData}, longData + ": line 37: sample \"1\" is too long"},
        {"train sample too long", {"train", "--out", "x.json", longData}, longData + ": line 37: sample \"1\""},
        {"missing unipen", {"eval", "--set", setPath, missing}, missing + ": cannot open the file"},
        {"malformed unipen", {"eval", "--set", setPath, badUnipen}, badUnipen + ": line 3: expected a point"},
        {"label not a digit", {"eval", "--set", setPath, letters}, letters + ": line 1: label \"ab\" is not a digit"},
        {"picture into a missing folder",
         {"eval", "--set", setPath, data, "--confusion", "/nonexistent-folder/c.png"},
         "/nonexistent-folder/c.png: cannot write the picture"},
        {"json flag with a value", {"eval", "--set", setPath, data, "--json=yes"}, "option --json takes no value"},
        {"train without out", {"train", data}, "--out SET.json is required"},
        {"train per-digit 0", {"train", "--out", "x.json", "--per-digit", "0", data}, "--per-digit: '0'"},
        {"train malformed unipen", {"train", "--out", "x.json", badUnipen}, badUnipen + ": line 3"},
        {"train unknown method", {"train", "--out", "x.json", "--method", "dtw2", data}, "unknown method 'dtw2'"},
        {"train into a missing folder", {"train", "--out", "/nonexistent-folder/s.json", data},
         "/nonexistent-folder/s.json: the folder /nonexistent-folder does not exist"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ProcessResult r = RunInkmatch(row.args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
        std::vector<std::string> lines = r.ErrLines();
        // Asserted before lines[0] is read, which would be out of bounds if the tool had printed
        // nothing.
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find(row.expected), std::string::npos) << lines[0];
    }
    // Several refused train rows name this relative path, so no output may be left behind by a
    // failed run. A stale x.json in the working directory would also fail this check.
    EXPECT_FALSE(std::filesystem::exists("x.json"));
    // Checks the type and not mere existence, because a regular file renamed over the path would
    // exist too.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(InkmatchCommand, GameDefaultsReadTheDigitFieldSettingsBesideTheExecutable)
{
    // A copy of the tool in its own folder, with the content it looks for beside it.
    const std::filesystem::path bin = folder.Path() / "bin";
    const std::filesystem::path recognition = bin / "content" / "recognition";
    std::filesystem::create_directories(recognition);
    const std::filesystem::path exe = bin / "inkmatch";
    // The tool is copied because it finds its settings relative to its own location; running the
    // copy lets the test control that content without touching what lies beside the built
    // executable.
    std::filesystem::copy_file(INKMATCH_EXECUTABLE, exe);
    const std::string ink = folder.Write("ink.json", InkJson(InFieldFrame(Shape(0, 0.6f))));
    const std::string data = folder.Write("known.unipen", UnipenText(KnownSamples()));
    const std::filesystem::path settings = recognition / "digit-field.json";

    // Runs before any settings are written, so the error has to name the settings file itself.
    ProcessResult absent = RunProgram(exe.string(), {"match", "--game-defaults", ink});
    EXPECT_EQ(absent.exitCode, 2);
    ASSERT_EQ(absent.ErrLines().size(), 1u) << absent.err;
    EXPECT_NE(absent.err.find("digit-field.json"), std::string::npos) << absent.err;

    std::filesystem::copy_file(setPath, recognition / "digits.json");
    // Replaces the settings for the next run. On the first call there is nothing to remove, which
    // isn't an error. The stream is a temporary that closes at the end of the statement, so the
    // text is on disk before the tool starts.
    auto writeSettings = [&](const std::string& text) {
        std::filesystem::remove(settings);
        std::ofstream(settings) << text;
    };
    writeSettings(R"({"glyphSet": "digits.json", "matchingMethod": "LegendreMatchingMethod", "generator": 0})");
    ProcessResult match = RunProgram(exe.string(), {"match", "--game-defaults", ink});
    ASSERT_EQ(match.exitCode, 0) << match.err;
    json j = ParseOut(match);
    EXPECT_EQ(j["name"], "zero");
    EXPECT_FLOAT_EQ(j["threshold"].get<float>(), 1.6f); // the Legendre method's, from the settings
    EXPECT_TRUE(j["valid"].get<bool>());

    // An explicit --threshold still overrides the one that comes from the settings: at 0 no
    // reading is accepted.
    ProcessResult eval = RunProgram(exe.string(), {"eval", "--game-defaults", "--threshold", "0", data, "--json"});
    ASSERT_EQ(eval.exitCode, 0) << eval.err;
    EXPECT_DOUBLE_EQ(ParseOut(eval)["correct"].get<double>(), 0.0);
    EXPECT_EQ(ParseOut(eval)["samples"], 8);

    struct Row
    {
        const char* name;
        std::string settingsText;
        std::string expected;
    };
    // Each row breaks one thing in the settings. The digit set copied earlier stays in place, so
    // the rows that name digits.json can't fail for want of that file.
    const Row rows[] = {
        {"unknown key", R"({"glyphSet": "digits.json", "colour": 1})", "digit-field.json: unknown key 'colour'"},
        {"no glyph set", R"({"matchingMethod": 2})", "digit-field.json: no \"glyphSet\" is given"},
        {"set outside the content", R"({"glyphSet": "/etc/passwd", "matchingMethod": 2})", "digit-field.json: "},
        {"missing set file", R"({"glyphSet": "none.json", "matchingMethod": 2})", "none.json"},
        {"no method", R"({"glyphSet": "digits.json"})", "digit-field.json: selects no matching method"},
        {"not JSON", "{", "digit-field.json: "},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        writeSettings(row.settingsText);
        ProcessResult r = RunProgram(exe.string(), {"match", "--game-defaults", ink});
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find(row.expected), std::string::npos) << r.err;
    }
}

TEST(InkmatchSharedData, EvalOfTheTrainingFileWithATrainedSet)
{
    const std::filesystem::path data = std::filesystem::path(INKFISH_SHARED_DATA_DIR) / "pendigits-train.unipen";
    // The shared data is optional, so its absence skips the test instead of failing it. GTEST_SKIP
    // returns from the test at once.
    if (!std::filesystem::exists(data))
        GTEST_SKIP() << "shared handwriting " << data << " is absent; skipping the real-data evaluation";
    TempFolder folder;
    const std::string set = (folder.Path() / "one-per-digit.json").string();
    ProcessResult train = RunInkmatch({"train", "--out", set, "--per-digit", "1", "--method", "sqr-distance",
                                       data.string()});
    ASSERT_EQ(train.exitCode, 0) << train.err;
    ProcessResult r = RunInkmatch({"eval", "--set", set, "--method", "sqr-distance", data.string(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json j = ParseOut(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    for (const char* key : {"samples", "correct", "wrong", "rejected", "no_match", "top1", "per_digit", "median_us",
                            "p99_us"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["samples"], 7494);
    // Leaves out top1, which overlaps the other shares: a rejected sample can still have the right
    // best template.
    double sum = j["correct"].get<double>() + j["wrong"].get<double>() + j["rejected"].get<double>() +
                 j["no_match"].get<double>();
    // Fractions of 7494 aren't exact in binary, so the sum is compared with a small tolerance.
    EXPECT_NEAR(sum, 1.0, 1e-9);
    EXPECT_EQ(j["per_digit"].size(), 10u);
    int perDigitSamples = 0;
    for (const auto& [digit, counts] : j["per_digit"].items())
    {
        // Adding the counts up again shows that every sample is filed under exactly one digit,
        // while the check below shows that each digit's shares are relative to its own count.
        perDigitSamples += counts["samples"].get<int>();
        EXPECT_NEAR(counts["correct"].get<double>() + counts["wrong"].get<double>() +
                        counts["rejected"].get<double>() + counts["no_match"].get<double>(),
                    1.0, 1e-9)
            << digit;
    }
    EXPECT_EQ(perDigitSamples, 7494);
    // Even one template per digit and stroke count recognises most digits.
    EXPECT_GT(j["top1"].get<double>(), 0.5);
}
