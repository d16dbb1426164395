// The pen that draws the authored shapes, the writing styles and the template builder.
#include <gtest/gtest.h>

#include <set>

#include <cmath>

#include "recognition/core/GlyphNumberExtension.h"
#include "tools/digit-templates/DigitTemplates.h"

using namespace DigitTemplates;

namespace
{

float LargestGap(const Polyline& line)
{
    float gap = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i)
        gap = std::max(gap, Vec2::Distance(line[i - 1], line[i]));
    return gap;
}

} // namespace

TEST(PenPath, LinesArcsAndCurvesEndWhereAskedWithDensePoints)
{
    PenPath p;
    p.Start({0, 0}).LineTo({1, 0});
    // A quarter of the unit circle about (1, 1), counter-clockwise from its bottom to its right.
    p.ArcTo({1, 1}, {1, 1}, -90.0f, 0.0f);
    p.CurveTo({2, 3}, {0, 3}, {0, 2});
    p.Start({5, 5}).ArcTo({5, 4}, {0.5f, 1.0f}, 90.0f, 450.0f); // a full ellipse from its top

    ASSERT_EQ(p.Strokes().size(), 2u);
    const Polyline& first = p.Strokes()[0];
    EXPECT_EQ(first.front(), Vec2(0, 0));
    EXPECT_EQ(first.back(), Vec2(0, 2));
    // The arc began at the line's end (no joining chord) and passed through (2, 1).
    bool passedRight = false;
    for (Vec2 q : first)
        passedRight = passedRight || Vec2::Distance(q, {2, 1}) < 1e-3f;
    EXPECT_TRUE(passedRight);
    EXPECT_LE(LargestGap(first), PenPath::kStep * 1.01f);

    const Polyline& loop = p.Strokes()[1];
    EXPECT_EQ(loop.front(), Vec2(5, 5));
    EXPECT_LT(Vec2::Distance(loop.back(), {5, 5}), 1e-4f);
    EXPECT_LE(LargestGap(loop), PenPath::kStep * 1.01f);
    EXPECT_EQ(p.Current(), loop.back());
}

TEST(PenPath, ArcNotStartingAtThePenIsJoinedByALine)
{
    PenPath p;
    p.Start({0, 0}).ArcTo({3, 0}, {1, 1}, 180.0f, 360.0f); // the arc starts at (2, 0)
    const Polyline& line = p.Strokes()[0];
    EXPECT_EQ(line.front(), Vec2(0, 0));
    EXPECT_LT(Vec2::Distance(line.back(), {4, 0}), 1e-4f);
    EXPECT_LE(LargestGap(line), PenPath::kStep * 1.01f);
}

TEST(DigitCatalogue, EveryStyleShearsAndStretchesTheShape)
{
    PenPath p;
    p.Start({0, 0.5f}).LineTo({0.2f, -0.5f});
    DigitCatalogue c(AuthoredStyles);
    c.Add(7, "stroke", p, {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.0f, 2.0f}, {-0.12f, 1.0f, 0.4f}});

    ASSERT_EQ(c.Shapes().size(), 4u);
    struct Row { const char* name; Vec2 top; Vec2 bottom; };
    // The waist moves the middle only: top and baseline stay, so the ends shear as usual.
    const Row rows[] = {{"stroke_s0_w100_k0", {0, 0.5f}, {0.2f, -0.5f}},
                        {"stroke_s20_w100_k0", {0.1f, 0.5f}, {0.1f, -0.5f}},
                        {"stroke_s0_w200_k0", {0, 0.5f}, {0.4f, -0.5f}},
                        {"stroke_sm12_w100_k40", {-0.06f, 0.5f}, {0.26f, -0.5f}}};
    for (std::size_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(rows[k].name);
        const DigitShape& shape = c.Shapes()[k];
        EXPECT_EQ(shape.name, rows[k].name);
        EXPECT_EQ(shape.digit, 7);
        ASSERT_EQ(shape.strokes.size(), 1u);
        EXPECT_LT(Vec2::Distance(shape.strokes[0].front(), rows[k].top), 1e-6f);
        EXPECT_LT(Vec2::Distance(shape.strokes[0].back(), rows[k].bottom), 1e-6f);
    }
    // A waist of 0.4 lifts the middle of the height by a tenth, and the slant follows it.
    const WritingStyle waisted{0.5f, 1.0f, 0.4f};
    EXPECT_LT(Vec2::Distance(waisted.Apply({0, 0}), {0.05f, 0.1f}), 1e-6f);
    EXPECT_LT(Vec2::Distance(waisted.Apply({0, -0.25f}), {-0.0875f, -0.175f}), 1e-6f);
}

