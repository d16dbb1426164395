// Replaying samples into a drawing field, and choosing templates by k-medoids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "tests/tools/inkmatch/Fixtures.h"
#include "tools/inkmatch/SampleFeeder.h"
#include "tools/inkmatch/TemplateTrainer.h"

using namespace InkMatchTool;
using namespace InkMatchToolTest;
using namespace Scrivio::InkMatch;

namespace
{

// Turns plain test strokes into a sample. The label is "0" whatever the shape, which is why the
// size error further down speaks of sample "0".
UnipenSample ToSample(const Strokes& strokes)
{
    UnipenSample s;
    s.label = "0";
    for (const auto& stroke : strokes)
    {
        s.strokes.emplace_back();
        for (Pt p : stroke)
            s.strokes.back().push_back({p.x, p.y});
    }
    return s;
}

struct Box
{
    // The limits start inside out, so the first point replaces all four; without points the box
    // stays inverted.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Box BoundsOf(const StrokeArray& strokes)
{
    Box b;
    for (const StrokePtr& s : strokes)
        for (Vec2 p : *s)
        {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

} // namespace

TEST(SampleFeeder, CentresTheSampleInTheGlyphSquareKeepingYUp)
{
    // A tall "1" far off the tablet's centre: top at y = 450, bottom at y = 150.
    UnipenSample sample = ToSample(OnTablet(Shape(1), 300, 150, 300));
    for (float glyphSize : {0.8f, 0.5f})
    {
        SCOPED_TRACE(glyphSize);
        GlyphDrawCore field;
        field.normalizedGlyphSize = glyphSize;
        FeedSample(field, sample);
        // Stops the test here on null, since the next line dereferences the pointer.
        ASSERT_NE(field.PendingStrokes(), nullptr);
        const StrokeArray& strokes = *field.PendingStrokes();
        ASSERT_EQ(strokes.size(), 1u);
        Box b = BoundsOf(strokes);
        // Whatever the field's glyph size, the larger side spans the glyph square [-0.5, 0.5].
        EXPECT_NEAR(b.minY, -0.5f, 1e-4f);
        EXPECT_NEAR(b.maxY, 0.5f, 1e-4f);
        // The narrower side is centred and not stretched, so only the midpoint of x is checked.
        EXPECT_NEAR(0.5f * (b.minX + b.maxX), 0.0f, 1e-4f);
        // Written from the top down: the stroke starts high and ends low.
        EXPECT_NEAR((*strokes[0])[0].y, 0.5f, 1e-4f);
        EXPECT_NEAR((*strokes[0])[strokes[0]->Length() - 1].y, -0.5f, 1e-4f);
        // The drag path samples at the field's spacing.
        EXPECT_NEAR(Vec2::Distance((*strokes[0])[0], (*strokes[0])[1]), field.sampleDistance, 1e-4f);
    }
}

TEST(SampleFeeder, KeepsStrokeOrderAndDropsWhatAFieldDrops)
{
    GlyphDrawCore field;
    FeedSample(field, ToSample(OnTablet(Shape(4), 10, 10, 200)));
    ASSERT_NE(field.PendingStrokes(), nullptr);
    ASSERT_EQ(field.PendingStrokes()->size(), 2u);
    EXPECT_GT((*(*field.PendingStrokes())[0])[0].y, 0.4f); // the L starts at the top

    // A single tap-like point gives a one-point stroke, which a field never records.
    GlyphDrawCore tap;
    FeedSample(tap, ToSample({{{100, 100}}}));
    // Whether the field reports no strokes as null or as an empty list is left open; Cast must
    // return false either way.
    EXPECT_TRUE(tap.PendingStrokes() == nullptr || tap.PendingStrokes()->empty());
    EXPECT_FALSE(tap.Cast());
}

// The length is the sum of all strokes divided by the larger side of their common bounding box.
// The wide box gives (400 + 200) / 400 = 1.5, so the jump between strokes does not count; the L
// gives (200 + 200) / 200 = 2. A sample without extent must yield 0 and not a division by zero.
TEST(SampleFeeder, MeasuresStrokeLengthInGlyphUnits)
{
    struct Row
    {
        const char* name;
        Strokes strokes;
        float length;
    };
    const Row rows[] = {
        {"vertical bar", {{{10, 0}, {10, 300}}}, 1.0f},
        {"L of two equal legs", {{{0, 200}, {0, 0}, {200, 0}}}, 2.0f},
        {"two strokes in a wide box", {{{0, 0}, {400, 0}}, {{0, 100}, {200, 100}}}, 1.5f},
        {"a point", {{{5, 5}, {5, 5}}}, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        UnipenSample sample = ToSample(row.strokes);
        EXPECT_NEAR(FieldLength(sample), row.length, 1e-5f);
        EXPECT_FALSE(CheckSampleSize(sample, "s.unipen"));
    }
    // Points 0 to 1001 make 1001 segments, each just over 2000 long, in a box 1001 wide and 2000
    // high. Dividing by 2000 gives slightly more than 1001 units, just past the limit of 1000.
    Strokes zigzag(1);
    for (int i = 0; i <= 1001; ++i)
        zigzag[0].push_back({static_cast<float>(i), static_cast<float>((i % 2) * 2000)});
    UnipenSample tooLong = ToSample(zigzag);
    tooLong.line = 7;
    auto error = CheckSampleSize(tooLong, "s.unipen");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "s.unipen: line 7: sample \"0\" is too long to draw: 1001 glyph units of stroke (at most 1000)");
}

TEST(KMedoids, FindsTheCentreOfEachCluster)
{
    // Points on a line: two clusters {0, 1, 2} around 1 and {10, 11, 12} around 11.
    const std::vector<double> x = {0, 1, 2, 10, 11, 12};
    // The clustering sees only this matrix of pairwise costs, never the points themselves.
    std::vector<std::vector<double>> cost(x.size(), std::vector<double>(x.size()));
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t j = 0; j < x.size(); ++j)
            cost[i][j] = std::abs(x[i] - x[j]);
    // The result holds indices into the matrix, not positions: 1 and 4 stand for x = 1 and x = 11.
    // It is sorted first because the order of the medoids is not part of what is tested.
    std::vector<int> two = KMedoids(cost, 2, 10);
    std::sort(two.begin(), two.end());
    EXPECT_EQ(two, (std::vector<int>{1, 4}));
    std::vector<int> one = KMedoids(cost, 1, 10);
    ASSERT_EQ(one.size(), 1u);
    // Indices 2 and 3 tie: x = 2 costs 2+1+0+8+9+10 = 30 and x = 10 costs 10+9+8+0+1+2 = 30, so
    // either answer is right.
    EXPECT_TRUE(one[0] == 2 || one[0] == 3); // the middle of all six
    std::vector<int> all = KMedoids(cost, 9, 10);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5})); // never more medoids than samples
    EXPECT_TRUE(KMedoids({}, 3, 10).empty());
}

