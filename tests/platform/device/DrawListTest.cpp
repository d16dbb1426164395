/*
 * Checks how quads become vertices, indices and batches in a draw list, and how clip rectangles
 * intersect. Quads added one after another share a batch while texture and clip stay the same, and
 * a change of either starts a new one.
 */
#include "platform/device/DrawList.h"

#include <gtest/gtest.h>

TEST(DrawList, MergesTrianglesOfOneTextureAndClip)
{
    DrawList list;
    const Texture a{1, 8, 8};
    const Texture b{2, 8, 8};
    list.AddQuad(a, 0, 0, 10, 10, Color32{});
    list.AddQuad(a, 20, 0, 30, 10, Color32{});
    list.AddQuad(b, 0, 0, 10, 10, Color32{});
    list.AddQuad(b, 0, 0, 10, 10, Color32{}, 0, 0, 1, 1, PixelRect{0, 0, 5, 5});
    // The first two quads share texture a and give 2 * 6 = 12 indices. Texture b opens the second
    // batch at index 12, and the clip alone opens the third. The assertion also guards the
    // subscripts below.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].indexCount, 12);
    EXPECT_EQ(list.batches[1].firstIndex, 12);
    EXPECT_EQ(list.batches[2].clip, (PixelRect{0, 0, 5, 5}));
    // The second quad's indices point at its own vertices.
    EXPECT_EQ(list.indices[6], 4);
    EXPECT_EQ(list.vertices.size(), 16u);
}

TEST(DrawList, QuadShowsTheTopOfTheTextureAtItsTop)
{
    DrawList list;
    // Screen y grows upwards while v grows down the texture, so the first v, 0.25, belongs to the
    // edge at y = 20.
    list.AddQuad(Texture{1, 4, 4}, 0, 0, 10, 20, Color32{}, 0.0f, 0.25f, 1.0f, 0.75f);
    for (const DrawVertex& v : list.vertices)
    {
        SCOPED_TRACE(v.y);
        EXPECT_FLOAT_EQ(v.v, v.y == 20 ? 0.25f : 0.75f);
    }
}

TEST(DrawList, ClearKeepsNothing)
{
    DrawList list;
    list.AddQuad(Texture{}, 0, 0, 1, 1, Color32{});
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_TRUE(list.indices.empty());
}

TEST(PixelRect, Intersect)
{
    struct Case
    {
        const char* name;
        PixelRect a, b, expected;
    };
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 0}},
        {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PixelRect r = c.a.Intersect(c.b);
        EXPECT_EQ(r.empty(), c.expected.empty());
        // For an empty result only emptiness is checked, which leaves its position free.
        if (!c.expected.empty())
        {
            EXPECT_EQ(r, c.expected);
        }
    }
}
