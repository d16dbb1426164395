#pragma once
/// FigureExamLayout: what the picture pages share. Every question shows a picture kind drawn at
/// random (on every picture of figureImages, named in the task line), and the pictures blink
/// off for a second between questions.

#include <string>
#include <vector>

#include "exams/ExamLayout.h"
#include "exams/FigurePictures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class FigureExamLayout : public ExamLayout
{
public:
    /// Real seconds the pictures stay hidden between two questions.
    static constexpr float kBlinkSeconds = 1.0f;

    Ref<Text> operatorText;               ///< the operator symbol of the question (authored)
    std::vector<Ref<Image>> figureImages; ///< every picture that shows the current kind (authored)
    std::vector<FigureKind> figureTypes;  ///< the kinds to choose from (authored)
    Ref<Text> taskText;                   ///< optional task line; "{figures}" names the kind (authored)
    std::string taskFormat;               ///< the task line (each page has its own default)

    /// A new random picture kind.
    void NextQuestion(int questionIndex, bool skipped) override;
    /// Hides the pictures and shows them again after kBlinkSeconds of real time; the callback
    /// is kept but not called.
    void PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete) override;
    /// Index of the kind shown now in figureTypes.
    int figureKind() const { return _kind; }

protected:
    FigureExamLayout(std::string defaultTaskFormat, bool hiddenAfterLastQuestion)
        : taskFormat(std::move(defaultTaskFormat)), _hiddenAfterLastQuestion(hiddenAfterLastQuestion)
    {
    }
    FigureExamLayout(const FigureExamLayout&) = default;
    FigureExamLayout& operator=(const FigureExamLayout&) = delete;

    void OnEnable() override;

private:
    void NewFigureKind();
    Routine ShowAfterBlink();

    /// After the last question's blink the pictures stay away (under the completed screen).
    bool _hiddenAfterLastQuestion = false;
    int _kind = 0;
    RoutineHandle _blink;
};
