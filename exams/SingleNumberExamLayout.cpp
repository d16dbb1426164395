/*
 * Fills, shows and hides one question line. The wish set by ShowQuestion is kept in a flag, and
 * Update combines it each frame with the state of the feedback popups, so the line returns by
 * itself once they close. UpdateQuestionText rewrites the whole text, which also drops the answer
 * that NextQuestion appended.
 */
#include "exams/SingleNumberExamLayout.h"

#include "exams/MathExams.h"
#include "exams/MessagePopupWithEmojis.h"
#include "platform/engine/GameObject.h"

void SingleNumberExamLayout::UpdateQuestionText()
{
    Text* line = questionText.get();
    if (!line || !questionValues())
        return;
    line->text = QuestionLine(*questionValues(), operatorType());
    line->SetVerticesDirty();
    PopIn(line);
}

void SingleNumberExamLayout::Update()
{
    ApplyQuestionVisibility();
}

void SingleNumberExamLayout::ApplyQuestionVisibility()
{
    Text* line = questionText.get();
    if (!line)
        return;
    const MathExams* exams = mathExams.get();
    const MessagePopupWithEmojis* own[] = {panelCorrect.get(), panelWrong.get()};
    bool feedbackShown = exams && exams->IsFeedbackShown();
    for (const MessagePopupWithEmojis* popup : own)
        feedbackShown = feedbackShown || (popup && popup->IsShown());
    // The flag is left alone here, since feedback hides the line only for a while.
    const bool visible = _questionTextShown && !feedbackShown;
    if (line->gameObject()->activeSelf() != visible)
        line->gameObject()->SetActive(visible);
}

void SingleNumberExamLayout::ShowQuestion(bool show)
{
    // Pops only on the change from hidden to shown, so repeated calls do not replay it.
    if (show && !_questionTextShown)
        PopIn(questionText.get());
    _questionTextShown = show;
    ApplyQuestionVisibility();
}

bool SingleNumberExamLayout::IsQuestionVisible() const
{
    const Text* line = questionText.get();
    return line && line->gameObject()->activeInHierarchy();
}

void SingleNumberExamLayout::NextQuestion(int questionIndex, bool skipped)
{
    (void)questionIndex;
    Text* line = questionText.get();
    if (skipped || !line)
        return;
    line->text += " " + std::to_string(Result());
    line->SetVerticesDirty();
}
