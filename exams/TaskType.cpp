/*
 * Converts task types to and from their names through one table, and to operator symbols through a
 * switch.
 */
#include "exams/TaskType.h"

#include <array>
#include <utility>

namespace
{
// Both name lookups scan this table, so a new enumerator needs a row and a larger array size. The
// views point at string literals and stay valid for the whole run.
constexpr std::array<std::pair<TaskType, std::string_view>, 5> kNames = {{
    {TaskType::Addition, "Addition"},
    {TaskType::Subtraction, "Subtraction"},
    {TaskType::Multiplication, "Multiplication"},
    {TaskType::Division, "Division"},
    {TaskType::EarlyMath, "EarlyMath"},
}};
} // namespace

std::string_view TaskTypeName(TaskType type)
{
    for (const auto& [value, name] : kNames)
        if (value == type)
            return name;
    return {};
}

std::optional<TaskType> ParseTaskType(std::string_view name)
{
    for (const auto& [value, text] : kNames)
        if (text == name)
            return value;
    return std::nullopt;
}

std::string_view OperatorSymbol(TaskType type)
{
    switch (type)
    {
    case TaskType::Addition: return "+";
    case TaskType::Subtraction: return "-";
    case TaskType::Multiplication: return "X";
    // In UTF-8 this single character takes two bytes.
    case TaskType::Division: return "\u00F7";
    case TaskType::EarlyMath: break;
    }
    return {};
}
