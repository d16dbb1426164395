#pragma once
/// CountAndWriteExamLayout: one group of n figures, n being the question's first operand; the
/// child counts them and writes the result (for a one-operand question, n). Entry n − 1 of
/// `numbers` is the group of n figures; the page starts hidden until the driver shows it.

#include <string>
#include <vector>

#include "exams/ExamLayout.h"
#include "exams/FigurePictures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class CountAndWriteExamLayout : public ComponentOf<CountAndWriteExamLayout, ExamLayout>
{
public:
    std::vector<Ref<GameObject>> numbers; ///< entry n − 1 shows a group of n figures (authored)
    Ref<Text> operatorText;               ///< the operator symbol of the question (authored)
    std::vector<Ref<Image>> figureImages; ///< every picture that shows the current kind (authored)
    std::vector<FigureKind> figureTypes;  ///< the kinds to choose from (authored)
    Ref<Text> taskText;                   ///< optional task line; "{figures}" names the kind (authored)
    std::string taskFormat = "How many {figures}? Write the number.";

    bool isVisible = false;       ///< question visibility
    Ref<GameObject> activeNumber; ///< the figure group of the current question, or none

    /// Shows only the group of the first operand (while the question is visible).
    void UpdateQuestionText() override;
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override { return isVisible; }
    /// A new random picture kind.
    void NextQuestion(int questionIndex, bool skipped) override;
    void PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete) override;
    /// Index of the kind shown now in figureTypes.
    int figureKind() const { return _kind; }

    CountAndWriteExamLayout() = default;
    CountAndWriteExamLayout(const CountAndWriteExamLayout&) = default;
    CountAndWriteExamLayout& operator=(const CountAndWriteExamLayout&) = delete;

protected:
    void OnEnable() override;

private:
    void NewFigureKind();
    Routine ShowAfterBlink();

    int _kind = 0;
    RoutineHandle _blink;
};

namespace FigurePages
{
/// The group of `count` figures in `numbers` (entry count − 1) after hiding every entry, or
/// null (with one warning naming `page`) when there is none; 0 figures is no group, silently.
GameObject* ShowGroupOf(const std::vector<Ref<GameObject>>& numbers, int count, const char* page);
} // namespace FigurePages
