/*
 * Samples animation curves at chosen times and compares the results with values worked out by
 * hand. The tests of a curve's shape build it from keyframes or a helper and pass rows of name,
 * time and value to one shared checker; the others look at the key list after construction, adding
 * and removing. A Keyframe takes time, value, incoming tangent and outgoing tangent, in that
 * order. A segment depends on the outgoing tangent of its left key and the incoming tangent of its
 * right key, and times outside the keys give the nearest end value.
 */
#include "platform/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Sample
{
    const char* name;
    float t;
    float expected;
};

// The comparison allows a few units in the last place, so a correct value may differ by rounding
// from the hand-worked one. The name and the time show which row failed.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples)
{
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(s.name);
        EXPECT_FLOAT_EQ(curve.Evaluate(s.t), s.expected) << "t = " << s.t;
    }
}
} // namespace

// Expected values are worked by hand from the Hermite basis
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2
// with the tangents scaled by the segment duration d.
TEST(AnimationCurve, EvaluatesCubicHermiteWithBothTangents)
{
    // Segment 1: (0, 0) out 2 -> (2, 4) in 3, d = 2. Segment 2: (2, 4) out 0 -> (3, 1) in -1, d = 1.
    const AnimationCurve curve{Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(2.0f, 4.0f, 3.0f, 0.0f),
                               Keyframe(3.0f, 1.0f, -1.0f, 0.0f)};
    // The first segment lasts 2 so that a forgotten scaling by d shows: the middle would be
    // 0.125*2 + 0.5*4 - 0.125*3 = 1.875 instead of 1.75. With d = 1, as in the second segment, the
    // mistake would stay hidden.
    ExpectSamples(curve, {
        // s = 0.5: 0.125*2*2 + 0.5*4 - 0.125*2*3 = 0.5 + 2 - 0.75
        {"middle of the first segment", 1.0f, 1.75f},
        // s = 0.25: 0.140625*2*2 + 0.15625*4 - 0.046875*2*3 = 0.5625 + 0.625 - 0.28125
        {"quarter of the first segment", 0.5f, 0.90625f},
        // s = 0.5: 0.5*4 + 0.5*1 - 0.125*1*(-1)
        {"middle of the second segment", 2.5f, 2.625f},
        {"on a key", 2.0f, 4.0f},
        {"last key", 3.0f, 1.0f},
    });
}

TEST(AnimationCurve, OutTangentAloneShapesTheSegment)
{
    // (0, 0) out 2 -> (2, 4) in 0: the incoming tangent of the right key must not leak in.
    const AnimationCurve curve{Keyframe(0.0f, 0.0f, 5.0f, 2.0f), Keyframe(2.0f, 4.0f, 0.0f, 9.0f)};
    // The 5 and the 9 face away from the segment and must have no effect. If the 9 were taken as
    // the incoming tangent, the middle would be 2.5 - 0.125*2*9 = 0.25.
    ExpectSamples(curve, {
        {"s = 0.5", 1.0f, 2.5f},       // 0.125*2*2 + 0.5*4
        {"s = 0.25", 0.5f, 1.1875f},   // 0.140625*2*2 + 0.15625*4
    });
}

TEST(AnimationCurve, ClampsOutsideTheKeyRange)
{
    // The steep inner tangents make a missing clamp obvious: carrying the cubic on to t = 2.5
    // would give 18 instead of -5. NaN compares false with every key time, so it needs an outcome
    // of its own.
    const AnimationCurve curve{Keyframe(1.0f, 3.0f, 0.0f, 10.0f), Keyframe(2.0f, -5.0f, 10.0f, 0.0f)};
    ExpectSamples(curve, {
        {"before the first key", 0.0f, 3.0f},
        {"far before", -1000.0f, 3.0f},
        {"after the last key", 2.5f, -5.0f},
        {"far after", 1e9f, -5.0f},
        {"negative infinity", -std::numeric_limits<float>::infinity(), 3.0f},
        {"positive infinity", std::numeric_limits<float>::infinity(), -5.0f},
        {"NaN gives the first key", std::numeric_limits<float>::quiet_NaN(), 3.0f},
    });
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    // A curve without keys gives 0. A single key gives its value at any time; its tangents of 3
    // must not turn it into a slope.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    const AnimationCurve single{Keyframe(2.0f, 7.5f, 3.0f, 3.0f)};
    for (float t : {-1.0f, 2.0f, 4.0f})
        EXPECT_EQ(single.Evaluate(t), 7.5f) << "t = " << t;
}

