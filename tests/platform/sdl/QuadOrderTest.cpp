/*
 * Checks CanonicalizeQuad, which gets the six indices of two triangles and rewrites them in place
 * to one fixed order when they form a plain upright rectangle. Different splits of the same
 * rectangle must all end alike, while shapes that fail a condition must be refused with their
 * indices untouched.
 */
#include "platform/sdl/internal/QuadOrder.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
// Corners of a 10 × 20 rectangle, y up: bottom-left, top-left, top-right,
// bottom-right, with texture coordinates that follow the axes.
std::vector<DrawVertex> Rectangle()
{
    return {{0, 0, kWhite, 0, 1}, {0, 20, kWhite, 0, 0}, {10, 20, kWhite, 1, 0}, {10, 0, kWhite, 1, 1}};
}
} // namespace

TEST(QuadOrder, RectanglesAreRewrittenTopLeftFirst)
{
    // Every split of the rectangle into two triangles ends as TL TR BR TL BR BL.
    const std::array<int, 6> expected = {1, 2, 3, 1, 3, 0};
    const std::array<int, 6> orders[] = {
        {0, 1, 2, 2, 3, 0}, {0, 1, 2, 0, 2, 3}, {1, 2, 3, 3, 0, 1}, {3, 2, 1, 1, 0, 3}, {1, 2, 3, 1, 3, 0}};
    const std::vector<DrawVertex> v = Rectangle();
    // Taken by value, because the call writes into the array.
    for (std::array<int, 6> t : orders)
    {
        SCOPED_TRACE(testing::PrintToString(t));
        EXPECT_TRUE(CanonicalizeQuad(v, t.data()));
        EXPECT_EQ(t, expected);
    }
}

TEST(QuadOrder, OtherShapesAreLeftAlone)
{
    struct Case
    {
        const char* name;
        std::vector<DrawVertex> vertices;
        std::array<int, 6> indices;
    };
    std::vector<DrawVertex> gradient = Rectangle();
    gradient[2].color = kBlack;
    std::vector<DrawVertex> turned = Rectangle(); // u follows y: a quarter turn
    turned[0].u = 1, turned[0].v = 0;
    turned[1].u = 0, turned[1].v = 0;
    turned[2].u = 0, turned[2].v = 1;
    turned[3].u = 1, turned[3].v = 1;
    std::vector<DrawVertex> trapezoid = Rectangle();
    // Pulls the top-right corner in from x 10 to 8, so the right side slants.
    trapezoid[2].x = 8;
    std::vector<DrawVertex> five = Rectangle();
    // This vertex, index 4, is the single corner that both triangles of its case share.
    five.push_back({5, 30, kWhite, 0.5f, 0});
    const Case cases[] = {
        {"gradient", gradient, {0, 1, 2, 2, 3, 0}},
        {"turned picture", turned, {0, 1, 2, 2, 3, 0}},
        {"trapezoid", trapezoid, {0, 1, 2, 2, 3, 0}},
        {"triangles sharing one corner", five, {0, 1, 4, 2, 3, 4}},
        {"a degenerate triangle", Rectangle(), {0, 0, 2, 2, 3, 0}},
        {"the same triangle twice", Rectangle(), {0, 1, 2, 0, 1, 2}},
        {"an index past the vertices", Rectangle(), {0, 1, 2, 2, 7, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::array<int, 6> t = c.indices;
        EXPECT_FALSE(CanonicalizeQuad(c.vertices, t.data()));
        // A refusal must not leave a half-finished rewrite. This includes index 7 with only four
        // vertices, which has to be noticed before any vertex is looked up.
        EXPECT_EQ(t, c.indices);
    }
}
