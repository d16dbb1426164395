/*
 * Holds the state common to the exam pages: the definition, the operands, their operator and the
 * folded result. SetValues stores the result and operands before it calls UpdateQuestionText, so
 * an override of that method can already read the new question.
 */
#include "exams/ExamLayout.h"

#include "exams/OperandFold.h"
#include "platform/engine/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

void ExamLayout::SetExamInfo(std::shared_ptr<const ExamInfo> examInfo)
{
    _examInfo = std::move(examInfo);
}

void ExamLayout::SetValues(std::shared_ptr<std::vector<int>> values, std::string operatorType)
{
    if (!values)
        values = std::make_shared<std::vector<int>>();
    // Folded before the moves below, which empty both arguments.
    _result = FoldOperands(*values, operatorType);
    _questionValues = std::move(values);
    _operatorType = std::move(operatorType);
    UpdateQuestionText();
}

void ExamLayout::SetValues(int left, int right, std::string operatorType)
{
    // Goes through the virtual list form, so a layout overriding that one also receives
    // two-operand questions.
    SetValues(std::make_shared<std::vector<int>>(std::vector<int>{left, right}), std::move(operatorType));
}

void ExamLayout::PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete)
{
    (void)questionIndex;
    _onNextQuestionAnimationComplete = std::move(onComplete);
}

std::string ExamLayout::QuestionLine(const std::vector<int>& values, const std::string& operatorType)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        line += std::to_string(values[i]);
        line += i + 1 == values.size() ? " =" : " " + operatorType + " ";
    }
    return line;
}

void ExamLayout::PopIn(const Text* line)
{
    if (!line)
        return;
    GameObject* object = line->gameObject();
    // The line's own object is tried before its parent. An animator lacking the state does not end
    // the search, and only the first match plays.
    for (GameObject* candidate : {object, object->parent()})
        if (Animator* animator = candidate ? candidate->GetComponent<Animator>() : nullptr)
            if (animator->HasState(0, kPopInState))
            {
                animator->Play(kPopInState);
                return;
            }
}
