#pragma once
/// The operand fold: the result of a question's operands combined left to
/// right with one operator. Shared by the question generator (the expected
/// result of an authored question) and the layouts (the shown result).

#include <string_view>
#include <vector>

/// Starts with the first operand and combines every following one with
/// `operatorType`: "+" adds, "-" subtracts, "*" and "X" multiply, "÷" and "/"
/// divide (truncating toward zero; a zero divisor gives 0). Any other symbol
/// leaves the first operand. Empty `values` give 0. Arithmetic wraps instead
/// of overflowing.
int FoldOperands(const std::vector<int>& values, std::string_view operatorType);
