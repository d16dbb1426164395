/*
 * Checks point and stroke geometry against hand-computed values: equality within a tolerance,
 * bounds, transforms, resampling, hashing and drawing. Translate, Scale and Resample change a
 * stroke in place, and the result is then compared point by point through ExpectPoints; Inverse is
 * expected to hand back a new stroke instead. The table-driven tests build a fresh stroke for each
 * row, so one row cannot affect the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "recognition/core/Stroke.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using Scrivio::InkMatch::testing::MakeStroke;

namespace
{
// A length mismatch ends the helper before any point is indexed. ASSERT returns only from this
// helper, so the calling test still runs on.
void ExpectPoints(const Stroke& stroke, const std::vector<Vec2>& expected, float tolerance = 1e-6f)
{
    ASSERT_EQ(stroke.Length(), static_cast<int>(expected.size()));
    for (int k = 0; k < stroke.Length(); ++k)
    {
        SCOPED_TRACE("point " + std::to_string(k));
        EXPECT_NEAR(stroke[k].x, expected[static_cast<std::size_t>(k)].x, tolerance);
        EXPECT_NEAR(stroke[k].y, expected[static_cast<std::size_t>(k)].y, tolerance);
    }
}
} // namespace

TEST(Vec2, EqualityIsWithinSquaredDistanceOfOneTenBillionth)
{
    // The limit applies to the squared distance: 0.9e-5 squared is 8.1e-11, below 1e-10, while
    // 1.1e-5 squared is 1.21e-10, above it.
    EXPECT_EQ(Vec2(0.0f, 0.0f), Vec2(0.9e-5f, 0.0f));
    EXPECT_NE(Vec2(0.0f, 0.0f), Vec2(1.1e-5f, 0.0f));
    // Lerp clamps its factor to the range 0 to 1; unclamped, -1 would give (-2, -4) and 2 would
    // give (4, 8).
    EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, -1.0f), Vec2(0, 0));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, 2.0f), Vec2(2, 4));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, 0.25f), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(Vec2::Dot({1, 2}, {3, 4}), 11.0f);
    EXPECT_FLOAT_EQ(Vec2(3, 4).Length(), 5.0f);
}

TEST(Stroke, ConstructorsAndBounds)
{
    EXPECT_EQ(Stroke().Length(), 0);
    const Stroke zeros(3);
    ASSERT_EQ(zeros.Length(), 3);
    EXPECT_EQ(zeros[2], Vec2(0, 0));

    std::vector<Vec2> source = {{1, 5}, {-2, 3}, {4, -1}};
    Stroke copy(source);
    source[0] = {100, 100};
    EXPECT_EQ(copy[0], Vec2(1, 5)); // the stroke keeps its own copy

    // x runs from -2 to 4 and y from -1 to 5, so both sides are 6. The corner (-2, -1) is the
    // minimum of each axis, not a point of the stroke.
    const Rect b = copy.Bounds();
    EXPECT_FLOAT_EQ(b.x, -2);
    EXPECT_FLOAT_EQ(b.y, -1);
    EXPECT_FLOAT_EQ(b.width, 6);
    EXPECT_FLOAT_EQ(b.height, 6);
    const Rect empty = Stroke().Bounds();
    EXPECT_EQ(empty.x + empty.y + empty.width + empty.height, 0.0f);
}

TEST(Stroke, TranslateScaleInverse)
{
    Stroke s({{1, 2}, {3, 4}});
    // The order matters: (1, 2) moves to (2, 1) and then scales to (4, 0.5). Scaling first would
    // give (3, 0).
    s.Translate({1, -1});
    s.Scale({2, 0.5f});
    ExpectPoints(s, {{4, 0.5f}, {8, 1.5f}});
    const StrokePtr reversed = s.Inverse();
    ExpectPoints(*reversed, {{8, 1.5f}, {4, 0.5f}});
    ExpectPoints(s, {{4, 0.5f}, {8, 1.5f}}); // the original is untouched
}

TEST(Stroke, ResampleCases)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2> points;
        float sampleDistance;
        std::vector<Vec2> expected;
    };
    // The distance is a target, and the path is cut into a whole number of equal steps: length 1
    // at 0.3 holds 3.33 steps, so 3 steps of 1/3 are made. Input points between samples are
    // dropped, such as 0.1 in the uneven case.
    const Case cases[] = {
        {"unit line at 0.3", {{0, 0}, {1, 0}}, 0.3f, {{0, 0}, {1.0f / 3, 0}, {2.0f / 3, 0}, {1, 0}}},
        {"below the minimum leaves it", {{0, 0}, {1, 0}}, 0.0009f, {{0, 0}, {1, 0}}},
        {"exactly the minimum resamples", {{0, 0}, {0.0025f, 0}}, 0.001f, {{0, 0}, {0.00125f, 0}, {0.0025f, 0}}},
        {"shorter than one sample keeps the last point", {{0, 0}, {0.02f, 0}}, 0.05f, {{0.02f, 0}}},
        {"coincident points are passed over", {{0, 0}, {0, 0}, {1, 0}}, 0.5f, {{0, 0}, {0.5f, 0}, {1, 0}}},
        {"corner", {{0, 0}, {1, 0}, {1, 1}}, 0.5f, {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}}},
        {"single point", {{3, 4}}, 0.05f, {{3, 4}}},
        {"uneven spacing", {{0, 0}, {0.1f, 0}, {1, 0}}, 0.25f, {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Stroke s(c.points);
        s.Resample(c.sampleDistance);
        ExpectPoints(s, c.expected, 1e-5f);
        for (const Vec2& p : s)
            EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    }
}

TEST(Stroke, ResampleKeepsStrokesItCannotResample)
{
    Stroke empty;
    empty.Resample(0.05f);
    EXPECT_EQ(empty.Length(), 0);
    struct Case
    {
        const char* name;
        std::vector<Vec2> points;
        float sampleDistance;
    };
    // Each row has two points and must still have two afterwards. The last would need 1e7 / 0.001
    // = 1e10 samples, more than a 32-bit int can count. Only the length is compared, because NaN
    // never equals itself.
    const Case cases[] = {
        {"NaN distance", {{0, 0}, {1, 0}}, std::nanf("")},
        {"point at infinity", {{0, 0}, {INFINITY, 0}}, 0.05f},
        {"NaN point", {{0, 0}, {std::nanf(""), 0}}, 0.05f},
        {"billions of samples", {{0, 0}, {1e7f, 0}}, 0.001f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Stroke s(c.points);
        s.Resample(c.sampleDistance);
        EXPECT_EQ(s.Length(), 2);
    }
}

TEST(Stroke, EqualityAndHash)
{
    const StrokePtr a = MakeStroke({{0, 0}, {1, 1}});
    // 0.000005 squared is 2.5e-11, inside the 1e-10 limit; the 0.001 of the next stroke squares to
    // 1e-6, far outside it.
    const StrokePtr near = MakeStroke({{0.000005f, 0}, {1, 1}});
    const StrokePtr far = MakeStroke({{0.001f, 0}, {1, 1}});
    const StrokePtr shorter = MakeStroke({{0, 0}});
    EXPECT_TRUE(*a == *near);
    EXPECT_TRUE(*a != *far);
    EXPECT_TRUE(*a != *shorter);
    EXPECT_TRUE(Stroke::Equals(a, a));
    EXPECT_TRUE(Stroke::Equals(a, near));
    EXPECT_FALSE(Stroke::Equals(a, nullptr));
    EXPECT_FALSE(Stroke::Equals(nullptr, a));
    EXPECT_TRUE(Stroke::Equals(StrokePtr(), StrokePtr()));
    EXPECT_EQ(a->GetHashCode(), 2);
    EXPECT_EQ(std::hash<Stroke>()(*a), std::hash<Stroke>()(*near)); // equal strokes hash alike
}

TEST(Stroke, DrawStrokeMapsEveryConsecutivePair)
{
    const Stroke s({{0, 0}, {1, 0}, {1, 2}});
    std::vector<std::pair<Vec2, Vec2>> lines;
    // Each point is scaled first and then offset: (1, 2) becomes (1 * 2 + 10, 2 * 3 + 20) = (12,
    // 26).
    s.DrawStroke({10, 20}, {2, 3}, [&](Vec2 a, Vec2 b) { lines.emplace_back(a, b); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, Vec2(10, 20));
    EXPECT_EQ(lines[0].second, Vec2(12, 20));
    EXPECT_EQ(lines[1].second, Vec2(12, 26));

    // Without the clear, the two lines of the first drawing would hide that a single point draws
    // none.
    lines.clear();
    Stroke({{5, 5}}).DrawStroke({}, {1, 1}, [&](Vec2 a, Vec2 b) { lines.emplace_back(a, b); });
    EXPECT_TRUE(lines.empty());
    s.DrawStroke({}, {1, 1}, LineSink()); // no sink: nothing to call
}
