/*
 * Plays exams through the question generator and checks the operands, expected results and
 * operators it leaves behind. Most tests describe an exam with Exam, run it with Play and compare
 * the lists in the returned ExamRun; those about repeated or impossible questions call the
 * generator directly to count how often a question is shown. One generator serves a whole run and
 * is asked in order, because a stepped question builds on the one before it. Where numbers are
 * drawn, rules are checked over many seeds.
 */
#include "exams/QuestionGenerator.h"

#include "exams/OperandFold.h"
#include "platform/engine/util/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Shown
{
    std::vector<int> values;
    std::string operatorType;
};

/// Runs a whole exam the way the driver does (indices 0 .. questionsCount-1)
/// and returns the final operands and the expected result of each question.
struct ExamRun
{
    // This list and the next two run in parallel: entry i of each belongs to question i.
    std::vector<std::vector<int>> questions;
    std::vector<int> expected;
    std::vector<std::string> operators;
    int shows = 0;
};

// The same seed gives the same exam again. A negative count means the exam's own questionsCount; a
// smaller one stops early. The random source is declared before the generator, which keeps a
// pointer to it, so it is also destroyed after it.
ExamRun Play(const ExamInfo& exam, TaskType type, std::uint64_t seed, int count = -1)
{
    RandomSource random(seed);
    QuestionGenerator generator(&random);
    generator.Reset();
    ExamRun run;
    const int questions = count < 0 ? exam.questionsCount : count;
    for (int task = 0; task < questions; ++task)
    {
        generator.GenerateQuestion(exam, type, task, [&](const std::vector<int>&, const std::string&) { ++run.shows; });
        // The operands are optional and absent until something was generated; an empty list stands
        // in for that case.
        run.questions.push_back(generator.values.value_or(std::vector<int>{}));
        run.expected.push_back(generator._expectedResult);
        run.operators.push_back(generator.operatorType);
    }
    return run;
}

// With the defaults an exam has ten questions, and those at index 8 and 9 fall under randomAfter.
// Fields not set here, such as allTasksRandom and numbersCount, keep the values ExamInfo gives
// them.
ExamInfo Exam(IntRange left, IntRange right, int within, int questions = 10, int randomAfter = 8)
{
    ExamInfo exam;
    exam.name = "Test";
    exam.leftSideRange = left;
    exam.rightSideRange = right;
    exam.within = within;
    exam.questionsCount = questions;
    exam.randomAfter = randomAfter;
    return exam;
}

// Each range test repeats its checks for this many seeds, enough for every value of the small
// ranges used here to turn up.
constexpr int kSeeds = 200;
} // namespace

TEST(QuestionGenerator, AdditionStepsFirstAddendThenRedrawsWhenTheSumPassesTheLimit)
{
    const ExamInfo exam = Exam({2, 2}, {3, 3}, 10);
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const ExamRun run = Play(exam, TaskType::Addition, seed);
        // The sums run from 2 + 3 at index 0 to 7 + 3 = 10 at index 5, which just meets the limit.
        for (int task = 0; task < 6; ++task)
            EXPECT_EQ(run.questions[task], (std::vector<int>{2 + task, 3}));
        // 8 + 3 exceeds 10: the first addend is drawn again in [2, 7], and
        // from index 8 on every question is drawn.
        for (int task = 6; task < 10; ++task)
        {
            ASSERT_EQ(run.questions[task].size(), 2u);
            EXPECT_GE(run.questions[task][0], 2);
            EXPECT_LE(run.questions[task][0], 7);
            EXPECT_EQ(run.questions[task][1], 3);
            EXPECT_NE(run.questions[task], run.questions[task - 1]) << "a question repeated";
        }
        for (int task = 0; task < 10; ++task)
        {
            EXPECT_EQ(run.expected[task], run.questions[task][0] + run.questions[task][1]);
            EXPECT_EQ(run.operators[task], "+");
        }
    }
}

