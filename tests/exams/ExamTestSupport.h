#pragma once
// The exam screen under test: the real screen builder, a lesson of one authored exam, the
// completed screen, and a hand that writes digits into the answer fields as pointer drags along
// the strokes of the shipped digit templates.

#include "exams/ExamScreen.h"
#include "exams/ExamInfo.h"
#include "progress/LessonInfo.h"
#include "progress/PanelCompleted.h"
#include "recognition/core/GlyphSet.h"
#include "tests/support/UiTestHelpers.h"

#include <memory>
#include <string>
#include <vector>

/// The shipped digit templates (content/recognition/digit-field.json); fails the test when absent.
std::shared_ptr<Scrivio::InkMatch::GlyphSet> LoadDigitTemplates();
/// Drags the strokes of the first template of `digit` through `field` (one drag per stroke).
void WriteDigit(UiScene& ui, const Scrivio::InkMatch::GlyphSet& digits, const RectTransform& field, int digit);
/// Seconds from the last finger-up on a field until its verdict was judged.
inline constexpr float kJudgingSeconds = 0.5f + 0.35f + 0.05f;

/// An exam of `count` questions "left + right" on the notebook: left steps by 1 from `left`.
std::shared_ptr<ExamInfo> AdditionExam(std::string name, int left, int right, int within, int count, int randomAfter);

class ExamScreenTest : public UiSceneTest
{
protected:
    ExamScreen screen;
    LessonInfo* lesson = nullptr;
    PanelCompleted* completed = nullptr;

    void SetUp() override;
    void TearDown() override;

    /// Builds the scene with a lesson of `exam` of `taskType` and opens the exam screen, as a
    /// lesson button does.
    void StartExam(std::shared_ptr<ExamInfo> exam, TaskType taskType = TaskType::Addition);

    MathExams& exams() const { return *screen.mathExams; }
    /// The answer field `index` of the current row.
    RecognizeNumber& Field(int index) const;
    /// Drags the strokes of digit `digit` through answer field `index` (one drag per stroke).
    void Write(int index, int digit);
    /// Drags a scribble that is no digit through answer field `index`.
    void Scribble(int index);
    /// Writes `number` digit by digit from field `firstField`, then waits for the verdict.
    void Answer(int number, int firstField = 0);
    /// Waits until the last cast was judged (cast countdown and judging delay).
    void WaitForJudging();
    /// Taps a button of the screen.
    void Press(Button* button);

    /// Question line of the active page.
    std::string QuestionLine() const;

private:
    std::shared_ptr<Scrivio::InkMatch::GlyphSet> _digits;
};
