/*
 * Feeds made-up frames to FrameCache, without drawing anything, and checks the plan it returns:
 * which batches belong in a cached picture, and whether that picture is used or drawn again. A
 * batch here is only a hash and a rectangle, so a test imitates a change by altering one of them.
 * The cache remembers earlier frames, so the number and order of PlanFrame calls matter, and each
 * test starts with a cache of its own.
 */
#include "platform/sdl/internal/FrameCache.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
constexpr WindowSize kWindow{100, 100};
constexpr Color32 kClear{255, 255, 255, 255};

/// A frame of batches, each a hash and its pixels.
using Frame = std::vector<BatchFacts>;

BatchFacts Batch(std::uint64_t hash, int x, int y, int width, int height)
{
    return BatchFacts{hash, PixelRect{x, y, width, height}};
}

/// The sea, the notebook on it and a stroke being written on the notebook.
Frame Scene(std::uint64_t stroke)
{
    // The batches are nested on purpose: the stroke lies inside the notebook and the notebook
    // inside the window-filling sea, so a change to a lower one affects what is drawn over it.
    return {Batch(1, 0, 0, 100, 100), Batch(2, 10, 10, 80, 60), Batch(stroke, 20, 20, 10, 10)};
}

/// Drawing the picture and then the live batches must give the frame's pixels: no batch
/// of the picture may come after a live batch it overlaps.
void ExpectSameOrderWhereItMatters(const Frame& frame, const FrameCache::Plan& plan)
{
    ASSERT_EQ(plan.inPicture.size(), frame.size());
    // Looks at each pair of a live batch and a later one in the picture. The picture is drawn
    // first, so the later batch would end up under the live one. That is harmless only when their
    // rectangles do not overlap.
    for (std::size_t live = 0; live < frame.size(); ++live)
        for (std::size_t later = live + 1; later < frame.size(); ++later)
        {
            if (!plan.inPicture[live] && plan.inPicture[later])
            {
                EXPECT_TRUE(frame[live].bounds.Intersect(frame[later].bounds).empty())
                    << "batch " << later << " is in the picture but drawn over live batch " << live;
            }
        }
}
} // namespace

TEST(FrameCache, AStillFrameIsDrawnIntoThePictureOnceItHasStayedTheSame)
{
    FrameCache cache;
    const Frame still = Scene(3);
    // The first frame has nothing to be compared with, the second repeats it and draws the
    // picture, and the next 50 only reuse it. That makes one redraw in 52 frames.
    EXPECT_FALSE(cache.PlanFrame(still, kWindow, kClear).usePicture) << "a batch seen once may change next frame";
    const FrameCache::Plan second = cache.PlanFrame(still, kWindow, kClear);
    EXPECT_TRUE(second.usePicture && second.redraw);
    EXPECT_EQ(second.inPicture, (std::vector<bool>{true, true, true}));
    for (int i = 0; i < 50; ++i)
    {
        const FrameCache::Plan plan = cache.PlanFrame(still, kWindow, kClear);
        EXPECT_TRUE(plan.usePicture);
        EXPECT_FALSE(plan.redraw);
    }
    EXPECT_EQ(cache.redrawCount(), 1);
}

TEST(FrameCache, WhatChangesEveryFrameIsDrawnLiveWithoutRedrawingThePicture)
{
    FrameCache cache;
    for (std::uint64_t frame = 0; frame < 40; ++frame)
    {
        // The stroke's hash runs 100, 101, 102 and so on, so it never repeats, while the sea and
        // the notebook keep hashes 1 and 2.
        const Frame writing = Scene(100 + frame); // the stroke grows every frame
        const FrameCache::Plan plan = cache.PlanFrame(writing, kWindow, kClear);
        ExpectSameOrderWhereItMatters(writing, plan);
        // In frame 0 every batch is new, so a picture is expected only from frame 1 on.
        if (frame >= 1)
        {
            EXPECT_TRUE(plan.usePicture);
            EXPECT_EQ(plan.inPicture, (std::vector<bool>{true, true, false}));
        }
    }
    EXPECT_EQ(cache.redrawCount(), 1);
}

TEST(FrameCache, AChangeUnderThePictureRedrawsItAndWhatLiesOverTheChangeIsDrawnLive)
{
    FrameCache cache;
    for (int i = 0; i < 3; ++i)
        cache.PlanFrame(Scene(3), kWindow, kClear);
    ASSERT_EQ(cache.redrawCount(), 1);
    // The notebook turns a page: the sea stays, the notebook and the stroke on it are new.
    Frame turned = Scene(3);
    // Only the notebook gets a new hash. The stroke keeps hash 3, yet it must be drawn live too,
    // because it belongs on top of the new page.
    turned[1].hash = 20;
    const FrameCache::Plan plan = cache.PlanFrame(turned, kWindow, kClear);
    ExpectSameOrderWhereItMatters(turned, plan);
    // Both drawing without a picture and drawing it again are accepted; only reusing the old one
    // unchanged is wrong.
    EXPECT_FALSE(plan.usePicture && !plan.redraw) << "the old picture shows the old page";
    EXPECT_FALSE(plan.inPicture[1]);
    EXPECT_FALSE(plan.inPicture[2]) << "the stroke lies over the changed page";
    // Once the new page has stayed, it joins the picture after a while.
    FrameCache::Plan settled;
    // The count is tied to the cache's own constant, with two frames to spare, so the test still
    // waits long enough when that constant changes.
    for (int i = 0; i < FrameCache::kSettledFrames + 2; ++i)
        settled = cache.PlanFrame(turned, kWindow, kClear);
    EXPECT_TRUE(settled.usePicture);
    EXPECT_EQ(settled.inPicture, (std::vector<bool>{true, true, true}));
}

