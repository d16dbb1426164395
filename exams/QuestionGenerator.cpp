/*
 * Turns the settings of an exam into one question at a time: a list of operands, the expected
 * answer and an operator symbol. GenerateQuestion picks the generator for the task type and runs
 * it again while the operands repeat the last question's; the generators end in Produce, which
 * stores the question and then shows it. Stepped questions depend on what the previous call left
 * behind, either the stored operands (addition) or a counter (the other three operations), so
 * Reset has to come before the first question of a run. An authored question replaces the
 * generated one wherever the exam has one for the index.
 */
#include "exams/QuestionGenerator.h"

#include "exams/OperandFold.h"
#include "platform/engine/util/MathUtil.h"
#include "platform/engine/util/Random.h"

#include <string_view>

namespace
{
const std::string kPlus(OperatorSymbol(TaskType::Addition));
const std::string kMinus(OperatorSymbol(TaskType::Subtraction));
const std::string kTimes(OperatorSymbol(TaskType::Multiplication));
const std::string kDivide(OperatorSymbol(TaskType::Division));

// Truncating division in which a zero divisor gives 0 (the game's rule).
int Quotient(int dividend, int divisor)
{
    // Integer division by zero is undefined in C++, so limits computed from a zero operand come
    // out as 0 here instead.
    return divisor == 0 ? 0 : dividend / divisor;
}

// A zero divisor leaves the whole dividend as remainder, so the sampling loop for division accepts
// 0 ÷ 0 but never 5 ÷ 0.
int Remainder(int dividend, int divisor)
{
    return divisor == 0 ? dividend : dividend % divisor;
}
} // namespace

RandomSource& QuestionGenerator::Source() const
{
    return _random != nullptr ? *_random : Random::Source();
}

// Both operand lists must go together: a leftover previous list could make the first question of
// the new run count as a repeat. The negative counter makes multiplication and division choose a
// new start and subtraction begin at 1.
void QuestionGenerator::Reset()
{
    values.reset();
    previousQuestionValues.reset();
    _expectedResult = 0;
    _currentNumberBase = -1;
    operatorType.clear();
}

// The state is complete before `show` runs, so the callback can already read the expected result.
// It receives a reference to the stored operands, which the next question replaces.
void QuestionGenerator::Produce(std::vector<int> operands, int expected, const std::string& symbol,
                                const ShowQuestion& show)
{
    values = std::move(operands);
    _expectedResult = expected;
    operatorType = symbol;
    if (show)
        show(*values, operatorType);
}

// Order counts and the operator does not: 3 + 4 after 4 + 3 is a new question, while 4 - 3 after 4
// + 3 is a repeat.
bool QuestionGenerator::IsPreviousQuestionSame() const
{
    return values.has_value() && previousQuestionValues.has_value() && *values == *previousQuestionValues;
}

void QuestionGenerator::GenerateQuestion(const ExamInfo& exam, TaskType taskType, int currentTask,
                                         const ShowQuestion& show)
{
    // Regenerate while the operands repeat the previous question's, or while
    // there are none; every attempt runs the whole generator again, stepping
    // included.
    for (int attempts = 0;; ++attempts)
    {
        // The first pass always generates, because `values` still holds the previous question
        // then.
        if (values.has_value() && attempts > 0 && !IsPreviousQuestionSame())
            break;
        // At the cap the last attempt stands even if it repeats, for example when an authored
        // question occurs twice in a row.
        if (attempts >= kMaxAttempts)
            break;
        switch (taskType)
        {
        case TaskType::Addition: GenerateAddQuestion(exam, currentTask, show); break;
        case TaskType::Subtraction: GenerateSubtractionQuestion(exam, currentTask, show); break;
        case TaskType::Multiplication: GenerateMultiplicationQuestion(exam, currentTask, show); break;
        case TaskType::Division: GenerateDivisionQuestion(exam, currentTask, show); break;
        case TaskType::EarlyMath: GenerateEarlyMathQuestion(exam, currentTask, show); break;
        }
    }
    previousQuestionValues = values;
}

