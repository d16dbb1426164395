#pragma once
/// MathExams: the driver of the exam screen. Activation starts a fresh run of the current exam
/// of `LessonInfo`: it picks the page layout, asks the question generator for each question,
/// sizes the row of answer fields to the digits needed, judges what the child writes into the
/// fields (every field reports its verdicts here), shows the correct or wrong popup, counts
/// correct answers into the lesson, fills the progress bar with one sound per finished question
/// and opens the lesson completed screen 1.2 s (real time) after the last question.
///
/// Log lines (diagnostics, in the order they can be written): the question index at each
/// advance, "expectedResult: <n>", "recognitionType == RecognitionType.MatchFound: True|False",
/// "numberOfDigits", "numbersHasValue:True|False", and the warning "Task is already finished".

#include <memory>
#include <string>
#include <vector>

#include "exams/ExamLayout.h"
#include "exams/NumberDrawnListener.h"
#include "exams/QuestionGenerator.h"
#include "exams/RecognizeNumber.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class ExamInfo;
class LessonInfo;
class MessagePopupWithEmojis;
class PanelCompleted;
class SoundContaner;

class MathExams : public ComponentOf<MathExams, NumberDrawnListener>
{
public:
    /// Scaled seconds after an answer before the fields are wiped.
    static constexpr float kClearDrawingDelaySeconds = 1.0f;
    /// Real seconds between the last answer and the completed screen.
    static constexpr float kCompletedScreenDelaySeconds = 1.2f;
    /// Seconds of the music fade when an exam starts and ends.
    static constexpr float kMusicFadeSeconds = 1.0f;

    // ---- Authored ----------------------------------------------------------
    Ref<GameObject> rootPanel; ///< the exam screen; hidden by OnBackToMainMenuPressed
    /// Answer field groups: group n − 1 serves answers of n digits; its RecognizeNumber
    /// components in scene order (inactive ones included) are the fields from left to right.
    std::vector<Ref<GameObject>> numberDrawingFields;
    Ref<PanelCompleted> panelCompleted;
    Ref<MessagePopupWithEmojis> panelCorrect;
    Ref<MessagePopupWithEmojis> panelWrong;
    Ref<SoundContaner> progressBarFillingUpSounds; ///< sound k plays when question k is done
    Ref<ExamLayout> notebookLayout;
    Ref<ExamLayout> singlePageLayout;
    Ref<ExamLayout> figuresPageLayout;
    Ref<ExamLayout> figuresTapAnswerPageLayout;
    Ref<ExamLayout> howToWriteExamLayout;
    Ref<ExamLayout> countAndWriteExamLayout;
    Ref<Image> progressBar; ///< filled image, 0 to 1
    Ref<Button> skipButton; ///< bound to SkipTask

    // ---- Run time ----------------------------------------------------------
    /// The lesson being played; set before the component is activated.
    Ref<::LessonInfo> LessonInfo;
    /// The lesson's current exam (null without a lesson).
    std::shared_ptr<const ::ExamInfo> ExamInfo() const;

    /// Index of the current question: −1 before the first, questionsCount once completed.
    int currentTask() const { return _currentTask; }
    /// True once the last question is done.
    bool ExamCompleted() const;
    /// The answer the child must write now.
    int expectedResult() const { return _generator._expectedResult; }
    /// The question generator of the run (its operands and state).
    const QuestionGenerator& generator() const { return _generator; }
    /// The layout showing the question.
    ExamLayout* activeLayout() const { return _activeLayout.get(); }
    /// The answer fields of the current question, left to right.
    const std::vector<Ref<RecognizeNumber>>& numbers() const { return _numbers; }
    /// True while the correct or the wrong popup is shown (the layouts hide the question then).
    bool IsFeedbackShown() const;

    /// Judges a verdict of an answer field after `waitTime` scaled seconds.
    Routine OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number,
        float waitTime) override;
    /// Feedback and progress for one answer (also called by the tap-answer page).
    void OnResult(bool correct);
    /// Wipes every answer field that is not under a finger.
    void ClearDrawing();
    /// Skips the current question (the skip button).
    void SkipTask();
    /// The notebook's flying text arrived: shows the next question, and moves to the
    /// single-number page once the notebook rows are used up.
    void OnTextAnimationCompleted();
    /// A fresh run of the lesson's current exam (the restart button); the lesson starts
    /// counting correct answers anew.
    void OnRestartPressed();
    /// Back to the main screen (the back button): hides the exam screen.
    void OnBackToMainMenuPressed();

    MathExams() = default;
    MathExams(const MathExams&) = default;
    MathExams& operator=(const MathExams&) = delete;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The question advance: records question `_currentTask` as done (unless none was shown),
    /// then completes the exam or shows the next question.
    void GenerateQuestion(bool skipped);
    void ChooseLayout();
    void SizeAnswerRow();
    void SetSkipButton(bool visible, bool interactable);
    void PlayProgressSound(int questionIndex);
    void SetProgress(float fill);
    Routine ShowCompletedScreen();
    void ShowBannerUnlessFirstExam();
    void HideBanner();
    void FadeMusic(bool out);
    bool IsNotebookActive() const;
    ExamLayout* LayoutOrSinglePage(const Ref<ExamLayout>& layout, const char* name) const;

    QuestionGenerator _generator;
    int _currentTask = -1;
    RoutineHandle _completedRoutine;
    std::vector<Ref<RecognizeNumber>> _numbers;
    std::vector<int> _drawnNumbers;
    Ref<ExamLayout> _activeLayout;
    bool _running = false;
};

/// Number of characters of the decimal text of `value` (a minus sign counts).
int DecimalDigits(int value);