TEST(FrameCache, APictureIsNotReusedForAnotherWindowSizeClearColourOrAMissingBatch)
{
    struct Case
    {
        const char* what;
        Frame frame;
        WindowSize window;
        Color32 clear;
    };
    const Frame still = Scene(3);
    const std::vector<Case> cases = {
        {"a resized window", still, WindowSize{120, 100}, kClear},
        {"another clear colour", still, kWindow, Color32{0, 0, 0, 255}},
        {"a batch of the picture gone", Frame{still[0], still[2]}, kWindow, kClear},
        {"the batches in another order", Frame{still[0], still[2], still[1]}, kWindow, kClear},
    };
    for (const Case& c : cases)
    {
        // Three equal frames give each case a finished picture, so the fourth frame tests only the
        // one thing that differs.
        FrameCache cache;
        for (int i = 0; i < 3; ++i)
            cache.PlanFrame(still, kWindow, kClear);
        const FrameCache::Plan plan = cache.PlanFrame(c.frame, c.window, c.clear);
        EXPECT_TRUE(!plan.usePicture || plan.redraw) << c.what;
        ExpectSameOrderWhereItMatters(c.frame, plan);
    }
}

TEST(FrameCache, SmallFramesAreDrawnWithoutAPicture)
{
    FrameCache cache;
    // The two batches cover 400 + 100 = 500 of the window's 10000 pixels. Staying the same for ten
    // frames is not enough to make a picture worthwhile.
    const Frame small = {Batch(1, 0, 0, 20, 20), Batch(2, 50, 50, 10, 10)};
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(cache.PlanFrame(small, kWindow, kClear).usePicture);
    EXPECT_EQ(cache.redrawCount(), 0);
}

TEST(FrameCache, RandomFramesAreDrawnFromAPictureOfTheirOwnBatchesInTheirOrder)
{
    // The fixed seed gives the same sequence in each run, so a failing step can be reproduced.
    std::mt19937 random(7);
    FrameCache cache;
    std::vector<std::uint64_t> picture; // what the last redraw drew
    Frame frame;
    for (int i = 0; i < 12; ++i)
        frame.push_back(Batch(static_cast<std::uint64_t>(i + 1), static_cast<int>(random() % 80),
            static_cast<int>(random() % 80), 10 + static_cast<int>(random() % 60), 10 + static_cast<int>(random() % 60)));
    for (int step = 0; step < 400; ++step)
    {
        // Now and then a batch changes, moves, appears or goes.
        const std::size_t at = random() % frame.size();
        // Values 4 to 7 change nothing, so about half the steps repeat the previous frame and give
        // batches a chance to settle.
        switch (random() % 8)
        {
        case 0: frame[at].hash = 1000 + static_cast<std::uint64_t>(step); break;
        // A move changes the hash as well; a second move of the same batch brings the old hash
        // back, possibly at a different place.
        case 1: frame[at].bounds.x = static_cast<int>(random() % 90); frame[at].hash ^= 0x5555; break;
        case 2: frame.insert(frame.begin() + static_cast<std::ptrdiff_t>(at), Batch(5000 + static_cast<std::uint64_t>(step), 30, 30, 40, 40)); break;
        // Keeping at least three batches also keeps the remainder by the frame size above from
        // dividing by zero.
        case 3: if (frame.size() > 3) frame.erase(frame.begin() + static_cast<std::ptrdiff_t>(at)); break;
        default: break;
        }
        const FrameCache::Plan plan = cache.PlanFrame(frame, kWindow, kClear);
        ExpectSameOrderWhereItMatters(frame, plan);
        // A reused picture must hold exactly the batches it stands for.
        std::vector<std::uint64_t> standsFor;
        for (std::size_t i = 0; i < frame.size(); ++i)
            if (plan.inPicture[i])
                standsFor.push_back(frame[i].hash);
        // A redraw sets what the picture holds. A later reuse must list the same hashes in the
        // same order, since the picture still shows the batches of that redraw.
        if (plan.redraw)
        {
            picture = standsFor;
        }
        else if (plan.usePicture)
        {
            EXPECT_EQ(standsFor, picture) << "step " << step;
        }
        // Stops at the first bad step, because the following ones build on the same cache and
        // would only repeat the failure.
        if (HasFailure())
            return;
    }
}
