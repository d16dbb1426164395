#pragma once
/// The page layout an exam is shown on (the exam driver picks the layout
/// component from it).

#include <optional>
#include <string_view>

enum class LayoutType : int
{
    Notebook = 0,            ///< notebook page, later the single-number page
    SingleNumber = 1,        ///< single-number page
    Figures = 2,             ///< figures page
    FiguresTapNumber = 3,    ///< figures page answered by tapping a number
    CountAndWriteLayout = 4, ///< count-and-write page
    HowToDrawLayout = 5,     ///< how-to-write page
};

/// The enumerator's name ("Notebook", ...); "" for a value outside the enumeration.
std::string_view LayoutTypeName(LayoutType type);
/// The layout named `name` (exact enumerator name), or none.
std::optional<LayoutType> ParseLayoutType(std::string_view name);
