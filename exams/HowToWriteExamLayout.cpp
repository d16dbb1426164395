/*
 * Guides a child through writing the answer: it shows the number group and task text, offers an
 * animated hint when a field stays idle, and wipes wrong digits from the two-digit row.
 * _questionIndex holds the question just finished, starting at -1, so the current one is
 * _questionIndex + 1 throughout. UpdateQuestionText prepares the hints for the result's digits,
 * and Update then decides each frame whether they show, using castTime as the idle countdown. That
 * countdown is restarted by drawing and shared by both row types.
 */
#include "exams/HowToWriteExamLayout.h"

#include "exams/CountAndWriteExamLayout.h"
#include "exams/DigitHintAnimation.h"
#include "exams/FigurePages.h"
#include "exams/FigureExamLayout.h"
#include "exams/MathExams.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace
{
void SetShown(GameObject* object, bool shown)
{
    // Update calls this every frame, so SetActive is reached only when the state really changes.
    if (object && object->activeSelf() != shown)
        object->SetActive(shown);
}

void SetAllShown(const std::vector<Ref<GameObject>>& objects, bool shown)
{
    for (const Ref<GameObject>& object : objects)
        SetShown(object.get(), shown);
}

GameObject* Entry(const std::vector<Ref<GameObject>>& list, int index)
{
    // Null for an index outside the list lets callers pass _questionIndex + 1 unchecked, even past
    // the last question.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

void SetHintDigit(GameObject* hint, int digit)
{
    if (DigitHintAnimation* animation = hint ? hint->GetComponent<DigitHintAnimation>() : nullptr)
        animation->SetDigit(digit);
}
} // namespace

void HowToWriteExamLayout::OnEnable()
{
    NewFigureKind();
    SetShown(letsLearnPanel.get(), true);
    _questionIndex = -1;
}

void HowToWriteExamLayout::OnDisable()
{
    // The hints sit on answer rows shared with other pages, so they are hidden explicitly when
    // this page goes.
    SetAllShown(exam10Animators, false);
    SetAllShown(exam10FingerObjects, false);
    SetAllShown(oneNumberAnimators, false);
    StopAllCoroutines();
}

void HowToWriteExamLayout::DismissLetsLearn()
{
    SetShown(letsLearnPanel.get(), false);
}

void HowToWriteExamLayout::NewFigureKind()
{
    if (figureTypes.empty())
        return;
    _kind = RandomFigureKind(figureTypes.size());
    ShowFigureKind(figureImages, figureTypes[static_cast<std::size_t>(_kind)]);
    UpdateTaskText();
}

void HowToWriteExamLayout::UpdateTaskText()
{
    Text* label = nullptr;
    const int current = _questionIndex + 1;
    if (current >= 0 && current < static_cast<int>(taskTexts.size()))
        label = taskTexts[static_cast<std::size_t>(current)].get();
    if (!label || figureTypes.empty() || taskFormats.empty())
        return;
    const std::vector<int>* values = questionValues().get();
    const bool zero = values && !values->empty() && (*values)[0] == 0;
    // The formats repeat when there are more questions than formats: with three of them, question
    // 4 uses format 1. A first value of 0 has its own wording.
    const std::string& format = zero ? zeroTaskFormat : taskFormats[static_cast<std::size_t>(current) % taskFormats.size()];
    FigurePages::SetText(label, FigurePages::TaskText(format, figureTypes[static_cast<std::size_t>(_kind)]));
}

void HowToWriteExamLayout::UpdateQuestionText()
{
    const std::vector<int>* values = questionValues().get();
    const int first = values && !values->empty() ? (*values)[0] : 0;
    activeNumber = FigurePages::ShowGroupOf(numbers, first, "how-to-write page");
    if (GameObject* group = activeNumber.get())
    {
        // During the blink isVisible is false, so the new group stays hidden until ShowAfterBlink
        // shows it through activeNumber.
        group->SetActive(isVisible);
        if (isVisible)
            FigurePages::PopIn(group);
    }
    FigurePages::SetText(operatorText.get(), operatorType());

    const std::string digits = std::to_string(Result());
    // One-digit hints are indexed by question, two-digit hints by digit position. A result of 7
    // sets the current question's hint to 7; a result of 12 gives 1 to entry 0 and 2 to entry 1.
    // The split expects results from 0 to 99.
    if (digits.size() == 1)
    {
        SetAllShown(exam10Animators, false);
        SetAllShown(exam10FingerObjects, false);
        SetAllShown(oneNumberAnimators, false);
        SetHintDigit(Entry(oneNumberAnimators, _questionIndex + 1), Result());
    }
    else
    {
        SetAllShown(oneNumberAnimators, false);
        SetAllShown(exam10Animators, true);
        for (int i = 0; i < static_cast<int>(exam10Animators.size()) && i < static_cast<int>(digits.size()); ++i)
            SetHintDigit(Entry(exam10Animators, i), digits[static_cast<std::size_t>(i)] - '0');
    }

    for (const Ref<Text>& text : taskTexts)
        if (Text* label = text.get())
            SetShown(label->gameObject(), false);
    if (Text* current = (_questionIndex + 1 >= 0 && _questionIndex + 1 < static_cast<int>(taskTexts.size()))
                            ? taskTexts[static_cast<std::size_t>(_questionIndex + 1)].get()
                            : nullptr)
        SetShown(current->gameObject(), true);
    UpdateTaskText();
}

void HowToWriteExamLayout::ShowQuestion(bool show)
{
    if (GameObject* group = activeNumber.get())
        group->SetActive(show);
    // Remembered even when there is no group yet, so that the next UpdateQuestionText follows it.
    isVisible = show;
}

void HowToWriteExamLayout::NextQuestion(int questionIndex, bool skipped)
{
    (void)skipped;
    // Has to be set before NewFigureKind, which writes the task text into the label at
    // _questionIndex + 1.
    _questionIndex = questionIndex;
    NewFigureKind();
}

void HowToWriteExamLayout::PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete)
{
    ExamLayout::PlayNextQuestionAnimation(questionIndex, std::move(onComplete));
    _questionIndex = questionIndex;
    ShowQuestion(false);
    // Stops a blink still waiting, which would otherwise reveal the new group early.
    StopCoroutine(_blink);
    _blink = StartCoroutine(ShowAfterBlink());
}

