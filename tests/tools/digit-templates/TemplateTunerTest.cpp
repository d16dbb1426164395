// The tuner's choices on a small made-up pool: it adds what reads more drawings right, weighs
// wrong readings, refuses shapes only some writers need when asked to, and reports figures at
// the threshold it was given or found.
#include <gtest/gtest.h>

#include "recognition/core/Glyph.h"
#include "tools/digit-templates/TemplateTuner.h"

using namespace DigitTemplates;
using namespace Scrivio::InkMatch;

namespace
{

constexpr float kSpacing = 0.05f;

GlyphPtr Ink(std::vector<std::vector<Vec2>> strokes)
{
    StrokeArray array;
    for (auto& points : strokes)
        array.push_back(std::make_shared<Stroke>(std::move(points)));
    return Glyph::CreateGlyph(array, kSpacing);
}

GlyphPtr Line(Vec2 from, Vec2 to) { return Ink({{from, to}}); }
GlyphPtr Ell(float lean) { return Ink({{{lean, 1.0f}, {0.0f, 0.0f}, {0.6f, 0.0f}}}); }

/// Writers 0 and 1 form one group, 2 and 3 the other (the tuner groups by writer / 2).
struct Pool
{
    std::vector<TuneDrawing> drawings;
    std::vector<TuneCandidate> candidates;

    void Draw(int digit, int writer, GlyphPtr glyph) { drawings.push_back({digit, writer, std::move(glyph)}); }
    int Offer(const std::string& family, int digit, GlyphPtr glyph)
    {
        candidates.push_back({family, {}, digit, std::move(glyph)});
        return static_cast<int>(candidates.size()) - 1;
    }
};

/// Upright 1s by every writer, and Ls (as 4s, say) written only by writers 0 and 1.
Pool OnesAndEls()
{
    Pool p;
    for (int writer = 0; writer < 4; ++writer)
        for (float lean : {0.0f, 0.04f, 0.08f})
            p.Draw(1, writer, Line({lean, 1.0f}, {0.0f, 0.0f}));
    for (int writer = 0; writer < 2; ++writer)
        for (float lean : {0.0f, 0.05f, 0.1f})
            p.Draw(4, writer, Ell(lean));
    return p;
}

TuneOptions Fixed(float threshold)
{
    TuneOptions o;
    o.threshold = threshold;
    o.penalty = 4.0;
    o.minGain = 1;
    o.threads = 2;
    o.removals = false;
    return o;
}

} // namespace

TEST(TemplateTuner, AddsTheShapesThatReadDrawingsAndLeavesTheOneThatReadsThemWrong)
{
    Pool p = OnesAndEls();
    const int one = p.Offer("one", 1, Line({0.0f, 1.0f}, {0.0f, 0.0f}));
    const int el = p.Offer("el", 4, Ell(0.05f));
    // A 7 shaped like a 1: it would read the 1s, but wrongly.
    const int fakeSeven = p.Offer("seven_like_a_one", 7, Line({0.02f, 1.0f}, {0.0f, 0.0f}));
    const CostTable table = CostTable::Build(p.drawings, p.candidates, 2, 0.5f, 2);
    TemplateTuner tuner(p.drawings, p.candidates, table, std::vector<bool>(p.drawings.size(), true));

    const std::vector<int> picked = tuner.Select({}, Fixed(0.14f), false);
    EXPECT_EQ(picked, (std::vector<int>{one, el}));
    (void)fakeSeven;

    const TuneFigures f = tuner.Figures(picked, std::vector<bool>(p.drawings.size(), true), 0.14f, 1.5);
    EXPECT_EQ(f.drawings, 18);
    EXPECT_EQ(f.correct, 18);
    EXPECT_EQ(f.wrong, 0);
    EXPECT_EQ(f.correctPerDigit[1], 12);
    EXPECT_EQ(f.correctPerDigit[4], 6);
}

TEST(TemplateTuner, WithGroupsAShapeOnlyOneGroupOfWritersNeedsIsNotAdded)
{
    Pool p = OnesAndEls();
    const int one = p.Offer("one", 1, Line({0.0f, 1.0f}, {0.0f, 0.0f}));
    const int el = p.Offer("el", 4, Ell(0.05f));
    const CostTable table = CostTable::Build(p.drawings, p.candidates, 2, 0.5f, 2);
    TemplateTuner tuner(p.drawings, p.candidates, table, std::vector<bool>(p.drawings.size(), true));

    TuneOptions grouped = Fixed(0.14f);
    grouped.groups = 2;
    EXPECT_EQ(tuner.Select({}, grouped, false), (std::vector<int>{one}));

    // Two writers of the same group are still two writers.
    TuneOptions twoWriters = Fixed(0.14f);
    twoWriters.minWriters = 2;
    EXPECT_EQ(tuner.Select({}, twoWriters, false), (std::vector<int>{one, el}));
    twoWriters.minWriters = 3;
    EXPECT_EQ(tuner.Select({}, twoWriters, false), (std::vector<int>{one}));
}

