/*
 * Steps headless frames of chosen length and checks the scaled, bounded and real clocks, work
 * posted from another thread, and the harness itself. Time is read through static calls, so its
 * state is shared by the whole process; each test builds its own HeadlessScene and relies on that
 * to reset the clocks. Step lengths are in seconds.
 */
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

TEST(Time, StepsAdvanceScaledBoundedAndRealClocks)
{
    HeadlessScene h;
    EXPECT_EQ(Time::frameCount(), 0);
    h.StepFrames(1, 0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);

    Time::SetTimeScale(0.5f);
    h.StepFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // 0.1 at full scale plus 0.1 * 0.5 gives 0.15, while the unscaled clock reads 0.2.
    EXPECT_NEAR(Time::time(), 0.15f, 1e-6f);
    EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-6f);

    // A stall of 2 s is bounded to the maximum step for the game clocks;
    // the real clock keeps the true time.
    Time::SetTimeScale(1.0f);
    h.StepFrames(1, 2.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    // 0.1 + 0.1 + 2.0 = 2.2: neither the scale nor the bound touches this clock.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.2f, 1e-5f);
    Time::SetMaximumDeltaTime(0.05f);
    h.StepFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST(Time, BadValuesAreReplacedAndReported)
{
    HeadlessScene h;
    Time::SetTimeScale(-2.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(h.log.Contains("WARNING: Time: a time scale must not be negative"));
    Time::SetTimeScale(1.0f);
    // Zero is no usable bound, so the default of 1/3 s is what remains in force.
    Time::SetMaximumDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    // A negative or NaN step still counts as a frame but moves no clock.
    h.StepFrames(1, -1.0f);
    h.StepFrames(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.0f);
}

TEST(Time, SmoothedStepFollowsAChangeGradually)
{
    HeadlessScene h;
    h.StepFrames(10, 0.02f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.02f, 1e-6f);
    h.StepFrames(1, 0.1f);
    EXPECT_GT(Time::smoothDeltaTime(), 0.02f);
    EXPECT_LT(Time::smoothDeltaTime(), 0.1f);
    h.StepFrames(60, 0.1f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.1f, 1e-3f);
}

TEST(Time, EveryEngineStartsItsClocksAfresh)
{
    {
        HeadlessScene h;
        // Leaves a changed scale and a non-zero frame count behind when this engine goes out of
        // scope.
        Time::SetTimeScale(0.25f);
        h.StepFrames(5);
    }
    HeadlessScene h;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
}

TEST(EnginePost, WorkFromAnotherThreadRunsAtTheNextFrameStart)
{
    HeadlessScene h;
    int ranAtFrame = -1;
    std::thread worker([&] { h.engine.Post([&] { ranAtFrame = Time::frameCount(); }); });
    // After the join the work is certainly queued, so the -1 below shows that Post does not run it
    // itself.
    worker.join();
    EXPECT_EQ(ranAtFrame, -1);
    h.StepFrames(1);
    // The frame counter has already moved on when posted work runs, hence 1 and not 0.
    EXPECT_EQ(ranAtFrame, 1);
}

TEST(HeadlessHarness, StepsWholeFramesAndHoldsItsClock)
{
    HeadlessScene h;
    EXPECT_EQ(h.StepSeconds(1.0f), 60) << "1/60 s steps must not round up to a 61st frame";
    // 0.5 / 0.2 = 2.5 steps, taken as 3 whole frames; with the 60 before, that makes 63.
    EXPECT_EQ(h.StepSeconds(0.5f, 0.2f), 3);
    EXPECT_EQ(Time::frameCount(), 63);
    EXPECT_EQ(&Clock::Current(), &h.clock);
    const DateTime start = Clock::Current().UtcNow();
    EXPECT_EQ(start.Year(), 2026);
    EXPECT_EQ(start.DayOfYear(), 5);
    EXPECT_EQ(start.Hour(), 9);
    h.StepFrames(100);
    EXPECT_EQ(Clock::Current().UtcNow(), start) << "frames do not move the wall clock";
    h.clock.Advance(std::chrono::hours(24));
    EXPECT_NE(Clock::Current().UtcNow(), start);
}
