#pragma once
/// An authored question of an exam: operands and the operator that combines
/// them (see FoldOperands in exams/OperandFold.h).

#include <string>
#include <vector>

struct PredefinedQuestion
{
    /// The operands, left to right. A single operand is a "write this number" question.
    std::vector<int> values;
    /// One of "+", "-", "*", "X", "÷", "/".
    std::string operatorType = "+";

    friend bool operator==(const PredefinedQuestion&, const PredefinedQuestion&) = default;
};
