#pragma once
/// SingleNumberExamLayout: one large question line. Used for the random questions after the
/// notebook rows are used up, and for exams that are random or single-number from the start.

#include "exams/ExamLayout.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

class MessagePopupWithEmojis;

class SingleNumberExamLayout : public ComponentOf<SingleNumberExamLayout, ExamLayout>
{
public:
    Ref<Text> questionText; ///< the question line (authored)
    /// This page's own feedback popups, optional (authored); the line hides while one shows.
    Ref<MessagePopupWithEmojis> panelCorrect;
    Ref<MessagePopupWithEmojis> panelWrong;

    void UpdateQuestionText() override;
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override;
    /// Unless skipped, appends the answer to the line ("3 + 4 = 7").
    void NextQuestion(int questionIndex, bool skipped) override;

    SingleNumberExamLayout() = default;
    SingleNumberExamLayout(const SingleNumberExamLayout&) = default;
    SingleNumberExamLayout& operator=(const SingleNumberExamLayout&) = delete;

protected:
    void Update() override;

private:
    void ApplyQuestionVisibility();

    bool _questionTextShown = true;
};
