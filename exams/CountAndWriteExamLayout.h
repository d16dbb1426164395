#pragma once
/// CountAndWriteExamLayout: one group of n figures, n being the question's first operand; the
/// child counts them and writes the result (for a one-operand question, n). Entry n − 1 of
/// `numbers` is the group of n figures; the page starts hidden until the driver shows it.

#include <string>
#include <vector>

#include "exams/FigureExamLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class CountAndWriteExamLayout : public ComponentOf<CountAndWriteExamLayout, FigureExamLayout>
{
public:
    std::vector<Ref<GameObject>> numbers; ///< entry n − 1 shows a group of n figures (authored)
    bool isVisible = false;       ///< question visibility
    Ref<GameObject> activeNumber; ///< the figure group of the current question, or none

    /// Shows only the group of the first operand (while the question is visible).
    void UpdateQuestionText() override;
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override { return isVisible; }

    CountAndWriteExamLayout() : ComponentOf("How many {figures}? Write the number.", false) {}
    CountAndWriteExamLayout(const CountAndWriteExamLayout&) = default;
    CountAndWriteExamLayout& operator=(const CountAndWriteExamLayout&) = delete;
};

namespace FigurePages
{
/// The group of `count` figures in `numbers` (entry count − 1) after hiding every entry, or
/// null (with one warning naming `page`) when there is none; 0 figures is no group, silently.
GameObject* ShowGroupOf(const std::vector<Ref<GameObject>>& numbers, int count, const char* page);
} // namespace FigurePages
