#pragma once
/// The kind of arithmetic of a lesson: it selects the question generator and
/// the operator symbol shown with generated questions.

#include <optional>
#include <string_view>

enum class TaskType : int
{
    Addition = 0,
    Subtraction = 1,
    Multiplication = 2,
    Division = 3,
    EarlyMath = 4,
};

/// The enumerator's name ("Addition", ...); "" for a value outside the enumeration.
std::string_view TaskTypeName(TaskType type);
/// The task type named `name` (exact, case-sensitive enumerator name), or none.
std::optional<TaskType> ParseTaskType(std::string_view name);
/// The operator symbol the generator shows: "+", "-", "X" (capital letter),
/// "÷" (U+00F7); "" for EarlyMath (its predefined questions carry their own)
/// and for values outside the enumeration.
std::string_view OperatorSymbol(TaskType type);