Routine HowToWriteExamLayout::ShowAfterBlink()
{
    co_await WaitForSecondsRealtime(FigureExamLayout::kBlinkSeconds);
    ShowQuestion(true);
}

void HowToWriteExamLayout::Update()
{
    const MathExams* exams = mathExams.get();
    const bool completed = exams && exams->ExamCompleted();
    if (std::to_string(Result()).size() != 2)
        UpdateOneDigit(completed);
    else
        UpdateTwoDigits(completed);
}

void HowToWriteExamLayout::UpdateOneDigit(bool completed)
{
    const RecognizeNumber* field = oneNumberRecognizer.get();
    const bool drawing = field && field->IsDrawing();
    if (drawing)
        castTime = kOneDigitIdleSeconds;
    else
        castTime -= Time::deltaTime();
    SetAllShown(exam10Animators, false);
    SetAllShown(exam10FingerObjects, false);
    SetShown(Entry(oneNumberAnimators, _questionIndex + 1), !drawing && castTime < 0.0f && !completed);
}

void HowToWriteExamLayout::UpdateTwoDigits(bool completed)
{
    const std::string expected = std::to_string(Result());
    // The first field has nothing before it, so it may be hinted at once. Later fields wait until
    // the one before holds a digit, which leads the child from left to right.
    bool previousHasDigit = true;
    for (int i = 0; i < static_cast<int>(exam10Recognizers.size()); ++i)
    {
        RecognizeNumber* field = exam10Recognizers[static_cast<std::size_t>(i)].get();
        if (!field)
            continue;
        const bool drawing = field->IsDrawing();
        // All fields share castTime, and each one not being drawn in takes off a frame. Two
        // untouched fields thus use up kTwoDigitIdleSeconds at twice the frame time, which matters
        // when tuning it.
        if (drawing)
            castTime = kTwoDigitIdleSeconds;
        else
            castTime -= Time::deltaTime();
        const bool idle = previousHasDigit && !drawing && castTime < 0.0f && !completed;
        GameObject* finger = Entry(exam10FingerObjects, i);
        GameObject* hint = Entry(exam10Animators, i);
        if (field->hasCurrentNumber())
        {
            // A field beyond the result's digits wants -1, which no digit matches.
            const int want = i < static_cast<int>(expected.size()) ? expected[static_cast<std::size_t>(i)] - '0' : -1;
            // A wrong reading is left alone while the child is still drawing, since more strokes
            // may change it. If 12 is expected and the first field reads 7, it is erased only once
            // drawing stops.
            if (field->currentNumber() == want || drawing)
            {
                SetShown(finger, idle);
                SetShown(hint, false);
            }
            else
            {
                Log::Info("how-to-write: erased " + std::to_string(field->currentNumber()) + " in field "
                          + std::to_string(i));
                ++_erasedCount;
                _lastErasedField = i;
                // The digit is recorded before ClearDrawing, which may discard it.
                _lastErasedDigit = field->currentNumber();
                field->ClearDrawing();
            }
        }
        else
        {
            SetShown(finger, idle);
            SetShown(hint, idle);
        }
        // Asked again instead of reusing the earlier answer, because the field may just have been
        // cleared and the next one must go by its present state.
        previousHasDigit = field->hasCurrentNumber();
    }
}