TEST(QuestionGenerator, AdditionDrawsBothRangeEndsAndKeepsTheSecondAddend)
{
    // Four questions stay below randomAfter = 8, and the limit is out of reach: the largest sum is
    // 3 + 3 + 5 = 11. So nothing is redrawn, and the second addend drawn for question 0 must last
    // for the whole run.
    const ExamInfo exam = Exam({0, 3}, {1, 5}, 100, 4);
    // Indexed by the addend itself, hence six entries for 0 to 5; entry 0 stays unused.
    std::vector<bool> secondSeen(6, false);
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        const ExamRun run = Play(exam, TaskType::Addition, seed);
        for (const auto& q : run.questions)
            EXPECT_EQ(q[1], run.questions[0][1]) << "seed " << seed;
        secondSeen[static_cast<std::size_t>(run.questions[0][1])] = true;
    }
    for (int second = 1; second <= 5; ++second)
        EXPECT_TRUE(secondSeen[static_cast<std::size_t>(second)]) << second << " never drawn";
}

TEST(QuestionGenerator, RandomAdditionSplitsTheLimitIntoNonNegativeAddends)
{
    ExamInfo exam = Exam({0, 0}, {0, 0}, 20);
    exam.allTasksRandom = true;
    exam.numbersCount = 3;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const ExamRun run = Play(exam, TaskType::Addition, seed);
        for (std::size_t i = 0; i < run.questions.size(); ++i)
        {
            const auto& q = run.questions[i];
            ASSERT_EQ(q.size(), 3u);
            int sum = 0;
            for (int addend : q)
            {
                EXPECT_GE(addend, 0);
                sum += addend;
            }
            EXPECT_EQ(run.expected[i], sum);
            // The unrounded parts add up to at most the limit; each addend is
            // off by at most a half.
            EXPECT_LE(sum, 20 + 1);
        }
    }
}

TEST(QuestionGenerator, SubtractionWalksTheTableThenDrawsNonNegativeDifferences)
{
    const ExamInfo exam = Exam({0, 0}, {2, 2}, 20);
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const ExamRun run = Play(exam, TaskType::Subtraction, seed);
        // The minuend is the next multiple of 2, starting with 2 - 2 = 0. At index 3 the question
        // is 8 - 2, with the result 6 = 2 * 3.
        for (int task = 0; task < 8; ++task)
        {
            EXPECT_EQ(run.questions[task], (std::vector<int>{2 * (task + 1), 2}));
            EXPECT_EQ(run.expected[task], 2 * task);
        }
        for (int task = 8; task < 10; ++task)
        {
            const auto& q = run.questions[task];
            EXPECT_GE(q[0], q[1]);
            EXPECT_EQ(run.expected[task], q[0] - q[1]);
            // A drawn minuend may pass the exam's limit of 20; what is checked is that it stays
            // below 40.
            EXPECT_LT(q[0], 2 * 20);
            EXPECT_EQ(run.operators[task], "-");
        }
    }
}

// The subtrahend's upper bound is exclusive, the second addend's inclusive.
TEST(QuestionGenerator, SubtrahendRangeExcludesItsTopUnlikeAddition)
{
    const ExamInfo exam = Exam({0, 0}, {1, 5}, 10);
    bool additionReachedFive = false;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        const ExamRun sub = Play(exam, TaskType::Subtraction, seed);
        for (const auto& q : sub.questions)
            EXPECT_LE(q[1], 4) << "seed " << seed;
        // One question is enough, since addition keeps its second addend for the whole run.
        const ExamRun add = Play(exam, TaskType::Addition, seed, 1);
        additionReachedFive = additionReachedFive || add.questions[0][1] == 5;
    }
    EXPECT_TRUE(additionReachedFive);
}

