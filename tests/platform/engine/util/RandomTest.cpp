/*
 * Checks the seeded generator against fixed reference outputs, for repeatability, and for the
 * bounds and rough evenness of its draws, then shows that the static Random behaves like a
 * RandomSource with the same seed. Integer ranges exclude their upper end, whereas float draws may
 * include it. The seeds are fixed, so the statistical checks give the same result on each run.
 */
#include "platform/engine/util/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace
{
// The widest range counted below has 10 values, so each is expected 2000 times. The 20% margin of
// 400 is then many times the normal spread of about 42.
constexpr int kDraws = 20000;

// Starts a new source for each call, so two calls with one seed can be compared directly.
std::vector<std::uint32_t> FirstOutputs(std::uint64_t seed, int count)
{
    RandomSource source(seed);
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(source.NextUInt32());
    return values;
}
} // namespace

TEST(RandomSource, MatchesThePcg32ReferenceSequence)
{
    // The first outputs of the reference pcg32 demo for initstate 42, initseq 54.
    RandomSource source(42, 54);
    // Exact values catch a change in seeding or in the output step that would still look random to
    // the statistical checks.
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t value : expected)
        EXPECT_EQ(source.NextUInt32(), value);

    // A copy continues the same sequence independently.
    RandomSource copy = source;
    // Both sources advance together; if they shared state, each would skip the other's values.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(source.NextUInt32(), copy.NextUInt32());
}

TEST(RandomSource, SameSeedSameSequenceDifferentSeedDifferentSequence)
{
    EXPECT_EQ(FirstOutputs(7, 64), FirstOutputs(7, 64));
    EXPECT_NE(FirstOutputs(7, 64), FirstOutputs(8, 64));

    RandomSource source(7);
    // Moves the state on, so that InitState has something to undo.
    source.NextUInt32();
    source.Range(0, 10);
    source.InitState(7);
    std::vector<std::uint32_t> again;
    for (int i = 0; i < 64; ++i)
        again.push_back(source.NextUInt32());
    EXPECT_EQ(again, FirstOutputs(7, 64)) << "InitState restarts the sequence";
}

TEST(RandomSource, IntRangeEmptyOrReversedYieldsA)
{
    RandomSource source(1);
    // With no value in [a, b) the result is a itself. The last pair also has a difference that
    // does not fit in an int.
    const std::pair<int, int> cases[] = {{0, 0}, {5, 5}, {-3, -3}, {INT_MAX, INT_MAX}, {10, 3}, {0, -1},
        {INT_MAX, INT_MIN}};
    for (auto [a, b] : cases)
    {
        SCOPED_TRACE(testing::Message() << "Range(" << a << ", " << b << ")");
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(source.Range(a, b), a);
    }
}

TEST(RandomSource, IntRangeStaysInHalfOpenBoundsAndReachesEveryValue)
{
    RandomSource source(2);
    // Includes a range with a single value, one across zero and one wholly negative.
    const std::pair<int, int> cases[] = {{0, 1}, {0, 2}, {-5, 5}, {2, 8}, {-10, -7}};
    for (auto [a, b] : cases)
    {
        SCOPED_TRACE(testing::Message() << "Range(" << a << ", " << b << ")");
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i)
        {
            int n = source.Range(a, b);
            ASSERT_GE(n, a);
            ASSERT_LT(n, b);
            ++seen[n];
        }
        EXPECT_EQ(static_cast<int>(seen.size()), b - a) << "every value in [a, b) is drawn";
        // Roughly uniform: each value within 20% of its expected share.
        const double expected = double(kDraws) / (b - a);
        for (auto [value, count] : seen)
            EXPECT_NEAR(count, expected, expected * 0.2) << "value " << value;
    }
}

TEST(RandomSource, IntRangeCoversTheFullIntSpanWithoutOverflow)
{
    RandomSource source(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i)
    {
        // The span is 2^32 - 1, too wide for an int, so it has to be computed in an unsigned or
        // wider type.
        int n = source.Range(INT_MIN, INT_MAX);
        ASSERT_LT(n, INT_MAX);
        negative = negative || n < 0;
        positive = positive || n > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomSource, UnitAndFloatDrawsStayInClosedBounds)
{
    RandomSource source(4);
    // Each starts at the opposite end, so the first draw replaces them.
    float lowest = 1.0f, highest = 0.0f;
    double sum = 0;
    for (int i = 0; i < kDraws; ++i)
    {
        float v = source.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.02);

    // Equal and reversed bounds are allowed here. In the last pair b - a exceeds the largest
    // float, so a plain a + (b - a) * t would give infinity, which the isfinite check catches.
    const std::pair<float, float> cases[] = {{-2.5f, 7.0f}, {3.0f, 3.0f}, {5.0f, -1.0f}, {-3.4e38f, 3.4e38f}};
    for (auto [a, b] : cases)
    {
        SCOPED_TRACE(testing::Message() << "Range(" << a << "f, " << b << "f)");
        for (int i = 0; i < 2000; ++i)
        {
            float v = source.Range(a, b);
            ASSERT_GE(v, std::min(a, b));
            ASSERT_LE(v, std::max(a, b));
            ASSERT_TRUE(std::isfinite(v));
        }
    }
}

TEST(Random, DefaultSourceFollowsInitState)
{
    Random::InitState(1234);
    EXPECT_EQ(Random::Seed(), 1234u);
    std::vector<int> first;
    for (int i = 0; i < 32; ++i)
        first.push_back(Random::Range(0, 1000));
    Random::InitState(1234);
    std::vector<int> second;
    for (int i = 0; i < 32; ++i)
        second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);

    // Each draw advances the state, so both sides must make the same calls in the same order to
    // stay equal.
    RandomSource reference(1234);
    Random::InitState(1234);
    EXPECT_EQ(Random::Value(), reference.Value());
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), reference.Range(-1.0f, 1.0f));
}
