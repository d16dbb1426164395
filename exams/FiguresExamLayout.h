#pragma once
/// FiguresExamLayout: two groups of pictures with the operator between them (three apples,
/// "+", two apples); the child writes the result into the answer fields. Every question shows
/// a picture kind drawn at random, and the pictures blink off for a second between questions
/// (and stay away after the last one).

#include <string>
#include <vector>

#include "exams/FigureExamLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class FiguresExamLayout : public ComponentOf<FiguresExamLayout, FigureExamLayout>
{
public:
    Ref<GameObject> leftSideFigures;  ///< children: the pictures of the first operand (authored)
    Ref<GameObject> rightSideFigures; ///< children: the pictures of the second operand (authored)

    void UpdateQuestionText() override;
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override;

    FiguresExamLayout() : ComponentOf("How many {figures} in all? Write the number.", true) {}
    FiguresExamLayout(const FiguresExamLayout&) = default;
    FiguresExamLayout& operator=(const FiguresExamLayout&) = delete;
};
