/*
 * Compares an exam's layout type, operand ranges and authored questions with what the counting
 * pages can show. The checks run from the page as a whole to the single questions, and the first
 * one that fails supplies the returned text. An empty string means that no limit was exceeded or
 * that the layout type is not a counting page.
 */
#include "exams/FigurePageLimits.h"

#include "exams/ExamInfo.h"
#include "exams/OperandFold.h"

namespace
{
std::string Question(std::size_t k)
{
    // Indices start at 0 but messages count from 1, so k = 0 reads "question 1: ".
    return "question " + std::to_string(k + 1) + ": ";
}
} // namespace

std::string FigurePageProblem(const ExamInfo& exam, const FigurePageLimits& limits)
{
    const LayoutType type = exam.layoutType;
    const bool twoGroups = type == LayoutType::Figures || type == LayoutType::FiguresTapNumber;
    const bool oneGroup = type == LayoutType::CountAndWriteLayout || type == LayoutType::HowToDrawLayout;
    if (!twoGroups && !oneGroup)
        return {};
    if (type == LayoutType::FiguresTapNumber && limits.tapButtons != 4)
        return "the tap page has " + std::to_string(limits.tapButtons) + " answer buttons, it needs 4";
    if (type == LayoutType::HowToDrawLayout && exam.questionsCount > limits.questionSlots)
        return "the how-to-write page has room for " + std::to_string(limits.questionSlots) + " questions, the exam has "
             + std::to_string(exam.questionsCount);
    if (twoGroups && (exam.leftSideRange.y > limits.figuresPerSide || exam.rightSideRange.y > limits.figuresPerSide))
        return "operand ranges beyond the " + std::to_string(limits.figuresPerSide) + " pictures of a group";
    // Two-group pages can do without authored questions because their operand ranges were checked
    // above; one-group pages cannot.
    if (!exam.predefinedQuestions)
        return oneGroup ? "a counting page needs authored questions" : std::string();
    const std::vector<PredefinedQuestion>& questions = *exam.predefinedQuestions;
    for (std::size_t k = 0; k < questions.size(); ++k)
    {
        const std::vector<int>& v = questions[k].values;
        if (v.empty())
            return Question(k) + "no operands";
        if (twoGroups)
        {
            // Only the first two operands are checked here: {3, 12, 2} is reported for its 12, {3,
            // 4, 2} passes and fails below for its third group.
            for (std::size_t i = 0; i < v.size() && i < 2; ++i)
                if (v[i] < 0 || v[i] > limits.figuresPerSide)
                    return Question(k) + std::to_string(v[i]) + " pictures, a group shows 0 to "
                         + std::to_string(limits.figuresPerSide);
            if (v.size() > 2)
                return Question(k) + "more than two groups of pictures";
        }
        // How-to-write accepts a group of 0, count-and-write starts at 1.
        const int lowest = type == LayoutType::CountAndWriteLayout ? 1 : 0;
        if (oneGroup && (v[0] < lowest || v[0] > limits.countGroups))
            return Question(k) + "a group of " + std::to_string(v[0]) + " figures, the page shows "
                 + std::to_string(lowest) + " to " + std::to_string(limits.countGroups);
        const int result = FoldOperands(v, questions[k].operatorType);
        if (type == LayoutType::FiguresTapNumber && result < 0)
            return Question(k) + "a negative answer cannot be tapped";
        // Hints exist only for the one-digit and two-digit answer rows, hence 0 to 99.
        if (type == LayoutType::HowToDrawLayout && (result < 0 || result > 99))
            return Question(k) + "the how-to-write page teaches numbers of one or two digits";
    }
    return {};
}
