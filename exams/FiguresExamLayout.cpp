#include "exams/FiguresExamLayout.h"

#include "exams/FigurePages.h"
#include "exams/MathExams.h"

void FiguresExamLayout::OnEnable()
{
    NewFigureKind();
}

void FiguresExamLayout::NewFigureKind()
{
    if (figureTypes.empty())
        return;
    _kind = RandomFigureKind(figureTypes.size());
    const FigureKind& kind = figureTypes[static_cast<std::size_t>(_kind)];
    ShowFigureKind(figureImages, kind);
    FigurePages::SetText(taskText.get(), FigurePages::TaskText(taskFormat, kind));
}

void FiguresExamLayout::UpdateQuestionText()
{
    const std::vector<int>* values = questionValues().get();
    const int left = values && !values->empty() ? (*values)[0] : 0;
    const int right = values && values->size() > 1 ? (*values)[1] : 0;
    FigurePages::ShowFigures(leftSideFigures.get(), left);
    FigurePages::ShowFigures(rightSideFigures.get(), right);
    FigurePages::SetText(operatorText.get(), operatorType());
}

void FiguresExamLayout::ShowQuestion(bool show)
{
    for (const Ref<GameObject>* side : {&leftSideFigures, &rightSideFigures})
        if (GameObject* container = side->get())
        {
            if (show && !container->activeSelf())
                FigurePages::PopIn(container);
            container->SetActive(show);
        }
}

bool FiguresExamLayout::IsQuestionVisible() const
{
    const GameObject* left = leftSideFigures.get();
    return left && left->activeSelf();
}

void FiguresExamLayout::NextQuestion(int questionIndex, bool skipped)
{
    (void)questionIndex;
    (void)skipped;
    NewFigureKind();
}

void FiguresExamLayout::PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete)
{
    ExamLayout::PlayNextQuestionAnimation(questionIndex, std::move(onComplete));
    ShowQuestion(false);
    StopCoroutine(_blink);
    _blink = StartCoroutine(ShowAfterBlink());
}

Routine FiguresExamLayout::ShowAfterBlink()
{
    co_await WaitForSecondsRealtime(kBlinkSeconds);
    // After the last question the pictures stay away under the completed screen.
    const MathExams* exams = mathExams.get();
    if (!exams || !exams->ExamCompleted())
        ShowQuestion(true);
}
