#pragma once
/// NotebookExamLayout: a notebook page with a question line and numbered rows. Each answered
/// (or skipped) question is written into its row, then a copy of the line flies from the
/// question line into the row, so the page fills up like an exercise book.

#include <vector>

#include "exams/AnimatedResultText.h"
#include "exams/ExamLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "recognition/components/GlyphDrawInput.h"

class NotebookExamLayout : public ComponentOf<NotebookExamLayout, ExamLayout>
{
public:
    /// Flight time of the answered question into its row (scaled seconds).
    static constexpr float kFlightSeconds = 0.5f;
    /// Time the flying copy stays after it arrived (scaled seconds).
    static constexpr float kFlyingTextDestroySeconds = 1.0f;

    std::vector<Ref<GameObject>> questionIndexes;   ///< the row number markers, one per row (authored)
    std::vector<Ref<Text>> questionsTableElements;  ///< the rows; row k receives question k (authored)
    Ref<Text> questionText;                         ///< the question line (authored)
    /// An inactive object copied for every flying row (authored).
    Ref<AnimatedResultText> animatedTextTemplate;
    Ref<Scrivio::InkMatch::GlyphDrawInput> reminderDrawInput; ///< free drawing area, optional (authored)

    /// Row of the last NextQuestion or animation.
    int questionIndex() const { return _questionIndex; }

    void SetExamInfo(std::shared_ptr<const ExamInfo> examInfo) override;
    /// The line "3 + 4 =", centred on the line's anchor.
    void UpdateQuestionText() override;
    void ShowQuestion(bool show) override;
    bool IsQuestionVisible() const override;
    /// Writes question k into row k ("3 + 4 = 7", or "3 + 4 = " when skipped) and shows it.
    void NextQuestion(int questionIndex, bool skipped) override;
    /// Hides the line and row k and flies a copy of the line into row k; on arrival calls
    /// `onComplete`, then shows row k.
    void PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete) override;

    NotebookExamLayout() = default;
    NotebookExamLayout(const NotebookExamLayout&) = default;
    NotebookExamLayout& operator=(const NotebookExamLayout&) = delete;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyQuestionVisibility();
    Text* Row(int index) const;

    int _questionIndex = 0;
    bool _questionTextShown = true;
};