TEST(QuestionGenerator, MultiplicationTableStepsAndStaysWithinTheLimit)
{
    // A table of 3 up to 30: 10 questions start at 0 x 3 (30 / 3 - 10 = 0).
    const ExamRun table = Play(Exam({0, 0}, {3, 3}, 30), TaskType::Multiplication, 1);
    // The rows go from 0 x 3 to 9 x 3 = 27. Index 8 and 9 follow the table too, although
    // randomAfter is 8.
    for (int task = 0; task < 10; ++task)
    {
        EXPECT_EQ(table.questions[task], (std::vector<int>{task, 3}));
        EXPECT_EQ(table.expected[task], 3 * task);
        EXPECT_EQ(table.operators[task], "X");
    }
    // Mixed multipliers: whatever the start, no product passes the limit.
    const ExamInfo mixed = Exam({0, 0}, {2, 6}, 40);
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        const ExamRun run = Play(mixed, TaskType::Multiplication, seed);
        for (std::size_t i = 0; i < run.questions.size(); ++i)
        {
            const auto& q = run.questions[i];
            EXPECT_GE(q[1], 2);
            // The range is given as 2 to 6, but as with the subtrahend its top is left out, so 5
            // is the largest multiplier.
            EXPECT_LE(q[1], 5);
            EXPECT_LE(q[0] * q[1], 40) << "seed " << seed;
            EXPECT_EQ(run.expected[i], q[0] * q[1]);
        }
    }
}

TEST(QuestionGenerator, SteppedDivisionWalksTheTableAndDrawsTheLastQuestion)
{
    const ExamInfo exam = Exam({0, 0}, {3, 3}, 30);
    std::vector<bool> lastSeen(10, false);
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const ExamRun run = Play(exam, TaskType::Division, seed);
        // Runs from 3 ÷ 3 = 1 to 27 ÷ 3 = 9. Unlike addition, index 8 still belongs to the table
        // and only the last question is drawn.
        for (int task = 0; task < 9; ++task)
        {
            EXPECT_EQ(run.questions[task], (std::vector<int>{3 * (task + 1), 3}));
            EXPECT_EQ(run.expected[task], task + 1);
            EXPECT_EQ(run.operators[task], "\u00F7");
        }
        const auto& last = run.questions[9];
        EXPECT_EQ(last[1], 3);
        EXPECT_EQ(last[0] % 3, 0);
        const int quotient = last[0] / 3;
        // These two stop the test on a bad quotient, because it is used below as an index into the
        // ten entries of lastSeen.
        ASSERT_GE(quotient, 1);
        ASSERT_LE(quotient, 9);
        EXPECT_EQ(run.expected[9], quotient);
        lastSeen[static_cast<std::size_t>(quotient)] = true;
    }
    // 9 would repeat the question before it (27 ÷ 3), so it is drawn again.
    for (int q = 1; q <= 8; ++q)
        EXPECT_TRUE(lastSeen[static_cast<std::size_t>(q)]) << q;
    EXPECT_FALSE(lastSeen[9]);
}

TEST(QuestionGenerator, DivisionByARangeAlwaysDividesEvenly)
{
    const ExamInfo exam = Exam({0, 0}, {2, 6}, 50);
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
    {
        const ExamRun run = Play(exam, TaskType::Division, seed);
        for (std::size_t i = 0; i < run.questions.size(); ++i)
        {
            const auto& q = run.questions[i];
            // Has to stop the test rather than just report, since a divisor of 0 would make the
            // remainder below undefined.
            ASSERT_GE(q[1], 2);
            ASSERT_LE(q[1], 5);
            EXPECT_LT(q[0], 50);
            EXPECT_EQ(q[0] % q[1], 0) << "seed " << seed;
            EXPECT_EQ(run.expected[i], q[0] / q[1]);
        }
    }
}

TEST(QuestionGenerator, OperandFoldCombinesLeftToRight)
{
    struct Row
    {
        std::vector<int> values;
        const char* op;
        int expected;
    };
    // Three operands show the order: (10 - 3) - 2 = 5, while folding from the right would give 10
    // - (3 - 2) = 9. Dividing by 0 gives 0, and 7 / -2 = -3.5 is cut toward zero to -3. An unknown
    // operator leaves the first operand, a single operand is its own result, and no operands give
    // 0. Both "/" and "÷" divide, both "*" and "X" multiply.
    const Row rows[] = {
        {{10, 3, 2}, "-", 5}, {{12, 0}, "/", 0},   {{12, 4}, "\u00F7", 3}, {{7, -2}, "/", -3},
        {{2, 3, 4}, "*", 24}, {{2, 3}, "X", 6},    {{1, 2, 3}, "+", 6},    {{9, 4}, "?", 9},
        {{5}, "+", 5},        {{}, "+", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.op);
        EXPECT_EQ(FoldOperands(row.values, row.op), row.expected);
    }
}

