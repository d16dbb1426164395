/*
 * Moves each question from the question line into its numbered row. `UpdateQuestionText` writes
 * the line, `NextQuestion` copies it with the result into the row, and `PlayNextQuestionAnimation`
 * hides both while a copy flies between them. Whether the line is seen depends on the last
 * `ShowQuestion` request and on the exam's feedback, combined anew every frame.
 */
#include "exams/NotebookExamLayout.h"

#include "exams/ExamInfo.h"
#include "exams/MathExams.h"
#include "platform/engine/Object.h"

void NotebookExamLayout::OnEnable()
{
    for (const Ref<Text>& row : questionsTableElements)
        if (Text* text = row.get())
            text->gameObject()->SetActive(false);
}

void NotebookExamLayout::SetExamInfo(std::shared_ptr<const ExamInfo> examInfo)
{
    ExamLayout::SetExamInfo(std::move(examInfo));
    // The argument has been moved into the base class, so the count is read back through the
    // getter; without exam info no marker is shown.
    const int rows = GetExamInfo() ? GetExamInfo()->randomAfter : 0;
    for (std::size_t i = 0; i < questionIndexes.size(); ++i)
        if (GameObject* marker = questionIndexes[i].get())
            marker->SetActive(rows >= static_cast<int>(i) + 1);
}

void NotebookExamLayout::UpdateQuestionText()
{
    Text* line = questionText.get();
    if (!line || !questionValues())
        return;
    line->text = QuestionLine(*questionValues(), operatorType());
    line->SetVerticesDirty();
    Vector3 position = line->transform().localPosition();
    // Shifts the line left by half its width, measured after the new text is set: a width of 300
    // gives x = -150.
    position.x = -0.5f * line->preferredWidth();
    line->transform().SetLocalPosition(position);
}

void NotebookExamLayout::Update()
{
    // Checked each frame because the feedback state is read from the exam and can change without a
    // call to this layout.
    ApplyQuestionVisibility();
}

void NotebookExamLayout::ApplyQuestionVisibility()
{
    Text* line = questionText.get();
    if (!line)
        return;
    const MathExams* exams = mathExams.get();
    const bool feedbackShown = exams && exams->IsFeedbackShown();
    const bool visible = _questionTextShown && !feedbackShown;
    if (line->gameObject()->activeSelf() != visible)
        line->gameObject()->SetActive(visible);
}

void NotebookExamLayout::ShowQuestion(bool show)
{
    // The pop plays only on the change from hidden to shown, so the old flag has to be read before
    // it is overwritten below.
    if (show && !_questionTextShown)
        PopIn(questionText.get());
    _questionTextShown = show;
    ApplyQuestionVisibility();
}

bool NotebookExamLayout::IsQuestionVisible() const
{
    const Text* line = questionText.get();
    // Asks for the whole hierarchy, so a line on a deactivated page counts as not visible.
    return line && line->gameObject()->activeInHierarchy();
}

Text* NotebookExamLayout::Row(int index) const
{
    // Callers may pass an index beyond the authored rows; they get null and have to check for it.
    if (index < 0 || index >= static_cast<int>(questionsTableElements.size()))
        return nullptr;
    return questionsTableElements[static_cast<std::size_t>(index)].get();
}

void NotebookExamLayout::NextQuestion(int questionIndex, bool skipped)
{
    _questionIndex = questionIndex;
    Text* row = Row(questionIndex);
    Text* line = questionText.get();
    if (!row || !line)
        return;
    row->text = skipped ? line->text + " " : line->text + " " + std::to_string(Result());
    row->SetVerticesDirty();
    row->gameObject()->SetActive(true);
    // The line takes the finished text too, because the flying copy is started from the line and
    // should carry the answer.
    line->text = row->text;
    line->SetVerticesDirty();
}

void NotebookExamLayout::PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete)
{
    ExamLayout::PlayNextQuestionAnimation(questionIndex, onComplete);
    _questionIndex = questionIndex;
    ShowQuestion(false);
    Text* row = Row(questionIndex);
    Text* line = questionText.get();
    const AnimatedResultText* original = animatedTextTemplate.get();
    if (!row || !line || !original)
    {
        // Nothing to fly: arrive at once.
        if (onComplete)
            onComplete();
        if (row)
            row->gameObject()->SetActive(true);
        return;
    }
    row->gameObject()->SetActive(false);
    GameObject* parent = row->gameObject()->parent();
    AnimatedResultText* copy = Object::Instantiate(*original, parent);
    copy->gameObject()->SetActive(true);
    // The flight may outlast the layout, so the callback holds a `Ref` and checks it before
    // touching a row; `onComplete` is called either way.
    Ref<NotebookExamLayout> self(this);
    copy->StartAnimation(*line, *row, kFlightSeconds, kFlyingTextDestroySeconds, [self, onComplete] {
        if (onComplete)
            onComplete();
        if (NotebookExamLayout* layout = self.get())
            if (Text* arrivedRow = layout->Row(layout->_questionIndex))
                arrivedRow->gameObject()->SetActive(true);
    });
}

void NotebookExamLayout::OnDisable()
{
    Scrivio::InkMatch::GlyphDrawInput* input = reminderDrawInput.get();
    if (!input || input->OnPointDraw().ListenerCount() == 0)
        return;
    // Listeners get a null drawing on both events before the input itself is cleared.
    input->OnPointDraw().Invoke(nullptr);
    input->OnStrokeDraw().Invoke(nullptr);
    input->ClearInput();
}
