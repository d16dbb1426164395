#pragma once
/// FiguresExamLayout: two groups of pictures with the operator between them (three apples,
/// "+", two apples); the child writes the result into the answer fields. Every question shows
/// a picture kind drawn at random, and the pictures blink off for a second between questions.

#include <string>
#include <vector>

#include "exams/ExamLayout.h"
#include "exams/FigurePictures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class FiguresExamLayout : public ComponentOf<FiguresExamLayout, ExamLayout>
{
public:
    /// Real seconds the pictures stay hidden between two questions.
    static constexpr float kBlinkSeconds = 1.0f;

    Ref<GameObject> leftSideFigures;  ///< children: the pictures of the first operand (authored)
    Ref<GameObject> rightSideFigures; ///< children: the pictures of the second operand (authored)
    Ref<Text> operatorText;           ///< the operator symbol (authored)
    std::vector<Ref<Image>> figureImages; ///< every picture that shows the current kind (authored)
    std::vector<FigureKind> figureTypes;  ///< the kinds to choose from (authored)
    Ref<Text> taskText;               ///< optional task line; "{figures}" names the kind (authored)
    std::string taskFormat = "How many {figures} in all? Write the number.";

    void UpdateQuestionText() override;
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override;
    /// A new random picture kind.
    void NextQuestion(int questionIndex, bool skipped) override;
    /// Hides the pictures and shows them again after kBlinkSeconds of real time; the callback
    /// is kept but not called.
    void PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete) override;
    /// Index of the kind shown now in figureTypes.
    int figureKind() const { return _kind; }

    FiguresExamLayout() = default;
    FiguresExamLayout(const FiguresExamLayout&) = default;
    FiguresExamLayout& operator=(const FiguresExamLayout&) = delete;

protected:
    void OnEnable() override;

private:
    void NewFigureKind();
    Routine ShowAfterBlink();

    int _kind = 0;
    RoutineHandle _blink;
};