TEST(DigitCatalogue, EverySelectedTemplateNamesAFamilyOfTheCatalogueAndAppearsOnce)
{
    const DigitCatalogue all = BuildDigitCatalogue(AuthoredStyles);
    const DigitCatalogue game = BuildDigitCatalogue();
    std::set<std::string> families(all.Families().begin(), all.Families().end());
    std::set<std::string> names;
    for (const SelectedTemplate& t : SelectedTemplates())
    {
        SCOPED_TRACE(t.family);
        EXPECT_TRUE(families.count(t.family)) << "the selection names a family that no longer exists";
        EXPECT_TRUE(names.insert(std::string(t.family) + "_" + WritingStyle{t.slant, t.width, t.waist}.Tag()).second)
            << "selected twice";
    }
    EXPECT_EQ(game.Shapes().size(), SelectedTemplates().size());
}

TEST(BuildDigitGlyphSet, NormalisesResamplesAndRoundsEveryTemplate)
{
    PenPath p;
    p.Start({2, 2}).LineTo({4, 3});
    p.Start({2, 3}).LineTo({2, 2});
    DigitCatalogue c(AuthoredStyles);
    c.Add(4, "pair", p, {{0.0f, 1.0f}});
    auto set = BuildDigitGlyphSet(c, 0.3f);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->Length(), 1);
    const auto* glyph = dynamic_cast<const Scrivio::InkMatch::GlyphNumberExtension*>((*set)[0].get());
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->name, "pair_s0_w100_k0");
    EXPECT_EQ(glyph->numberRepresentation, 4);
    ASSERT_EQ(glyph->Length(), 2);
    // Normalised: the box (2, 2)-(4, 3) maps to (-0.5, -0.25)-(0.5, 0.25). The first stroke is
    // 1.118 long, so 3 steps of 0.3727; the second (0.5 long) a single step.
    const auto& first = *(*glyph)[0];
    ASSERT_EQ(first.Length(), 4);
    EXPECT_EQ(first[0], Scrivio::InkMatch::Vec2(-0.5f, -0.25f));
    EXPECT_EQ(first[3], Scrivio::InkMatch::Vec2(0.5f, 0.25f));
    EXPECT_EQ(first[1], Scrivio::InkMatch::Vec2(-0.1667f, -0.0833f)); // rounded to 4 decimals
    EXPECT_EQ((*glyph)[1]->Length(), 2);
}

TEST(BuildDigitGlyphSet, RefusesSharedOrUnreadableNames)
{
    PenPath p;
    p.Start({0, 0}).LineTo({0, 1});
    struct Row { const char* label; std::vector<std::string> names; bool ok; };
    const Row rows[] = {{"distinct", {"a", "b"}, true}, {"shared", {"a", "a"}, false}, {"upper case", {"A"}, false},
                        {"quote", {"a\"b"}, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        DigitCatalogue c(AuthoredStyles);
        for (const std::string& name : row.names)
            c.Add(1, name, p, {{0.0f, 1.0f}});
        EXPECT_EQ(BuildDigitGlyphSet(c, 0.05f) != nullptr, row.ok);
    }
}