TEST(TemplateTrainer, PrefersMedoidsFarFromOtherDigits)
{
    // Group "0": straight strokes at 0°, 10° and 20°; the plain medoid is the 10° one. A
    // "1" drawn at 10.5° sits right on it, so with separation the trainer moves away from it.
    auto line = [](float degrees) {
        float a = degrees * 3.14159265f / 180.0f;
        StrokeArray strokes = {std::make_shared<Stroke>(std::vector<Vec2>{{0, 0}, {std::cos(a), std::sin(a)}})};
        return Glyph::CreateGlyph(strokes, 0.05f);
    };
    std::vector<LabelledGlyph> samples = {{0, line(0)}, {0, line(10)}, {0, line(20)}, {1, line(10.5f)}};
    SqrDistanceMatchingMethod method(0.09f);
    TrainerSettings settings;
    settings.perDigit = 1;

    // With weight 0 the other digits have no say, so the 10° stroke wins as the one closest to
    // both its neighbours.
    settings.separationWeight = 0.0f;
    std::vector<ChosenTemplate> plain = ChooseTemplates(samples, method, settings);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].glyph, samples[1].glyph);

    settings.separationWeight = 0.5f;
    std::vector<ChosenTemplate> separated = ChooseTemplates(samples, method, settings);
    ASSERT_EQ(separated.size(), 2u);
    EXPECT_EQ(separated[0].digit, 0);
    // Either remaining stroke is acceptable: 0° lies 10.5° from the "1" and 20° lies 9.5° from it.
    EXPECT_NE(separated[0].glyph, samples[1].glyph);
    EXPECT_EQ(separated[1].digit, 1);
    // A group with a single sample has to choose that sample, however close it is to another
    // digit.
    EXPECT_EQ(separated[1].glyph, samples[3].glyph);
    // The group size counts the samples the template was chosen from, here the three zeros, not
    // the templates chosen.
    EXPECT_EQ(separated[0].groupSize, 3);
}

