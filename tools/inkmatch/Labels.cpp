/*
 * Turns sample labels into digit values, stopping at the first label that is not exactly one
 * digit.
 */
#include "tools/inkmatch/Labels.h"

namespace InkMatchTool
{

std::optional<std::string> DigitLabels(const std::vector<UnipenSample>& samples, const std::string& fileName,
                                       std::vector<int>& digits)
{
    digits.clear();
    digits.reserve(samples.size());
    for (const UnipenSample& s : samples)
    {
        // The size test comes first, so label[0] is read only when it exists; an empty label and
        // "12" are both errors.
        if (s.label.size() != 1 || s.label[0] < '0' || s.label[0] > '9')
            return fileName + ": line " + std::to_string(s.line) + ": label \"" + s.label.substr(0, 40) +
                   "\" is not a digit 0-9";
        digits.push_back(s.label[0] - '0');
    }
    return std::nullopt;
}

} // namespace InkMatchTool
