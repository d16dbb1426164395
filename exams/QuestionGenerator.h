#pragma once
/// QuestionGenerator: makes the operands and the expected result of each
/// question of one exam run. The exam driver (MathExams) owns one, calls
/// Reset when a run starts and GenerateQuestion once per question after it
/// advanced its question index; each question produced is handed to the
/// driver's `ShowQuestion` callback (the active layout's SetValues).
///
/// Many exams walk a table for the first questions (3 + 4, 4 + 4 ...;
/// 4 X 3, 5 X 3 ...; 3 ÷ 3, 6 ÷ 3 ...) and switch to random questions from
/// `randomAfter` on; an exam may begin with authored questions.

#include "exams/ExamInfo.h"
#include "exams/TaskType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class RandomSource;

class QuestionGenerator
{
public:
    /// Receives each produced question: operands left to right and the
    /// operator symbol ("+", "-", "X", "÷" or an authored one).
    using ShowQuestion = std::function<void(const std::vector<int>& values, const std::string& operatorType)>;

    /// Upper bound of generator calls per question (the repeat rule).
    static constexpr int kMaxAttempts = 50;

    /// Draws from `random` (not owned; must outlive the generator), or from
    /// the engine's default source when null.
    explicit QuestionGenerator(RandomSource* random = nullptr) : _random(random) {}

    // ---- State of one run (read by the driver and its tests) ----------------

    /// Operands of the current question; absent before the first one.
    std::optional<std::vector<int>> values;
    /// Copy of the previous question's operands; absent before the second.
    std::optional<std::vector<int>> previousQuestionValues;
    /// The answer the child must write.
    int _expectedResult = 0;
    /// Stepping counter of subtraction, multiplication and division; negative
    /// means not started.
    int _currentNumberBase = -1;
    /// First divisor of a stepped division exam (set before it is read; not reset).
    int _firstNumberBase = 0;
    /// Operator symbol of the current question ("" before the first).
    std::string operatorType;

    /// Starts a run: `_currentNumberBase` = -1, no operands, no previous
    /// operands, expected result 0.
    void Reset();

    /// Chooses the next question for index `currentTask` of `exam`: calls the
    /// generator of `taskType` until its operands differ from the previous
    /// question's (at most kMaxAttempts calls; authored questions that repeat
    /// stay repeated), then remembers them as the previous operands. Every
    /// call that produces a question also calls `show` (may be empty). A task
    /// type outside the enumeration, or an early-maths index without an
    /// authored question, produces nothing and leaves the state as it was.
    void GenerateQuestion(const ExamInfo& exam, TaskType taskType, int currentTask,
                          const ShowQuestion& show = {});

    /// The single generators (one attempt each; GenerateQuestion is the way in).
    /// Each produces the authored question instead when `currentTask` has one.
    void GenerateAddQuestion(const ExamInfo& exam, int currentTask, const ShowQuestion& show);
    void GenerateSubtractionQuestion(const ExamInfo& exam, int currentTask, const ShowQuestion& show);
    void GenerateMultiplicationQuestion(const ExamInfo& exam, int currentTask, const ShowQuestion& show);
    void GenerateDivisionQuestion(const ExamInfo& exam, int currentTask, const ShowQuestion& show);
    /// The authored question for `currentTask`, or nothing at all.
    void GenerateEarlyMathQuestion(const ExamInfo& exam, int currentTask, const ShowQuestion& show);
    /// Takes authored question `currentTask` (which must exist).
    void GeneratePredefinedQuestion(const ExamInfo& exam, int currentTask, const ShowQuestion& show);

    /// True when both operand lists exist, have one length and equal elements.
    bool IsPreviousQuestionSame() const;

private:
    RandomSource& Source() const;
    void Produce(std::vector<int> operands, int expected, const std::string& symbol,
                 const ShowQuestion& show);

    RandomSource* _random = nullptr;
};