// The samples form three groups of three: one-stroke 0, one-stroke 4 and two-stroke 4. With two
// templates for each group, six come out.
TEST(TemplateTrainer, GroupsByDigitAndStrokeCountAndCopiesTheStrokes)
{
    auto glyphOf = [](const Strokes& shape) {
        StrokeArray strokes;
        for (const auto& stroke : shape)
        {
            std::vector<Vec2> points;
            for (Pt p : stroke)
                points.push_back({p.x, p.y});
            strokes.push_back(std::make_shared<Stroke>(points));
        }
        return Glyph::CreateGlyph(strokes, 0.05f);
    };
    std::vector<LabelledGlyph> samples;
    for (float v : {0.0f, 0.5f, 1.0f})
    {
        samples.push_back({4, glyphOf(Shape(4, v))});
        samples.push_back({4, glyphOf({Shape(4, v)[0]})}); // a one-stroke 4
        samples.push_back({0, glyphOf(Shape(0, v))});
    }
    SqrDistanceMatchingMethod method(0.09f);
    TrainerSettings settings;
    settings.perDigit = 2;
    std::vector<ChosenTemplate> chosen = ChooseTemplates(samples, method, settings);
    ASSERT_EQ(chosen.size(), 6u);
    // The columns are digit, stroke count and rank, with ranks starting at 1. The result is
    // ordered by these columns, although the fours were added before the zeros.
    const int expected[][3] = {{0, 1, 1}, {0, 1, 2}, {4, 1, 1}, {4, 1, 2}, {4, 2, 1}, {4, 2, 2}};
    for (size_t i = 0; i < chosen.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(chosen[i].digit, expected[i][0]);
        EXPECT_EQ(chosen[i].strokeCount, expected[i][1]);
        EXPECT_EQ(chosen[i].rank, expected[i][2]);
        EXPECT_EQ(chosen[i].glyph->Length(), chosen[i].strokeCount);
    }
    // Two templates of the same group must be different samples, or the second would add nothing.
    EXPECT_NE(chosen[2].glyph, chosen[3].glyph);

    auto made = MakeTemplate(chosen[4]);
    // The name is built from digit, stroke count and rank, so the entry {4, 2, 1} becomes
    // "d4-s2-1".
    EXPECT_EQ(made->name, "d4-s2-1");
    EXPECT_EQ(made->numberRepresentation, 4);
    ASSERT_EQ(made->Length(), 2);
    // This compares pointers, while the next check compares the points behind them.
    EXPECT_NE(made->strokes[0], chosen[4].glyph->strokes[0]); // a copy, not the sample's stroke
    EXPECT_TRUE(*made->strokes[0] == *chosen[4].glyph->strokes[0]);
}
