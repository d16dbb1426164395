/*
 * Pins down the float helpers at their edges: ties, values beyond the int range, NaN, reversed or
 * empty ranges, and tolerance near zero.
 */
#include "platform/engine/util/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace MathUtil;

TEST(MathUtil, RoundHalfToEven)
{
    // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. 0.49999997 is the float just
    // below a half: adding 0.5 and truncating would wrongly give 1. Values outside the int range
    // stop at its ends, and NaN gives 0.
    const std::pair<float, int> cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
        {0.49999997f, 0}, {0.50000006f, 1}, {1.4f, 1}, {1.6f, 2}, {-1.4f, -1}, {-1.6f, -2},
        {0.0f, 0}, {-0.0f, 0}, {7.0f, 7}, {-7.0f, -7},
        // 8388609.5 is not a float; 4194304.5 is, and its even neighbour is below.
        {4194304.5f, 4194304}, {4194305.5f, 4194306},
        {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {std::numeric_limits<float>::infinity(), INT_MAX},
        {-std::numeric_limits<float>::infinity(), INT_MIN}, {std::nanf(""), 0},
        {-2147483648.0f, INT_MIN}, {2147483520.0f, 2147483520},
    };
    for (auto [value, expected] : cases)
    {
        SCOPED_TRACE(testing::Message() << "RoundHalfToEven(" << value << ")");
        EXPECT_EQ(RoundHalfToEven(value), expected);
    }
}

TEST(MathUtil, ClampLerpInverseLerp)
{
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    // NaN fails every comparison, so a clamp has to handle it on purpose to return 0.
    EXPECT_EQ(Clamp01(std::nanf("")), 0.0f);
    EXPECT_EQ(Clamp(5.0f, -1.0f, 2.0f), 2.0f);
    EXPECT_EQ(Clamp(-5.0f, -1.0f, 2.0f), -1.0f);

    // Exact comparison works here because these numbers and results have exact binary forms.
    EXPECT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f) << "t is clamped below";
    EXPECT_EQ(Lerp(10.0f, 20.0f, 2.0f), 20.0f) << "t is clamped above";
    EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);

    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // In a reversed range, (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_EQ(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(InverseLerp(5.0f, 5.0f, 7.0f), 0.0f) << "an empty range does not divide by zero";
}

TEST(MathUtil, Approximately)
{
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f)) << "tolerance scales with magnitude";
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    // Near zero a purely relative tolerance would shrink to nothing, so a small absolute one
    // applies: it lies between 1e-7, accepted below, and 1e-5, rejected here.
    EXPECT_FALSE(Approximately(0.0f, 1e-5f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
}
