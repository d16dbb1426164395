/*
 * Runs the daily goal tracker against the settings store of the shared fixture. Tests place a
 * saved date, a remaining count or a star total in the store, call Initialize, and then compare
 * the tracker's fields with what the store holds. The seeds must be in place before Initialize,
 * because that call decides whether a new goal day has begun. The current day is 2026-03-02
 * throughout, and a full goal is four lessons.
 */
#include "progress/DailyGoalTracker.h"

#include "tests/progress/ProgressFixture.h"

#include "progress/SaveKeys.h"

using DailyGoalTrackerTest = ProgressTest;

TEST_F(DailyGoalTrackerTest, FirstRunStartsANewGoalDayAndStoresItOnlyAfterTheResets)
{
    DailyGoalTracker tracker;
    tracker.Initialize();
    EXPECT_EQ(DailyGoalTracker::Instance(), &tracker);
    EXPECT_TRUE(tracker.IsNewDay);
    EXPECT_EQ(tracker.lessonsLeftToday, 4);
    // Lessons reset while loading; the day is stored afterwards.
    EXPECT_FALSE(store().HasKey(SaveKeys::GoalDate));
    tracker.StoreNewDay();
    EXPECT_EQ(store().GetString(SaveKeys::GoalDate), "2026-03-02");
    // The -1 default tells a missing key from a stored number; storing the day writes the full
    // count along with the date.
    EXPECT_EQ(store().GetInt(SaveKeys::LastGoal, -1), 4);
}

TEST_F(DailyGoalTrackerTest, GoalDayFollowsTheSavedUtcDate)
{
    struct Row
    {
        const char* what;
        const char* savedDate;
        bool newDay;
    };
    const Row rows[] = {
        {"same day", "2026-03-02", false},
        {"same day, written with a time", "2026-03-02 23:59:00", false},
        {"the day before", "2026-03-01", true},
        {"clock set back: saved day in the future", "2026-03-03", true},
        {"unreadable text", "2 March 2026", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The store lives across rows, so both keys are written again on each pass. The saved
        // count of 2 differs from a fresh 4, which shows whether Initialize kept it or started
        // over.
        store().SetString(SaveKeys::GoalDate, row.savedDate);
        store().SetInt(SaveKeys::LastGoal, 2);
        DailyGoalTracker tracker;
        tracker.Initialize();
        EXPECT_EQ(tracker.IsNewDay, row.newDay);
        EXPECT_EQ(tracker.lessonsLeftToday, row.newDay ? 4 : 2);
        EXPECT_EQ(tracker.LessonsDoneToday(), row.newDay ? 0 : 2);
    }
}

TEST_F(DailyGoalTrackerTest, FourthExamGrantsTheOnlyGiftOfTheDayAndStarsAlwaysAdd)
{
    store().SetInt(SaveKeys::TotalStars, 5);
    DailyGoalTracker tracker;
    tracker.Initialize();
    int gifts = 0;
    auto subscription = tracker.onDailyGoalReached.Subscribe([&] { ++gifts; });

    const int stars[] = {3, 1, 2, 3, 2};
    const int giftsAfter[] = {0, 0, 0, 1, 1};
    int total = 5;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE("exam " + std::to_string(i + 1));
        tracker.ExamDone(stars[i]);
        total += stars[i];
        // The count stops at zero: the fourth exam (i = 3) gives 0, and the fifth would give -1
        // without the floor.
        EXPECT_EQ(tracker.lessonsLeftToday, std::max(0, 3 - i));
        EXPECT_EQ(store().GetInt(SaveKeys::LastGoal, -1), std::max(0, 3 - i));
        EXPECT_EQ(store().GetInt(SaveKeys::TotalStars), total);
        EXPECT_EQ(gifts, giftsAfter[i]);
    }
    // The first exam also stored the new day it counted against.
    EXPECT_EQ(store().GetString(SaveKeys::GoalDate), "2026-03-02");

    tracker.DoubleStars();
    tracker.DoubleStars();
    // Each call adds the last exam's 2 stars once more and leaves the rest of the total alone: 5 +
    // 11 = 16 after the exams, then 16 + 2 + 2 = 20.
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars), total + 2 * 2);

    // A later run on the same day: the goal stays reached, no second gift.
    DailyGoalTracker again;
    // The store now holds today's date and a count of 0, so this tracker starts with the goal
    // already reached. Its exam moves no count down to zero, hence no gift.
    again.Initialize();
    auto second = again.onDailyGoalReached.Subscribe([&] { ++gifts; });
    EXPECT_FALSE(again.IsNewDay);
    again.ExamDone(1);
    EXPECT_EQ(again.lessonsLeftToday, 0);
    EXPECT_EQ(gifts, 1);
}

TEST_F(DailyGoalTrackerTest, GoalMessageChoosesTextByLessonsLeft)
{
    struct Row
    {
        int left;
        const char* expected;
    };
    const Row rows[] = {
        {4, "4 lessons left, 4 to go"}, {2, "2 lessons left, 2 to go"}, {1, "Only 1 more!"},
        {0, "Goal reached!"},           {-1, "Goal reached!"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.left);
        // The tag is replaced at every place it occurs, and in the text for one lesson too. A
        // count below zero reads as a reached goal.
        EXPECT_EQ(DailyGoalTracker::GoalMessage(row.left, "{n}", "{n} lessons left, {n} to go", "Only {n} more!",
                                                "Goal reached!"),
                  row.expected);
    }
}

// A run killed after the lessons reset for the new day but before the day
// was stored resets again on the next start, so yesterday's stars never
// survive into a goal day that has begun.
TEST_F(DailyGoalTrackerTest, RunKilledDuringTheNewDayResetRepeatsIt)
{
    store().SetString(SaveKeys::GoalDate, "2026-03-01");
    store().SetInt(SaveKeys::LastGoal, 1);
    store().SetInt(SaveKeys::Stars("A1"), 3);
    store().SetInt(SaveKeys::Stars("A2"), 2);
    {
        // The inner scope ends the first run without StoreNewDay, so the saved date is still
        // 2026-03-01 when the second tracker starts.
        DailyGoalTracker tracker;
        tracker.Initialize();
        auto first = MakeLesson({"A1"});
        first->Load(); // reset; the second lesson and the first frame never come
    }
    DailyGoalTracker tracker;
    tracker.Initialize();
    EXPECT_TRUE(tracker.IsNewDay);
    EXPECT_EQ(tracker.lessonsLeftToday, 4);
    auto second = MakeLesson({"A2"});
    second->Load();
    // A2 kept its 2 stars through the first run, so only the repeated reset can have cleared it.
    // A1 was cleared in the first run and is not loaded again.
    EXPECT_EQ(store().GetInt(SaveKeys::Stars("A2"), -1), 0);
    EXPECT_EQ(store().GetInt(SaveKeys::Stars("A1"), -1), 0);
}
