/*
 * Both conversions between a layout and its name walk one shared table, so a new layout needs an
 * entry there and a larger array size to be found either way.
 */
#include "exams/LayoutType.h"

#include <array>
#include <utility>

namespace
{
constexpr std::array<std::pair<LayoutType, std::string_view>, 6> kNames = {{
    {LayoutType::Notebook, "Notebook"},
    {LayoutType::SingleNumber, "SingleNumber"},
    {LayoutType::Figures, "Figures"},
    {LayoutType::FiguresTapNumber, "FiguresTapNumber"},
    {LayoutType::CountAndWriteLayout, "CountAndWriteLayout"},
    {LayoutType::HowToDrawLayout, "HowToDrawLayout"},
}};
} // namespace

std::string_view LayoutTypeName(LayoutType type)
{
    for (const auto& [value, name] : kNames)
        if (value == type)
            return name;
    return {};
}

std::optional<LayoutType> ParseLayoutType(std::string_view name)
{
    // The comparison is exact and case-sensitive, so "figures" finds nothing.
    for (const auto& [value, text] : kNames)
        if (text == name)
            return value;
    return std::nullopt;
}
