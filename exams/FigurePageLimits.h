#pragma once
/// What the counting pages can show, and the check that an exam stays within it. The lesson
/// catalogue leaves out a lesson whose exam would need more (with one line naming it).

#include <string>

class ExamInfo;

struct FigurePageLimits
{
    int figuresPerSide = 10; ///< pictures per group of the figures and tap-answer pages
    int countGroups = 20;    ///< largest group of the count-and-write and how-to-write pages
    int tapButtons = 4;      ///< answer buttons of the tap-answer page (it needs exactly four)
    int questionSlots = 24;  ///< task texts and hints of the how-to-write page, one per question
};

/// The shipped pages' limits.
inline constexpr FigurePageLimits kFigurePageLimits{};

/// Why `exam` cannot be shown on its counting page with `limits`, or "" when it can (and for
/// exams of the text pages).
std::string FigurePageProblem(const ExamInfo& exam, const FigurePageLimits& limits = kFigurePageLimits);
