#include "exams/OperandFold.h"

#include <cstdint>
#include <limits>

namespace
{
// Two's-complement wrapping: authored or drawn operands never come near the
// int range, but a fold must not be undefined behaviour when one does.
int Wrap(std::int64_t value)
{
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

int Divide(int dividend, int divisor)
{
    if (divisor == 0)
        return 0;
    if (divisor == -1)
        return Wrap(-static_cast<std::int64_t>(dividend)); // INT_MIN / -1 overflows
    return dividend / divisor;
}
} // namespace

int FoldOperands(const std::vector<int>& values, std::string_view operatorType)
{
    if (values.empty())
        return 0;
    int result = values.front();
    const bool add = operatorType == "+";
    const bool subtract = operatorType == "-";
    const bool multiply = operatorType == "*" || operatorType == "X";
    const bool divide = operatorType == "\u00F7" || operatorType == "/";
    for (std::size_t i = 1; i < values.size(); ++i)
    {
        const std::int64_t a = result;
        const std::int64_t b = values[i];
        if (add)
            result = Wrap(a + b);
        else if (subtract)
            result = Wrap(a - b);
        else if (multiply)
            result = Wrap(a * b);
        else if (divide)
            result = Divide(result, values[i]);
    }
    return result;
}
