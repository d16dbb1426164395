/*
 * Passes the question's two operands to the picture groups as figure counts and switches both
 * groups on and off together.
 */
#include "exams/FiguresExamLayout.h"

#include "exams/FigurePages.h"

void FiguresExamLayout::UpdateQuestionText()
{
    const std::vector<int>* values = questionValues().get();
    // A missing operand counts as 0.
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
            // Only a side that was hidden pops in, so repeated calls with true do not restart the
            // effect.
            if (show && !container->activeSelf())
                FigurePages::PopIn(container);
            container->SetActive(show);
        }
}

bool FiguresExamLayout::IsQuestionVisible() const
{
    const GameObject* left = leftSideFigures.get();
    // ShowQuestion switches both sides together, so the left one answers for the pair.
    return left && left->activeSelf();
}
