/*
 * Checks how an exam description is read from JSON and where its progress is kept. One test parses
 * a full object and then one with only a name, to tell values that were read from defaults. The
 * other swaps in an in-memory settings store, which is global, and puts the earlier one back at
 * the end.
 */
#include "exams/ExamInfo.h"

#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

TEST(ExamInfo, ReadsEveryFieldAndKeepsDefaultsForAbsentOnes)
{
    // The values differ from the defaults checked further down, so a field that was skipped in
    // reading would show.
    const Expected<JsonValue> full = ParseJson(R"({"name": "Add10_2", "layoutType": 1,
        "leftSideRange": [1, 2], "rightSideRange": [3, 4], "incrementalValue": 2, "within": 10,
        "questionsCount": 6, "randomAfter": -1, "allTasksRandom": true, "numbersCount": 3,
        "predefinedQuestions": [[7], {"values": [12, 4], "operatorType": "\u00F7"}]})",
                                               "test");
    ASSERT_TRUE(full);
    const Expected<ExamInfo> exam = ExamInfo::FromJson(full.Value());
    ASSERT_TRUE(exam) << exam.Error();
    EXPECT_EQ(exam->name, "Add10_2");
    EXPECT_EQ(exam->layoutType, LayoutType::SingleNumber);
    EXPECT_EQ(exam->leftSideRange, (IntRange{1, 2}));
    EXPECT_EQ(exam->rightSideRange, (IntRange{3, 4}));
    EXPECT_EQ(exam->incrementalValue, 2);
    EXPECT_EQ(exam->within, 10);
    EXPECT_EQ(exam->questionsCount, 6);
    EXPECT_EQ(exam->randomAfter, -1);
    EXPECT_TRUE(exam->allTasksRandom);
    EXPECT_EQ(exam->numbersCount, 3);
    ASSERT_TRUE(exam->predefinedQuestions.has_value());
    EXPECT_EQ(*exam->predefinedQuestions,
              (std::vector<PredefinedQuestion>{{{7}, "+"}, {{12, 4}, "\u00F7"}}));
    // Two questions are predefined, so 0 and 1 are the valid indexes; 2 and -1 lie just outside
    // and must give false.
    EXPECT_TRUE(exam->IsPredefinedQuestion(1));
    EXPECT_FALSE(exam->IsPredefinedQuestion(2));
    EXPECT_FALSE(exam->IsPredefinedQuestion(-1));

    const Expected<ExamInfo> bare = ExamInfo::FromJson(ParseJson(R"({"name": "X"})", "test").Value());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->layoutType, LayoutType::Notebook);
    EXPECT_EQ(bare->incrementalValue, 1);
    EXPECT_EQ(bare->questionsCount, 10);
    EXPECT_EQ(bare->randomAfter, 8);
    EXPECT_EQ(bare->numbersCount, 2);
    EXPECT_FALSE(bare->allTasksRandom);
    EXPECT_FALSE(bare->predefinedQuestions.has_value());
    // With no list at all, even the first index is not predefined.
    EXPECT_FALSE(bare->IsPredefinedQuestion(0));
}

TEST(ExamInfo, ProgressLivesUnderItsNameInTheStore)
{
    // Install hands back the store it replaces, and this test owns it until the last line.
    std::unique_ptr<SettingsStore> previous = SettingsStore::Install(SettingsStore::InMemory());
    ExamInfo exam;
    exam.name = "Sub10_1";
    // Nothing is stored under this name yet, and a missing entry reads as zero.
    EXPECT_EQ(exam.GetProgress(), 0.0f);
    exam.SetProgress(1.0f);
    EXPECT_EQ(SettingsStore::Current().GetFloat("Progress:Sub10_1"), 1.0f);
    EXPECT_EQ(exam.GetProgress(), 1.0f);
    // The checks above are EXPECTs, so a failing one does not skip this restore.
    SettingsStore::Install(std::move(previous));
}
