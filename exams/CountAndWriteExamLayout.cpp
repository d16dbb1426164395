/*
 * Picks one figure group by the question's first operand and keeps it in step with the page's
 * visibility. UpdateQuestionText has ShowGroupOf hide every group, then activates the chosen one
 * if the page is visible; ShowQuestion later toggles that same group.
 */
#include "exams/CountAndWriteExamLayout.h"

#include "exams/FigurePages.h"
#include "platform/log/Log.h"

GameObject* FigurePages::ShowGroupOf(const std::vector<Ref<GameObject>>& numbers, int count, const char* page)
{
    for (const Ref<GameObject>& entry : numbers)
        if (GameObject* group = entry.get())
            group->SetActive(false);
    if (count == 0)
        return nullptr;
    // The range is tested before the index is used, and an empty entry also counts as no group;
    // count 3 reads numbers[2].
    if (count < 0 || count > static_cast<int>(numbers.size()) || !numbers[static_cast<std::size_t>(count - 1)])
    {
        Log::Warning(std::string(page) + ": no group of " + std::to_string(count) + " figures (the page has 1 to "
                     + std::to_string(numbers.size()) + ")");
        return nullptr;
    }
    return numbers[static_cast<std::size_t>(count - 1)].get();
}

void CountAndWriteExamLayout::UpdateQuestionText()
{
    const std::vector<int>* values = questionValues().get();
    // A question without values counts as 0, which hides all groups without a warning.
    const int first = values && !values->empty() ? (*values)[0] : 0;
    activeNumber = FigurePages::ShowGroupOf(numbers, first, "count-and-write page");
    if (GameObject* group = activeNumber.get())
    {
        group->SetActive(isVisible);
        if (isVisible)
            FigurePages::PopIn(group);
    }
    FigurePages::SetText(operatorText.get(), operatorType());
}

void CountAndWriteExamLayout::ShowQuestion(bool show)
{
    if (GameObject* group = activeNumber.get())
        group->SetActive(show);
    isVisible = show;
}
