#pragma once
/// The digit a sample's label stands for.

#include <optional>
#include <string>
#include <vector>

#include "tools/inkmatch/Unipen.h"

namespace InkMatchTool
{

/// The digit of every sample, in order; an error line names the file, the line and the
/// label when a label is not one digit 0–9.
std::optional<std::string> DigitLabels(const std::vector<UnipenSample>& samples, const std::string& fileName,
                                       std::vector<int>& digits);

} // namespace InkMatchTool