TEST(AnimationCurve, Helpers)
{
    // The arguments are start time, start value, end time and end value, so a quarter of the way
    // is 10 + 0.25 * 10 = 12.5.
    ExpectSamples(AnimationCurve::Linear(0.0f, 10.0f, 2.0f, 20.0f), {
        {"linear start", 0.0f, 10.0f},
        {"linear quarter", 0.5f, 12.5f},
        {"linear three quarters", 1.5f, 17.5f},
        {"linear end", 2.0f, 20.0f},
    });
    // Both ends of an ease are flat, which leaves only the value terms: h01(0.25) = -2 * 0.015625
    // + 3 * 0.0625 = 0.15625.
    ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), {
        {"ease quarter", 0.25f, 0.15625f}, // h01(0.25)
        {"ease middle", 0.5f, 0.5f},
        {"ease three quarters", 0.75f, 0.84375f},
    });
    // Time 1.5 lies at s = (1.5 - 1) / 2 = 0.25, and the value falls by 4 in all, so the ease is
    // also checked with a shifted start and a downward change.
    ExpectSamples(AnimationCurve::EaseInOut(1.0f, 2.0f, 3.0f, -2.0f), {
        {"ease offset middle", 2.0f, 0.0f},
        {"ease offset quarter", 1.5f, 2.0f - 4.0f * 0.15625f},
    });
    ExpectSamples(AnimationCurve::Constant(0.0f, 1.0f, 7.0f), {
        {"constant inside", 0.3f, 7.0f},
        {"constant before", -1.0f, 7.0f},
        {"constant after", 5.0f, 7.0f},
    });
    // A zero-length line or ease is a single key holding the end value.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 4.0f).length(), 1);
    // The time lies before the key and still gives 4, so the start value of 0 has left no trace.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 4.0f).Evaluate(0.0f), 4.0f);
    EXPECT_EQ(AnimationCurve::EaseInOut(1.0f, 0.0f, 1.0f, 4.0f).Evaluate(2.0f), 4.0f);
}

TEST(AnimationCurve, StepsHoldEachValueUntilTheNextPoint)
{
    // Each point's value holds from its own time on. At 0.999 a smooth segment would be almost at
    // 1, while the stair is still at 0.
    const AnimationCurve steps = AnimationCurve::Steps({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    ExpectSamples(steps, {
        {"first stair", 0.5f, 0.0f},
        {"just before the rise", 0.999f, 0.0f},
        {"at the rise", 1.0f, 1.0f},
        {"second stair", 1.7f, 1.0f},
        {"at the fall", 2.0f, 0.0f},
    });
    // A step on only one side of a segment is enough to hold it.
    const AnimationCurve half{Keyframe(0.0f, 2.0f, 0.0f, 0.0f),
                              Keyframe(1.0f, 6.0f, AnimationCurve::kStepTangent, 0.0f)};
    // Without the step the flat tangents would give 2 + 4 * h01(0.9) = 5.888 here. The step sits
    // only on the incoming side of the right key.
    EXPECT_EQ(half.Evaluate(0.9f), 2.0f);
}

TEST(AnimationCurve, KeysAreSortedAndMerged)
{
    // Five keys go in and three stay: they are sorted by time, the two at time 1 become one, and
    // the NaN key is dropped because it has no place in the order.
    const AnimationCurve curve{Keyframe(2.0f, 20.0f), Keyframe(0.0f, 0.0f), Keyframe(1.0f, 5.0f),
                               Keyframe(1.0f, 10.0f), Keyframe(std::nanf(""), 99.0f)};
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].value, 10.0f) << "the last key given for a time wins";
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    EXPECT_EQ(curve.startTime(), 0.0f);
    EXPECT_EQ(curve.endTime(), 2.0f);
}

TEST(AnimationCurve, AddKeyInsertsInOrderAndReplacesSameTime)
{
    AnimationCurve curve;
    // AddKey returns the index at which the key ends up. The key at 2 goes in at index 1 and
    // pushes the one at 3 to index 2, where its replacement is then reported; a NaN time is
    // refused with -1.
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 3.0f), 1);
    EXPECT_EQ(curve.AddKey(2.0f, 2.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 2);
    EXPECT_EQ(curve.AddKey(Keyframe(std::nanf(""), 0.0f)), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.Evaluate(5.0f), 30.0f);

    // An index outside the list is ignored. Removing index 0 afterwards leaves the keys at 2 and
    // 3, so time 0 is held at the value 2.
    curve.RemoveKey(7);
    curve.RemoveKey(-1);
    EXPECT_EQ(curve.length(), 3);
    curve.RemoveKey(0);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.Evaluate(0.0f), 2.0f);
}