// Two authored questions are followed by two generated ones. These step on from the last authored
// operands, not from the exam's ranges: after 10 - 3 - 2 come 11 + 3 and 12 + 3, with the third
// operand dropped and the second one, 3, kept in place of the range's 2.
TEST(QuestionGenerator, PredefinedQuestionsComeFirstAndLeaveTheDefinitionUntouched)
{
    ExamInfo exam = Exam({0, 0}, {2, 2}, 20, 4);
    exam.predefinedQuestions = std::vector<PredefinedQuestion>{{{5, 2}, "+"}, {{10, 3, 2}, "-"}};
    const auto authored = *exam.predefinedQuestions;
    // The second pass plays the same exam object, so a generator that used up or changed the
    // authored list in the first would fail here.
    for (int pass = 0; pass < 2; ++pass)
    {
        const ExamRun run = Play(exam, TaskType::Addition, 7);
        EXPECT_EQ(run.questions[0], (std::vector<int>{5, 2}));
        EXPECT_EQ(run.expected[1], 5);
        EXPECT_EQ(run.operators[1], "-");
        // Addition continues stepping from the authored first operand.
        EXPECT_EQ(run.questions[2], (std::vector<int>{11, 3}));
        EXPECT_EQ(run.questions[3], (std::vector<int>{12, 3}));
        EXPECT_EQ(*exam.predefinedQuestions, authored);
    }
}

// A question equal to the previous one is tried again, and each try calls the show callback. An
// authored question comes out the same each time, so the tries run up to kMaxAttempts and the
// repeat is then accepted, which keeps the loop finite.
TEST(QuestionGenerator, RepeatedAuthoredQuestionStaysAndIsShownAgain)
{
    ExamInfo exam = Exam({0, 0}, {0, 0}, 10, 2);
    exam.predefinedQuestions = std::vector<PredefinedQuestion>{{{4}, "+"}, {{4}, "+"}};
    RandomSource random(1);
    QuestionGenerator generator(&random);
    generator.Reset();
    int shows = 0;
    auto count = [&](const std::vector<int>&, const std::string&) { ++shows; };
    generator.GenerateQuestion(exam, TaskType::EarlyMath, 0, count);
    EXPECT_EQ(shows, 1);
    // Counts the second question on its own; the first had no predecessor to repeat and was shown
    // once.
    shows = 0;
    generator.GenerateQuestion(exam, TaskType::EarlyMath, 1, count);
    EXPECT_EQ(generator.values, (std::vector<int>{4}));
    EXPECT_EQ(generator._expectedResult, 4);
    EXPECT_EQ(shows, QuestionGenerator::kMaxAttempts);
}

// When there is no question for an index, the generator must neither call the callback nor touch
// its state. The operands 3 and 4 and the result 7 therefore survive the second call, and the
// count stays at 1.
TEST(QuestionGenerator, NothingToGenerateLeavesThePreviousQuestion)
{
    ExamInfo exam = Exam({0, 0}, {0, 0}, 10, 3);
    exam.predefinedQuestions = std::vector<PredefinedQuestion>{{{3, 4}, "+"}};
    RandomSource random(1);
    QuestionGenerator generator(&random);
    generator.Reset();
    int shows = 0;
    auto count = [&](const std::vector<int>&, const std::string&) { ++shows; };
    generator.GenerateQuestion(exam, TaskType::EarlyMath, 0, count);
    generator.GenerateQuestion(exam, TaskType::EarlyMath, 1, count); // no authored question 1
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(generator.values, (std::vector<int>{3, 4}));
    EXPECT_EQ(generator._expectedResult, 7);

    // A task type outside the enumeration generates nothing at all.
    QuestionGenerator fresh(&random);
    fresh.Reset();
    fresh.GenerateQuestion(exam, static_cast<TaskType>(9), 0, count);
    // A new generator is used because its operands are still absent; in the one above, the kept 3
    // and 4 would not tell whether anything had been generated.
    EXPECT_FALSE(fresh.values.has_value());
    EXPECT_EQ(shows, 1);
}
