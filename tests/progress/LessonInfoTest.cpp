/*
 * Follows a lesson through its life: Load reads the saved results, OnExamStarted makes it the
 * current lesson, correct answers raise its stars, and OnExamFinished saves the outcome and moves
 * on to the next exam. Load keeps or clears the saved results depending on the daily goal tracker,
 * so the tests about that initialise one with a chosen saved date before loading. Stars, progress
 * and the daily count are shared through the settings store, where most results are checked.
 */
#include "progress/LessonInfo.h"

#include "tests/progress/ProgressFixture.h"

#include "progress/LessonCatalog.h"
#include "progress/SaveKeys.h"

using LessonInfoTest = ProgressTest;

namespace
{
/// A tracker on the same goal day as the saved one (no reset).
void SameDay(SettingsStore& store, DailyGoalTracker& tracker)
{
    // Must be saved before Initialize, which compares it with the current day.
    store.SetString(SaveKeys::GoalDate, "2026-03-02");
    tracker.Initialize();
    ASSERT_FALSE(tracker.IsNewDay);
}
} // namespace

TEST_F(LessonInfoTest, LoadsTheIntegerMeanOfSavedStars)
{
    DailyGoalTracker tracker;
    SameDay(store(), tracker);
    store().SetInt(SaveKeys::Stars("A1"), 3);
    store().SetInt(SaveKeys::Stars("A2"), 2);
    store().SetInt(SaveKeys::Stars("A4"), 99); // not written by the game: counts as none
    store().SetFloat(SaveKeys::Progress("A1"), 7.0f);
    auto lesson = MakeLesson({"A1", "A2", "A3", "A4"});
    lesson->Load();
    // A3 has no saved stars but still counts in the divisor: (3 + 2 + 0 + 0) / 4 is 1.25, cut to
    // 1. Taking the 99 at face value would give 26.
    EXPECT_EQ(lesson->Stars(), 1); // 5 / 4
    // The saved 7 counts as one finished exam, so one of four gives 0.25.
    EXPECT_FLOAT_EQ(lesson->GetLessonProgress(), 0.25f);
    EXPECT_EQ(lesson->ExamInfo(), lesson->exams[0]);
    // Loading on the same day leaves the saved stars as they were.
    EXPECT_EQ(store().GetInt(SaveKeys::Stars("A1")), 3);
}

TEST_F(LessonInfoTest, NewDayClearsStarsAndProgressOfEveryExam)
{
    store().SetString(SaveKeys::GoalDate, "2026-03-01");
    for (const char* name : {"A1", "A2"})
    {
        store().SetInt(SaveKeys::Stars(name), 3);
        store().SetFloat(SaveKeys::Progress(name), 1.0f);
    }
    DailyGoalTracker tracker;
    tracker.Initialize();
    auto lesson = MakeLesson({"A1", "A2"});
    // Progress is read from the store even before Load, so yesterday's full bar still shows here.
    // It is Load that clears it.
    EXPECT_FLOAT_EQ(lesson->GetLessonProgress(), 1.0f);
    lesson->Load();
    EXPECT_EQ(lesson->Stars(), 0);
    EXPECT_FLOAT_EQ(lesson->GetLessonProgress(), 0.0f);
    for (const char* name : {"A1", "A2"})
    {
        // The -1 default proves that zeros were written, rather than the keys being removed.
        EXPECT_EQ(store().GetInt(SaveKeys::Stars(name), -1), 0);
        EXPECT_EQ(store().GetFloat(SaveKeys::Progress(name), -1.0f), 0.0f);
    }
}

TEST_F(LessonInfoTest, CorrectAnswersRaiseStarsToTheHighestThresholdReached)
{
    struct Row
    {
        float one, two, three;
        int starsAfter[7]; // after 1 .. 7 correct answers
    };
    // In the second row the thresholds are 2, 4 and 5: one answer earns nothing, the second gives
    // one star, the fourth two, the fifth three. A threshold of 0, as in the first row, is already
    // met at the first answer.
    const Row rows[] = {
        {0, 3, 6, {1, 1, 2, 2, 2, 3, 3}},
        {2, 4, 5, {0, 1, 1, 2, 3, 3, 3}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.one) + "/" + std::to_string(row.two) + "/" + std::to_string(row.three));
        auto lesson = MakeLesson({"A1"});
        lesson->examsForOneStar = row.one;
        lesson->examsForTwoStars = row.two;
        lesson->examsForThreeStars = row.three;
        lesson->Load();
        lesson->OnExamStarted();
        for (int answers = 1; answers <= 7; ++answers)
        {
            lesson->OnCorrectResult();
            EXPECT_EQ(lesson->Stars(), row.starsAfter[answers - 1]) << answers << " answers";
        }
    }
}

