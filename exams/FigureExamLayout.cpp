/*
 * Puts a random picture kind on the images and in the task line when the page is enabled or
 * changes question, with a blink between questions timed by a coroutine.
 */
#include "exams/FigureExamLayout.h"

#include "exams/FigurePages.h"
#include "exams/MathExams.h"

void FigureExamLayout::OnEnable()
{
    NewFigureKind();
}

void FigureExamLayout::NewFigureKind()
{
    if (figureTypes.empty())
        return;
    _kind = RandomFigureKind(figureTypes.size());
    const FigureKind& kind = figureTypes[static_cast<std::size_t>(_kind)];
    ShowFigureKind(figureImages, kind);
    FigurePages::SetText(taskText.get(), FigurePages::TaskText(taskFormat, kind));
}

void FigureExamLayout::NextQuestion(int questionIndex, bool skipped)
{
    (void)questionIndex;
    (void)skipped;
    NewFigureKind();
}

void FigureExamLayout::PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete)
{
    ExamLayout::PlayNextQuestionAnimation(questionIndex, std::move(onComplete));
    ShowQuestion(false);
    // An earlier blink still waiting would show the pictures too soon.
    StopCoroutine(_blink);
    _blink = StartCoroutine(ShowAfterBlink());
}

Routine FigureExamLayout::ShowAfterBlink()
{
    co_await WaitForSecondsRealtime(kBlinkSeconds);
    const MathExams* exams = mathExams.get();
    // Checked after the wait, so completion during the blink counts too.
    if (!_hiddenAfterLastQuestion || !exams || !exams->ExamCompleted())
        ShowQuestion(true);
}