TEST(TemplateTuner, WithoutAThresholdItFindsTheHighestOneWithinTheWrongLimit)
{
    Pool p;
    // Four 1s drawn ever more slanted, and one 7 that looks like a slanted 1.
    for (float lean : {0.0f, 0.1f, 0.2f, 0.3f})
        p.Draw(1, 0, Line({lean, 1.0f}, {0.0f, 0.0f}));
    p.Draw(7, 1, Line({0.3f, 1.0f}, {0.0f, 0.0f}));
    const int one = p.Offer("one", 1, Line({0.0f, 1.0f}, {0.0f, 0.0f}));
    const CostTable table = CostTable::Build(p.drawings, p.candidates, 2, 0.5f, 2);
    TemplateTuner tuner(p.drawings, p.candidates, table, std::vector<bool>(p.drawings.size(), true));
    const std::vector<bool> all(p.drawings.size(), true);

    // No wrong reading allowed: the threshold stops below the 7 (and so below the last 1).
    const TuneFigures strict = tuner.Figures({one}, all, -1.0f, 0.0);
    EXPECT_EQ(strict.correct, 3);
    EXPECT_EQ(strict.wrong, 0);
    // One in five allowed: everything is read, the 7 as a 1.
    const TuneFigures loose = tuner.Figures({one}, all, -1.0f, 20.0);
    EXPECT_EQ(loose.correct, 4);
    EXPECT_EQ(loose.wrong, 1);
    EXPECT_GT(loose.threshold, strict.threshold);
    EXPECT_EQ(loose.top1, 4);
}

TEST(TemplateTuner, WithAMarginANearTieBetweenNumbersIsRejected)
{
    // Upright 1s and a 7 leaning like a 1: the 1s leaning 0.04 cost 0.012 against the 1 and
    // 0.018 against the 7, a near tie for a margin of 1; those leaning 0.08 are much closer to
    // the 7 (a confident wrong reading, which no margin rejects).
    Pool p = OnesAndEls();
    const int one = p.Offer("one", 1, Line({0.0f, 1.0f}, {0.0f, 0.0f}));
    const int sevenLike = p.Offer("seven_like_a_one", 7, Line({0.1f, 1.0f}, {0.0f, 0.0f}));
    const CostTable table = CostTable::Build(p.drawings, p.candidates, 2, 0.5f, 2);
    TemplateTuner tuner(p.drawings, p.candidates, table, std::vector<bool>(p.drawings.size(), true));
    const std::vector<bool> all(p.drawings.size(), true);

    const TuneFigures plain = tuner.Figures({one, sevenLike}, all, 0.015f, 1.0);
    EXPECT_EQ(plain.correct, 8);
    EXPECT_EQ(plain.wrong, 4);
    tuner.margin = 1.0f;
    const TuneFigures margin = tuner.Figures({one, sevenLike}, all, 0.015f, 1.0);
    EXPECT_EQ(margin.correct, 4); // only the upright ones, which copy the template
    EXPECT_EQ(margin.wrong, 4);
    EXPECT_EQ(margin.top1, plain.top1); // the ranking is the same; only its acceptance differs
}

TEST(TemplateTuner, ADrawnCandidateIsNeverMatchedWithItsOwnWritersDrawings)
{
    // Its own writer's drawings would read it as if it were that writer's own template.
    Pool p;
    p.Draw(1, 0, Line({0.0f, 1.0f}, {0.0f, 0.0f}));
    p.Draw(1, 1, Line({0.02f, 1.0f}, {0.0f, 0.0f}));
    p.candidates.push_back({"drawn", {}, 1, Line({0.0f, 1.0f}, {0.0f, 0.0f}), 0, 0});
    p.Offer("one", 1, Line({0.0f, 1.0f}, {0.0f, 0.0f}));
    const CostTable table = CostTable::Build(p.drawings, p.candidates, 2, 0.5f, 1);
    ASSERT_EQ(table.Column(0).size(), 1u);
    EXPECT_EQ(table.Column(0)[0].drawing, 1);
    EXPECT_EQ(table.Column(1).size(), 2u);
}
