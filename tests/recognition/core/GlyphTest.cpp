/*
 * Checks how glyphs are normalised, resampled, compared and drawn, and how a glyph set hands out
 * its contents. Creating a glyph first fits all its strokes together into a frame centred on the
 * origin and then resamples them at a spacing measured in that frame. Ownership is the recurring
 * point: a glyph shares the caller's stroke objects but has its own array, and a set gives out
 * fresh arrays that share the glyphs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphSet.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using Scrivio::InkMatch::testing::MakeGlyph;
using Scrivio::InkMatch::testing::MakeStroke;

TEST(Glyph, NormalizeCases)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<Vec2>> strokes;
        std::vector<std::vector<Vec2>> expected;
    };
    // Points are moved by the centre of the common box and divided by its longer side. The first
    // row has the box (2,2)-(4,3), centre (3, 2.5) and longer side 2, so (2, 2) becomes (-0.5,
    // -0.25). A box without size is only moved, as there is nothing to divide by.
    const Case cases[] = {
        {"one stroke", {{{2, 2}, {4, 3}}}, {{{-0.5f, -0.25f}, {0.5f, 0.25f}}}},
        {"vertical line keeps width 0", {{{3, 0}, {3, 2}}}, {{{0, -0.5f}, {0, 0.5f}}}},
        // The empty stroke's bounds are the origin: the box is (0,0)-(4,3), centre (2,1.5), factor 1/4.
        {"empty stroke pulls in the origin", {{}, {{2, 2}, {4, 3}}}, {{}, {{0, 0.125f}, {0.5f, 0.375f}}}},
        {"two strokes", {{{0, 0}, {0, 10}}, {{5, 0}, {5, 10}}}, {{{-0.25f, -0.5f}, {-0.25f, 0.5f}}, {{0.25f, -0.5f}, {0.25f, 0.5f}}}},
        {"a single point is centred, not scaled", {{{7, 7}}}, {{{0, 0}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StrokeArray strokes;
        for (const auto& points : c.strokes)
            strokes.push_back(MakeStroke(points));
        GlyphPtr g = Glyph::CreateGlyph(strokes);
        // The lengths are asserted before any indexing, here and for each stroke, so a wrong count
        // ends the test instead of reading past the end.
        ASSERT_EQ(g->Length(), static_cast<int>(c.expected.size()));
        for (std::size_t s = 0; s < c.expected.size(); ++s)
        {
            ASSERT_EQ((*g)[static_cast<int>(s)]->Length(), static_cast<int>(c.expected[s].size()));
            for (std::size_t k = 0; k < c.expected[s].size(); ++k)
            {
                const Vec2 p = (*(*g)[static_cast<int>(s)])[static_cast<int>(k)];
                EXPECT_FLOAT_EQ(p.x, c.expected[s][k].x);
                EXPECT_FLOAT_EQ(p.y, c.expected[s][k].y);
            }
        }
    }
}

TEST(Glyph, CreateGlyphSharesTheCallersStrokesAndCopiesTheArray)
{
    StrokeArray strokes = {MakeStroke({{2, 2}, {4, 3}})};
    GlyphPtr g = Glyph::CreateGlyph(strokes, 0.25f);
    EXPECT_EQ(g->strokes[0], strokes[0]);               // the same Stroke object
    EXPECT_EQ((*strokes[0])[0], Vec2(-0.5f, -0.25f)); // normalised in place
    // The spacing of 0.25 fits 4.47 times into 1.118, giving five points. Before normalising the
    // line was 2.236 long and would have given more, so the count also proves the order of the two
    // steps.
    EXPECT_EQ(strokes[0]->Length(), 5);                // resampled in the normalised frame (length 1.118)
    strokes.push_back(MakeStroke({{0, 0}}));
    EXPECT_EQ(g->Length(), 1); // only the array was copied
    EXPECT_EQ(g->name, "");
}

TEST(Glyph, CreateGlyphOfNoStrokesIsEmpty)
{
    GlyphPtr g = Glyph::CreateGlyph(StrokeArray{}, 0.05f);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Length(), 0);
}

TEST(Glyph, ResampleBelowTheMinimumDoesNothing)
{
    GlyphPtr g = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    // A spacing of 0.0005 is treated as too small to use and leaves the stroke alone; 0.5 on a
    // line of length 1 then gives three points.
    g->Resample(0.0005f);
    EXPECT_EQ((*g)[0]->Length(), 2);
    g->Resample(0.5f);
    EXPECT_EQ((*g)[0]->Length(), 3);
}

TEST(Glyph, EqualityIgnoresNamesAndComparesStrokes)
{
    GlyphPtr a = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})}, "a");
    // Differs from the first glyph by a millionth, which equality tolerates, and by its name,
    // which it ignores.
    GlyphPtr b = MakeGlyph({MakeStroke({{0, 0.000001f}, {1, 0}})}, "b");
    GlyphPtr c = MakeGlyph({MakeStroke({{0, 0}, {1, 0}}), MakeStroke({{0, 0}, {1, 0}})});
    EXPECT_TRUE(*a == *a);
    EXPECT_TRUE(*a == *b);
    EXPECT_TRUE(*a != *c);
    EXPECT_FALSE(Glyph::Equals(a, nullptr));
    EXPECT_FALSE(Glyph::Equals(nullptr, a));
    EXPECT_TRUE(Glyph::Equals(a, b));
    // The hash equals the stroke count here.
    EXPECT_EQ(c->GetHashCode(), 2);
    EXPECT_EQ(a->ToString(), "a");
}

TEST(Glyph, DrawGlyphDrawsEveryStroke)
{
    GlyphPtr g = MakeGlyph({MakeStroke({{0, 0}, {1, 0}}), MakeStroke({{0, 1}, {1, 1}, {2, 1}})});
    int lines = 0;
    g->DrawGlyph({}, {1, 1}, [&](Vec2, Vec2) { ++lines; });
    // One line from the first stroke and two from the second; nothing joins the end of one stroke
    // to the start of the next.
    EXPECT_EQ(lines, 3);
}

TEST(GlyphSet, GlyphsIsAFreshCopyAtEveryRead)
{
    GlyphPtr one = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})}, "one");
    // The null entry is kept and counted, so positions in the set stay as given.
    GlyphSet set({one, nullptr}, "digits");
    GlyphArray first = set.Glyphs();
    GlyphArray second = set.Glyphs();
    EXPECT_NE(first.data(), second.data());
    // The two arrays have separate storage but hold the same glyph pointers.
    EXPECT_EQ(first, second);
    first[0] = nullptr;
    EXPECT_EQ(set[0], one); // changing a copy leaves the set alone
    EXPECT_EQ(set.Length(), 2);
    EXPECT_EQ(set[1], nullptr);

    // Each call makes a new array, so the pointers differ while the contents are equal; a null set
    // gives a null array.
    const GlyphArrayPtr a = GlyphSet::ToArray(&set);
    const GlyphArrayPtr b = GlyphSet::ToArray(&set);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(GlyphSet::ToArray(nullptr), nullptr);
}
