#pragma once
/// HowToWriteExamLayout: teaches the writing of numbers. Each question shows a group of
/// figures to count (the first operand), a task text of its own and, while the child is idle,
/// an animation of how the number is written. In a two-digit question a wrongly written digit
/// is erased at once, so only a correct digit stays and only the complete correct number
/// reaches the driver's judgement; the right field's hint waits for a correct left digit.

#include <string>
#include <vector>

#include "exams/ExamLayout.h"
#include "exams/FigurePictures.h"
#include "exams/RecognizeNumber.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class HowToWriteExamLayout : public ComponentOf<HowToWriteExamLayout, ExamLayout>
{
public:
    /// Idle seconds (scaled) after a finger lifts before the one-digit hint shows again.
    static constexpr float kOneDigitIdleSeconds = 1.0f;
    /// The two-digit timer's start; both fields count it down, so it lasts about 1 s.
    static constexpr float kTwoDigitIdleSeconds = 2.0f;

    std::vector<Ref<GameObject>> numbers; ///< entry n − 1 shows a group of n figures (authored)
    Ref<Text> operatorText;               ///< the operator symbol of the question (authored)
    std::vector<Ref<Image>> figureImages; ///< every picture that shows the current kind (authored)
    std::vector<FigureKind> figureTypes;  ///< the kinds to choose from (authored)
    /// Writing hint of one-digit question k (entry k); a DigitHintAnimation on it, when there
    /// is one, is set to the question's answer (authored).
    std::vector<Ref<GameObject>> oneNumberAnimators;
    Ref<RecognizeNumber> oneNumberRecognizer; ///< the field of one-digit answers (authored)
    std::vector<Ref<GameObject>> exam10Animators;     ///< hint per field of a two-digit answer (authored)
    std::vector<Ref<GameObject>> exam10FingerObjects; ///< finger marker per field of a two-digit answer (authored)
    std::vector<Ref<RecognizeNumber>> exam10Recognizers; ///< the two fields of two-digit answers, left to right (authored)
    /// Task text of question k (entry k); "{figures}" in `taskFormats` names the kind (authored).
    std::vector<Ref<Text>> taskTexts;
    std::vector<std::string> taskFormats = {"How many {figures}? Write the number."};
    std::string zeroTaskFormat = "No {figures} at all! Write the number 0.";
    Ref<GameObject> letsLearnPanel; ///< introduction overlay shown when the page becomes active (authored)

    bool isVisible = false;        ///< question visibility
    Ref<GameObject> activeNumber;  ///< the figure group of the current question, or none
    float castTime = 0.0f;         ///< idle seconds still to wait before hints show
    /// Index of the last finished question; −1 at construction and activation.
    int questionIndex() const { return _questionIndex; }

    void UpdateQuestionText() override;
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override { return isVisible; }
    void NextQuestion(int questionIndex, bool skipped) override;
    void PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete) override;
    /// Hides the introduction overlay (its button does this).
    void DismissLetsLearn();
    /// Number of wrong digits erased so far (by this component's life), and the field and
    /// digit of the last one (−1 before any).
    int erasedCount() const { return _erasedCount; }
    int lastErasedField() const { return _lastErasedField; }
    int lastErasedDigit() const { return _lastErasedDigit; }

    HowToWriteExamLayout() = default;
    HowToWriteExamLayout(const HowToWriteExamLayout&) = default;
    HowToWriteExamLayout& operator=(const HowToWriteExamLayout&) = delete;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void NewFigureKind();
    void UpdateTaskText();
    void UpdateOneDigit(bool completed);
    void UpdateTwoDigits(bool completed);
    Routine ShowAfterBlink();

    int _questionIndex = -1;
    int _kind = 0;
    int _erasedCount = 0;
    int _lastErasedField = -1;
    int _lastErasedDigit = -1;
    RoutineHandle _blink;
};
