#pragma once
/// ExamInfo: the authored shape of one exam (a run of questions of one kind on
/// one page layout) and its saved progress. Definitions are shared, read-only
/// content: a running exam copies what it takes and never writes into one.

#include "exams/LayoutType.h"
#include "exams/PredefinedQuestion.h"
#include "platform/json/Json.h"
#include "platform/storage/Expected.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// An inclusive or exclusive pair of bounds, as each generator reads it
/// (x = low, y = high).
struct IntRange
{
    int x = 0;
    int y = 0;

    friend bool operator==(IntRange, IntRange) = default;
};

class ExamInfo
{
public:
    /// The asset's name: unique over all exams, part of its saved keys
    /// ("Stars:" + name, "Progress:" + name). Never change a shipped name.
    std::string name;
    /// Page layout of the exam.
    LayoutType layoutType = LayoutType::Notebook;
    /// Range of the first addend (both ends included).
    IntRange leftSideRange;
    /// Range of the second operand: addend (both ends included), subtrahend,
    /// multiplier or divisor (upper end excluded; x when x == y).
    IntRange rightSideRange;
    /// Step added to the first addend from one addition question to the next.
    int incrementalValue = 1;
    /// Upper limit of the numbers worked with (sum, minuend, product,
    /// dividend); its digit count also sizes the answer fields.
    int within = 0;
    /// Number of questions; at least 1.
    int questionsCount = 10;
    /// Index of the first random question; also the rows of the notebook page.
    int randomAfter = 8;
    /// Every question random from the start (addition splits `within` into
    /// `numbersCount` addends; the notebook page is not used).
    bool allTasksRandom = false;
    /// Number of addends of a random addition question.
    int numbersCount = 2;
    /// Authored questions for the first indices; absent when none.
    std::optional<std::vector<PredefinedQuestion>> predefinedQuestions;

    /// The saved progress: the float under "Progress:" + name in the current
    /// settings store, 0 when absent (1 once completed since the last new day).
    float GetProgress() const;
    /// Stores `progress` under "Progress:" + name.
    void SetProgress(float progress) const;
    /// True when an authored question exists for `questionIndex`.
    bool IsPredefinedQuestion(int questionIndex) const;

    /// Reads a definition from a JSON object. Fields are the member names
    /// above; ranges are [low, high] arrays, `layoutType` a name or number,
    /// `predefinedQuestions` an array of {"values": [...], "operatorType": "+"}
    /// (or a bare array of values meaning "write this number"). Absent members
    /// keep their defaults. Fails with "<field>: <problem>" for a missing
    /// name, a member of the wrong kind, a range with low above high, a count
    /// below 1 or an unknown operator. Semantic checks that need the lesson
    /// (divisor ranges, early-maths coverage, supported layouts) are the
    /// catalogue's.
    static Expected<ExamInfo> FromJson(const JsonValue& object);
};