void QuestionGenerator::GeneratePredefinedQuestion(const ExamInfo& exam, int currentTask,
                                                   const ShowQuestion& show)
{
    // The index is not checked here; callers ask IsPredefinedQuestion first.
    const PredefinedQuestion& question = (*exam.predefinedQuestions)[static_cast<std::size_t>(currentTask)];
    Produce(question.values, FoldOperands(question.values, question.operatorType), question.operatorType, show);
}

void QuestionGenerator::GenerateAddQuestion(const ExamInfo& exam, int currentTask, const ShowQuestion& show)
{
    if (exam.IsPredefinedQuestion(currentTask))
    {
        GeneratePredefinedQuestion(exam, currentTask, show);
        return;
    }
    RandomSource& random = Source();

    // The second addend is drawn once per run and kept; the first steps.
    int first = 0;
    int second = 0;
    // Stepping continues from whatever question came last, authored ones included: after an
    // authored 5 + 2, an incrementalValue of 1 gives 6 + 2. An empty operand list counts as no
    // question, so both addends are drawn.
    if (values.has_value() && !values->empty())
    {
        first = (*values)[0] + exam.incrementalValue;
        // After a one-operand authored question there is no second addend yet.
        second = values->size() >= 2 ? (*values)[1]
                                     : random.Range(exam.rightSideRange.x, exam.rightSideRange.y + 1);
    }
    else
    {
        first = random.Range(exam.leftSideRange.x, exam.leftSideRange.y + 1);
        second = random.Range(exam.rightSideRange.x, exam.rightSideRange.y + 1);
    }

    if (!exam.allTasksRandom && exam.randomAfter >= 0)
    {
        // With `within` 10 and a step of 1, 6 + 4 still fits but 7 + 4 does not, so the first
        // addend is redrawn to keep the sum within 10. The redrawn value is stored, and the next
        // step starts from it.
        if (first + second > exam.within || currentTask >= exam.randomAfter)
            first = random.Range(exam.leftSideRange.x, exam.within - second + 1);
        Produce({first, second}, first + second, kPlus, show);
        return;
    }

    // Split `within` into `numbersCount` addends: each takes a random part of
    // the share still left, so later addends tend to be smaller.
    std::vector<int> addends(static_cast<std::size_t>(exam.numbersCount > 0 ? exam.numbersCount : 0), 0);
    int sum = 0;
    float share = 1.0f;
    for (int& addend : addends)
    {
        // With `within` 40 and three draws of 0.5, the parts are 0.5, 0.25 and 0.125, giving 20 +
        // 10 + 5. The answer is the sum of the rounded addends, 35 here, and not `within` itself.
        const float part = share * random.Value();
        addend = MathUtil::RoundHalfToEven(part * static_cast<float>(exam.within));
        sum += addend;
        share -= part;
    }
    Produce(std::move(addends), sum, kPlus, show);
}

void QuestionGenerator::GenerateSubtractionQuestion(const ExamInfo& exam, int currentTask,
                                                    const ShowQuestion& show)
{
    if (exam.IsPredefinedQuestion(currentTask))
    {
        GeneratePredefinedQuestion(exam, currentTask, show);
        return;
    }
    RandomSource& random = Source();
    // Counts every attempt, random ones and repeats included, starting at 1.
    _currentNumberBase = _currentNumberBase < 0 ? 1 : _currentNumberBase + 1;

    int subtrahend = random.Range(exam.rightSideRange.x, exam.rightSideRange.y);
    int minuend = 0;
    if (exam.rightSideRange.x == exam.rightSideRange.y && currentTask < exam.randomAfter)
    {
        minuend = _currentNumberBase * subtrahend; // k - k, 2k - k, 3k - k ...
    }
    else
    {
        const int drawn = random.Range(0, exam.within);
        // Swapping keeps the answer from going negative: a subtrahend of 8 with 3 drawn becomes 8
        // - 3. The second operand may then lie below rightSideRange.
        if (subtrahend > drawn)
        {
            minuend = subtrahend;
            subtrahend = drawn;
        }
        else
        {
            minuend = drawn;
        }
    }
    int difference = minuend - subtrahend;
    // The swap above rules this out for drawn operands; only a stepped negative operand gets here,
    // such as -6 - (-3).
    if (difference < 0)
    {
        minuend += random.Range(-difference, exam.within);
        difference = minuend - subtrahend;
    }
    Produce({minuend, subtrahend}, difference, kMinus, show);
}

