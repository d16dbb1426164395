#pragma once
/// FiguresTapAnswerExamLayout: the two picture groups with a small written question ("3+4"),
/// answered by tapping one of four numbered buttons. One button carries the answer; the other
/// three show distinct single digits that differ from it. A wrong tap hides that button (its
/// label becomes "X") and counts as wrong; the right tap advances the exam.
///
/// Log lines: "_answerIndex:<i>" for every new question, "Pressed:<i>" for every tap.

#include <string>
#include <vector>

#include "exams/ExamLayout.h"
#include "exams/FigurePictures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class FiguresTapAnswerExamLayout : public ComponentOf<FiguresTapAnswerExamLayout, ExamLayout>
{
public:
    /// Number of answer buttons the page needs.
    static constexpr int kAnswerButtons = 4;

    Ref<GameObject> leftSideFigures;      ///< pictures of the first operand (authored)
    Ref<GameObject> rightSideFigures;     ///< pictures of the second operand (authored)
    std::vector<Ref<Image>> figureImages; ///< every picture that shows the current kind (authored)
    std::vector<FigureKind> figureTypes;  ///< the kinds to choose from (authored)
    Ref<Text> questionText;               ///< the written question, "3+4" (authored)
    std::vector<Ref<Button>> tapAnswerButtons; ///< the four answer buttons (authored)
    std::vector<Ref<Text>> tapAnswerTexts;     ///< the number on each button, same order (authored)
    Ref<Text> taskText;                   ///< optional prompt; "{figures}" names the kind (authored)
    std::string taskFormat = "How many {figures} in all? Tap the number.";

    /// Figures, the question text, then UpdateLayout.
    void UpdateQuestionText() override;
    /// New picture kind, all buttons shown, the answer on a random button and distinct wrong
    /// digits on the others.
    void UpdateLayout();
    /// A tap on button `index`: judged by the driver's OnResult; a wrong button is hidden.
    /// Ignored once the exam is completed or without a question.
    void OnAnswerPressed(int index);
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override;
    void PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete) override;

    /// Index of the button that carries the right answer.
    int answerIndex() const { return _answerIndex; }
    /// Index of the kind shown now in figureTypes.
    int figureKind() const { return _kind; }

    FiguresTapAnswerExamLayout() = default;
    FiguresTapAnswerExamLayout(const FiguresTapAnswerExamLayout&) = default;
    FiguresTapAnswerExamLayout& operator=(const FiguresTapAnswerExamLayout&) = delete;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void BindButtons();
    Routine ShowAfterBlink();

    int _answerIndex = 0;
    int _kind = 0;
    bool _bound = false;
    RoutineHandle _blink;
};