TEST_F(LessonInfoTest, FinishingRecordsTheExamAndMovesToTheNextWrapping)
{
    DailyGoalTracker tracker;
    SameDay(store(), tracker);
    store().SetInt(SaveKeys::LastGoal, 4);
    auto lesson = MakeLesson({"A1", "A2"});
    lesson->Load();

    int updates = 0;
    auto subscription = LessonInfo::onProgressUpdate.Subscribe([&] {
        ++updates;
        // Subscribers redraw from the saved state: it is complete already.
        EXPECT_EQ(store().GetFloat(SaveKeys::Progress("A1")), 1.0f);
        // Subscribers are told while the lesson is still the current one; it is cleared only after
        // they have run.
        EXPECT_EQ(LessonInfo::CurrentLesson.get(), lesson.get());
    });
    lesson->OnExamStarted();
    EXPECT_EQ(LessonInfo::CurrentLesson.get(), lesson.get());
    EXPECT_EQ(store().GetString(SaveKeys::LastPlayedExam), "lesson-1");
    lesson->OnExamFinished(); // no correct answer: still one star

    EXPECT_EQ(updates, 1);
    EXPECT_EQ(store().GetInt(SaveKeys::Stars("A1")), 1);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars), 1);
    EXPECT_EQ(store().GetInt(SaveKeys::LastGoal), 3);
    EXPECT_EQ(LessonInfo::CurrentLesson.get(), nullptr);
    EXPECT_EQ(lesson->ExamInfo(), lesson->exams[1]);
    // One of the two exams is finished, whatever number of stars it earned.
    EXPECT_FLOAT_EQ(lesson->GetLessonProgress(), 0.5f);

    lesson->OnExamStarted();
    for (int i = 0; i < 6; ++i)
        lesson->OnCorrectResult();
    lesson->OnExamFinished();
    EXPECT_EQ(store().GetInt(SaveKeys::Stars("A2")), 3);
    // The total adds up over exams: 1 star from A1 and 3 from A2.
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars), 4);
    EXPECT_EQ(lesson->ExamInfo(), lesson->exams[0]) << "the last exam wraps to the first";
}

TEST_F(LessonInfoTest, PointsFollowCorrectAnswersWithinTheScoreBounds)
{
    auto lesson = MakeLesson({"A1"});
    lesson->Load();
    const std::pair<int, int> rows[] = {{0, 100}, {1, 100}, {5, 500}, {10, 1000}, {12, 1000}};
    for (const auto& [answers, points] : rows)
    {
        SCOPED_TRACE(answers);
        // Starting an exam sets the count of correct answers back to zero. Without that, the row
        // with 5 answers would count 0 + 1 + 5 = 6 and score 600.
        lesson->OnExamStarted();
        for (int i = 0; i < answers; ++i)
            lesson->OnCorrectResult();
        // Each answer is worth 100 here. No answers are lifted to the lower bound of 100, and 12
        // answers are held at the upper bound of 1000.
        EXPECT_EQ(lesson->StarsScore(), points);
    }
    // 1000 / 8 x 3 = 375; halves go to the even neighbour: 1000 / 16 x 1 = 62.5 -> 62.
    auto exam = std::make_shared<ExamInfo>();
    exam->name = "B1";
    exam->questionsCount = 16;
    lesson->exams = {exam};
    // The lower bound has to go, or the expected 62 would be raised to 100 and the rounding would
    // not show.
    lesson->minScore = 0;
    lesson->Load();
    lesson->OnExamStarted();
    lesson->OnCorrectResult();
    EXPECT_EQ(lesson->StarsScore(), 62);
}

TEST_F(LessonInfoTest, TakesItsFieldsFromTheCatalogue)
{
    LessonCatalog catalog;
    catalog.AddSectionText(R"({"id": "s", "title": "S", "lessons": [
        {"id": "mul-3", "title": "The 3 times table", "taskType": "Multiplication",
         "analyticsCategory": "multiplication", "analyticsLevel": 3, "examsForTwoStars": 4,
         "exams": [{"name": "M3_1", "rightSideRange": [3, 3], "within": 30}]}]})",
                           "lessons/s.json");
    ASSERT_EQ(catalog.Lessons().size(), 1u);
    LessonInfo lesson;
    // The definition supplies the exams, so it has to be applied before Load.
    lesson.ApplyDefinition(*catalog.Lessons()[0]);
    lesson.Load();
    EXPECT_EQ(lesson.uniqueId, "mul-3");
    EXPECT_EQ(lesson.taskType, TaskType::Multiplication);
    EXPECT_EQ(lesson.analyticsLevel, 3);
    EXPECT_EQ(lesson.examsForTwoStars, 4.0f);
    // The text gives no value for three stars, so the default of 6 remains, while the 4 for two
    // stars replaces its default.
    EXPECT_EQ(lesson.examsForThreeStars, 6.0f);
    ASSERT_NE(lesson.ExamInfo(), nullptr);
    EXPECT_EQ(lesson.ExamInfo()->name, "M3_1");
}