void QuestionGenerator::GenerateMultiplicationQuestion(const ExamInfo& exam, int currentTask,
                                                       const ShowQuestion& show)
{
    if (exam.IsPredefinedQuestion(currentTask))
    {
        GeneratePredefinedQuestion(exam, currentTask, show);
        return;
    }
    RandomSource& random = Source();
    if (_currentNumberBase < 0)
    {
        // Start low enough that the stepped multiplicands stay within the limit.
        const int bound = Quotient(exam.within, exam.rightSideRange.y) - exam.questionsCount;
        // A small limit makes the bound negative: 20 / 5 - 10 questions is -6. The start must not
        // be negative, since a negative counter means "not started" and would be drawn again at
        // the next question.
        _currentNumberBase = std::max(0, random.Range(0, bound));
    }
    else
    {
        ++_currentNumberBase;
    }
    const int multiplier = random.Range(exam.rightSideRange.x, exam.rightSideRange.y);
    int multiplicand = _currentNumberBase;
    // The product is compared in 64 bits so that it cannot overflow before the test. A redraw
    // leaves the counter alone, so the table goes on counting underneath.
    if (static_cast<long long>(multiplicand) * multiplier > exam.within)
        multiplicand = random.Range(0, Quotient(exam.within, multiplier));
    Produce({multiplicand, multiplier}, multiplicand * multiplier, kTimes, show);
}

void QuestionGenerator::GenerateDivisionQuestion(const ExamInfo& exam, int currentTask,
                                                 const ShowQuestion& show)
{
    if (exam.IsPredefinedQuestion(currentTask))
    {
        GeneratePredefinedQuestion(exam, currentTask, show);
        return;
    }
    RandomSource& random = Source();
    int dividend = 0;
    int divisor = 0;
    if (exam.rightSideRange.x == exam.rightSideRange.y)
    {
        // A fixed divisor walks its table: k ÷ k, 2k ÷ k, 3k ÷ k ...
        if (_currentNumberBase < 0)
        {
            // Both bases are set together on the first question of a run, which is why Reset only
            // needs to clear the counter.
            divisor = dividend = _currentNumberBase = _firstNumberBase = exam.rightSideRange.x;
        }
        else
        {
            divisor = _firstNumberBase;
            dividend = _currentNumberBase + _firstNumberBase;
            _currentNumberBase = dividend;
        }
        // Past the limit, and for the last question, a random multiple of the divisor is taken, so
        // the division stays exact: divisor 3 within 30 draws a factor up to 10. The counter keeps
        // the stepped value.
        if (dividend > exam.within || currentTask == exam.questionsCount - 1)
            dividend = divisor * random.Range(1, Quotient(exam.within, divisor));
    }
    else
    {
        // Rejection sampling; a dividend of 0 always divides, so this ends.
        do
        {
            dividend = random.Range(0, exam.within);
            divisor = random.Range(exam.rightSideRange.x, exam.rightSideRange.y);
        } while (Remainder(dividend, divisor) != 0);
    }
    Produce({dividend, divisor}, Quotient(dividend, divisor), kDivide, show);
}

void QuestionGenerator::GenerateEarlyMathQuestion(const ExamInfo& exam, int currentTask,
                                                  const ShowQuestion& show)
{
    if (exam.IsPredefinedQuestion(currentTask))
        GeneratePredefinedQuestion(exam, currentTask, show);
}
