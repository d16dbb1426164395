/*
 * Runs a multiple-choice question: it shows the operands as figures, deals the result and three
 * wrong digits onto the buttons, and passes each judged tap to MathExams. UpdateQuestionText sets
 * the figures and the written question, then UpdateLayout draws _answerIndex, which
 * OnAnswerPressed later compares with the tapped index. Button and label lists therefore have to
 * be in the same order. Between questions the figures are hidden and a coroutine brings them back.
 */
#include "exams/FiguresTapAnswerExamLayout.h"

#include "exams/FigurePages.h"
#include "exams/FigureExamLayout.h"
#include "exams/MathExams.h"
#include "platform/engine/Object.h"
#include "platform/engine/util/Random.h"
#include "platform/log/Log.h"

void FiguresTapAnswerExamLayout::Awake()
{
    BindButtons();
}

void FiguresTapAnswerExamLayout::OnEnable()
{
    // Buttons handed over after creation are bound on the first activation.
    BindButtons();
}

void FiguresTapAnswerExamLayout::BindButtons()
{
    // An empty list leaves _bound false, so a later OnEnable can try again. Once set, the flag
    // keeps a second activation from adding a second listener, which would judge one tap twice.
    if (_bound || tapAnswerButtons.empty())
        return;
    _bound = true;
    Ref<FiguresTapAnswerExamLayout> self(this);
    // The listener holds a Ref and looks the layout up at each tap, so a button that outlives the
    // layout does nothing.
    for (int i = 0; i < static_cast<int>(tapAnswerButtons.size()); ++i)
        if (Button* button = tapAnswerButtons[static_cast<std::size_t>(i)].get())
            button->onClick.AddListener([self, i] {
                if (FiguresTapAnswerExamLayout* layout = self.get())
                    layout->OnAnswerPressed(i);
            });
}

void FiguresTapAnswerExamLayout::UpdateQuestionText()
{
    const std::vector<int>* values = questionValues().get();
    const int left = values && !values->empty() ? (*values)[0] : 0;
    const int right = values && values->size() > 1 ? (*values)[1] : 0;
    FigurePages::ShowFigures(leftSideFigures.get(), left);
    FigurePages::ShowFigures(rightSideFigures.get(), right);
    FigurePages::SetText(questionText.get(), std::to_string(left) + operatorType() + std::to_string(right));
    UpdateLayout();
}

void FiguresTapAnswerExamLayout::UpdateLayout()
{
    if (!figureTypes.empty())
    {
        _kind = RandomFigureKind(figureTypes.size());
        const FigureKind& kind = figureTypes[static_cast<std::size_t>(_kind)];
        ShowFigureKind(figureImages, kind);
        FigurePages::SetText(taskText.get(), FigurePages::TaskText(taskFormat, kind));
    }
    // Wrong taps on the previous question may have hidden some buttons, so they are all switched
    // on again.
    for (const Ref<Button>& button : tapAnswerButtons)
        if (Button* b = button.get())
            b->gameObject()->SetActive(true);

    std::vector<int> candidates = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Taking the result out first keeps it off the wrong buttons. For 3+4 the 7 goes and nine
    // digits remain; a result above 9 removes nothing.
    std::erase(candidates, Result());
    // The index is drawn from 0 to 3 whatever the size of the lists, so the page needs four labels
    // for the answer to be sure of a place.
    _answerIndex = Random::Range(0, kAnswerButtons);
    Log::Info("_answerIndex:" + std::to_string(_answerIndex));
    for (int i = 0; i < static_cast<int>(tapAnswerTexts.size()); ++i)
    {
        std::string text;
        if (i == _answerIndex)
            text = std::to_string(Result());
        else
        {
            const int at = Random::Range(0, static_cast<int>(candidates.size()));
            text = std::to_string(candidates[static_cast<std::size_t>(at)]);
            // Each digit used is removed, so no two wrong buttons match. If the first draw is at =
            // 3 from 0,1,2,3,4,5,6,8,9, the label is "3" and the next draw is from the other
            // eight.
            candidates.erase(candidates.begin() + at);
        }
        FigurePages::SetText(tapAnswerTexts[static_cast<std::size_t>(i)].get(), std::move(text));
    }
}

void FiguresTapAnswerExamLayout::OnAnswerPressed(int index)
{
    Log::Info("Pressed:" + std::to_string(index));
    MathExams* exams = mathExams.get();
    if (!exams)
        exams = Object::FindObjectOfType<MathExams>();
    // A tap after the last answer, or before any question, has nothing to judge.
    if (!exams || exams->ExamCompleted() || exams->currentTask() < 0)
        return;
    const bool correct = index == _answerIndex;
    if (!correct && index >= 0 && index < static_cast<int>(tapAnswerButtons.size()))
    {
        // The button is hidden before OnResult is called, because UpdateLayout shows all buttons
        // again for a new question and a later hide would hit that fresh set.
        if (Button* button = tapAnswerButtons[static_cast<std::size_t>(index)].get())
            button->gameObject()->SetActive(false);
        if (index < static_cast<int>(tapAnswerTexts.size()))
            FigurePages::SetText(tapAnswerTexts[static_cast<std::size_t>(index)].get(), "X");
    }
    exams->OnResult(correct);
}

void FiguresTapAnswerExamLayout::ShowQuestion(bool show)
{
    for (const Ref<GameObject>* side : {&leftSideFigures, &rightSideFigures})
        if (GameObject* container = side->get())
        {
            if (show && !container->activeSelf())
                FigurePages::PopIn(container);
            container->SetActive(show);
        }
}

bool FiguresTapAnswerExamLayout::IsQuestionVisible() const
{
    const GameObject* left = leftSideFigures.get();
    return left && left->activeSelf();
}

void FiguresTapAnswerExamLayout::PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete)
{
    ExamLayout::PlayNextQuestionAnimation(questionIndex, std::move(onComplete));
    ShowQuestion(false);
    // An earlier blink still waiting would bring the figures back too soon, so it is stopped
    // before a new one starts.
    StopCoroutine(_blink);
    _blink = StartCoroutine(ShowAfterBlink());
}

Routine FiguresTapAnswerExamLayout::ShowAfterBlink()
{
    co_await WaitForSecondsRealtime(FigureExamLayout::kBlinkSeconds);
    ShowQuestion(true);
}
