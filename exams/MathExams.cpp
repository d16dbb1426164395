/*
 * Runs an exam as a loop around GenerateQuestion: OnEnable calls it while no question is shown,
 * and later a correct answer or a skip calls it again until the question count is reached. A pass
 * closes question _currentTask, then moves the index, has the generator fill the active layout and
 * resizes the answer row. Verdicts enter through OnDrawn, which joins the digits of neighbouring
 * fields and hands its judgement to OnResult. These steps share the index, the active layout and
 * the field list, so the layout must be chosen before a question is generated, and the row sized
 * after the layout has its values.
 */
#include "exams/MathExams.h"

#include <algorithm>
#include <string>

#include "exams/ExamInfo.h"
#include "exams/LayoutType.h"
#include "exams/MessagePopupWithEmojis.h"
#include "menus/GameMusic.h"
#include "menus/SoundContaner.h"
#include "platform/engine/Object.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/LessonInfo.h"
#include "progress/PanelCompleted.h"
#include "progress/SaveKeys.h"

#include "services/GameInterface.h"

namespace
{
const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

/// The game interface, or null with one warning naming the skipped call.
HyperCasual::GameInterface* GameInterfaceFor(const char* call)
{
    HyperCasual::GameInterface* gameInterface = HyperCasual::GameInterface::Instance();
    if (!gameInterface)
        Log::Warning(std::string("MathExams: no game interface; ") + call + " skipped");
    return gameInterface;
}
} // namespace

int DecimalDigits(int value)
{
    // Zero gives 1, 10 gives 2 and -5 gives 2, so the result is never below 1.
    return static_cast<int>(std::to_string(value).size());
}

std::shared_ptr<const ::ExamInfo> MathExams::ExamInfo() const
{
    // The member LessonInfo hides the class of the same name inside this class, hence the leading
    // colons on the type.
    const ::LessonInfo* lesson = LessonInfo.get();
    return lesson ? lesson->ExamInfo() : nullptr;
}

bool MathExams::ExamCompleted() const
{
    const std::shared_ptr<const ::ExamInfo> exam = ExamInfo();
    return exam && currentTask() == exam->questionsCount;
}

bool MathExams::IsFeedbackShown() const
{
    const MessagePopupWithEmojis* correct = panelCorrect.get();
    const MessagePopupWithEmojis* wrong = panelWrong.get();
    return (correct && correct->IsShown()) || (wrong && wrong->IsShown());
}

void MathExams::Awake()
{
    // OnResult schedules the wipe by this name, so the string must match the one given to Invoke.
    RegisterInvoke("ClearDrawing", &MathExams::ClearDrawing);
}

void MathExams::OnEnable()
{
    const std::shared_ptr<const ::ExamInfo> exam = ExamInfo();
    if (!exam)
    {
        Log::Warning("MathExams: no lesson or exam to play; the exam screen stays empty");
        return;
    }
    _running = true;
    _currentTask = -1;
    _generator.Reset();
    SetProgress(0.0f);
    // All six layouts are switched off first, so that a page left from an earlier run cannot stay
    // visible beside the one ChooseLayout activates.
    const Ref<ExamLayout>* all[] = {&notebookLayout, &singlePageLayout, &figuresPageLayout,
        &figuresTapAnswerPageLayout, &howToWriteExamLayout, &countAndWriteExamLayout};
    for (const Ref<ExamLayout>* layout : all)
        if (ExamLayout* l = layout->get())
            l->gameObject()->SetActive(false);
    // These pages get the exam before one of them is activated and before the first question
    // reaches it.
    const Ref<ExamLayout>* informed[] = {
        &notebookLayout, &singlePageLayout, &figuresTapAnswerPageLayout, &countAndWriteExamLayout};
    for (const Ref<ExamLayout>* layout : informed)
        if (ExamLayout* l = layout->get())
            l->SetExamInfo(exam);

    ChooseLayout();
    SetSkipButton(exam->layoutType != LayoutType::FiguresTapNumber, true);
    // With the index at -1 this closes no question; it sets the bar to 0 and brings up question 0.
    GenerateQuestion(false);
    ShowBannerUnlessFirstExam();
    FadeMusic(true);
}

ExamLayout* MathExams::LayoutOrSinglePage(const Ref<ExamLayout>& layout, const char* name) const
{
    if (ExamLayout* l = layout.get())
        return l;
    Log::Warning(std::string("MathExams: no ") + name + " layout; the single-number page shows the exam");
    // Can still be null when the single-number page is missing too; GenerateQuestion then returns
    // without doing anything.
    return singlePageLayout.get();
}

void MathExams::ChooseLayout()
{
    const std::shared_ptr<const ::ExamInfo> exam = ExamInfo();
    ExamLayout* chosen = nullptr;
    switch (exam->layoutType)
    {
    case LayoutType::Notebook:
        // An exam whose tasks are all random has no notebook part and starts on the single-number
        // page.
        chosen = exam->allTasksRandom ? singlePageLayout.get() : LayoutOrSinglePage(notebookLayout, "notebook");
        break;
    case LayoutType::Figures:
        chosen = LayoutOrSinglePage(figuresPageLayout, "figures");
        break;
    case LayoutType::FiguresTapNumber:
        chosen = LayoutOrSinglePage(figuresTapAnswerPageLayout, "tap-answer");
        break;
    case LayoutType::CountAndWriteLayout:
        chosen = LayoutOrSinglePage(countAndWriteExamLayout, "count-and-write");
        break;
    case LayoutType::HowToDrawLayout:
        chosen = LayoutOrSinglePage(howToWriteExamLayout, "how-to-write");
        break;
    default:
        chosen = singlePageLayout.get();
        break;
    }
    _activeLayout = chosen;
    if (chosen)
    {
        chosen->gameObject()->SetActive(true);
        chosen->ShowQuestion(true);
    }
}

bool MathExams::IsNotebookActive() const
{
    // The first test matters when no notebook is set: two empty references would otherwise compare
    // equal.
    return _activeLayout && _activeLayout.get() == notebookLayout.get();
}

void MathExams::GenerateQuestion(bool skipped)
{
    const std::shared_ptr<const ::ExamInfo> exam = ExamInfo();
    ExamLayout* layout = _activeLayout.get();
    if (!exam || !layout)
        return;
    // The index of the question being closed. It stays fixed for the whole pass, while
    // _currentTask moves on further down.
    const int k = currentTask();
    Log::Info(std::to_string(k));
    if (k >= 0)
    {
        // The notebook serves questions 0 to randomAfter - 1. With randomAfter 5, closing question
        // 4 still animates here, and the callback then finds index 5 and changes the page.
        if (k < exam->randomAfter && !exam->allTasksRandom && IsNotebookActive())
        {
            if (ExamLayout* single = singlePageLayout.get())
                single->gameObject()->SetActive(false);
            layout->gameObject()->SetActive(true);
            layout->NextQuestion(k, skipped);
            // The skip button is locked while the text flies, and OnTextAnimationCompleted unlocks
            // it, so a press cannot advance the exam in the middle of the animation.
            SetSkipButton(exam->layoutType != LayoutType::FiguresTapNumber, false);
            // The callback holds a Ref and looks it up when it fires, so it does nothing if this
            // component is gone by then.
            Ref<MathExams> self(this);
            layout->PlayNextQuestionAnimation(k, [self] {
                if (MathExams* exams = self.get())
                    exams->OnTextAnimationCompleted();
            });
        }
        else
        {
            SetSkipButton(exam->layoutType != LayoutType::FiguresTapNumber, k != exam->questionsCount - 1);
            layout->NextQuestion(k, skipped);
            if (layout == figuresPageLayout.get())
                layout->PlayNextQuestionAnimation(k, nullptr);
        }
    }
    // Counts closed questions: after question 2 of 10 the bar stands at 3 / 10 = 0.3.
    SetProgress(static_cast<float>(k + 1) / static_cast<float>(exam->questionsCount));

    if (k + 1 == exam->questionsCount)
    {
        if (::LessonInfo* current = ::LessonInfo::CurrentLesson.get())
            current->OnExamFinished();
        else
            Log::Warning("Task is already finished");
        PlayProgressSound(k);
        // Moves the index to questionsCount, which is what makes ExamCompleted true; from then on
        // SkipTask does nothing and late verdicts in OnDrawn only wipe the fields.
        _currentTask += 1;
        layout->ShowQuestion(false);
        _completedRoutine = StartCoroutine(ShowCompletedScreen());
        return;
    }
    if (k >= 0)
        PlayProgressSound(k);
    _currentTask += 1;
    Ref<ExamLayout> shown(layout);
    // An exam was found above, so LessonInfo is set here. The values are copied into a vector of
    // the layout's own, independent of the generator's.
    _generator.GenerateQuestion(*exam, LessonInfo->taskType, _currentTask,
        [shown](const std::vector<int>& values, const std::string& operatorType) {
            if (ExamLayout* target = shown.get())
                target->SetValues(std::make_shared<std::vector<int>>(values), operatorType);
        });
    // Has to follow the generator, because the row is sized from the result of the question just
    // handed to the layout.
    SizeAnswerRow();
}

void MathExams::SizeAnswerRow()
{
    const std::shared_ptr<const ::ExamInfo> exam = ExamInfo();
    const ExamLayout* layout = _activeLayout.get();
    const int result = layout ? layout->Result() : 0;
    int n = DecimalDigits(result);
    // Apart from the two writing pages, the row is as wide as the exam's limit, so its width does
    // not give away the answer's length: within 20 and answer 7 give max(2, 1) = 2 fields. The
    // writing pages would use 1 field for the same answer.
    if (exam->layoutType != LayoutType::CountAndWriteLayout && exam->layoutType != LayoutType::HowToDrawLayout)
        n = std::max(DecimalDigits(exam->within), n);

    for (const Ref<GameObject>& group : numberDrawingFields)
        if (GameObject* g = group.get())
            g->SetActive(false);
    // Emptied before the early returns, so that a tap-answer page or a missing group leaves no
    // fields of the previous question to judge or wipe.
    _numbers.clear();
    _drawnNumbers.clear();
    if (exam->layoutType == LayoutType::FiguresTapNumber)
        return;
    if (n < 1 || n > static_cast<int>(numberDrawingFields.size()) || !numberDrawingFields[static_cast<std::size_t>(n - 1)])
    {
        Log::Error("MathExams: no answer field group for answers of " + std::to_string(n) + " digits");
        return;
    }
    GameObject* group = numberDrawingFields[static_cast<std::size_t>(n - 1)].get();
    // The groups were all deactivated above, so the search must include inactive components to
    // find the fields.
    for (RecognizeNumber* field : group->GetComponentsInChildren<RecognizeNumber>(true))
        _numbers.emplace_back(field);
    group->SetActive(true);
    _drawnNumbers.assign(_numbers.size(), 0);
}

Routine MathExams::OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number, float waitTime)
{
    // The question may change during this wait. Everything below therefore reads the answer, the
    // index and the fields afresh, and the verdict counts against the question current at that
    // moment.
    co_await WaitForSeconds(waitTime);
    Log::Info("expectedResult: " + std::to_string(expectedResult()));
    if (ExamCompleted())
    {
        ClearDrawing();
        co_return;
    }
    Log::Info(std::string("recognitionType == RecognitionType.MatchFound: ")
        + TrueFalse(recognitionType == RecognitionType::MatchFound));
    if (recognitionType != RecognitionType::MatchFound)
        co_return;
    for (std::size_t i = 0; i < _numbers.size(); ++i)
        if (_numbers[i].get() == recognizeNumber)
            _drawnNumbers[i] = number;

    // Looks for the leftmost run of filled neighbouring fields with at least as many digits as the
    // answer. With two fields and answer 7, an empty left field and a 7 on the right give "7",
    // which is right; a 1 on the left makes the run "17", which is wrong. If no run is long
    // enough, nothing is judged and the child can go on writing.
    const int digits = DecimalDigits(expectedResult());
    Log::Info("numberOfDigits");
    const int count = static_cast<int>(_drawnNumbers.size());
    for (int i = 0; i < count; ++i)
    {
        // Too few fields remain from here on: for answer 12 in two fields, only a start at field 0
        // can hold both digits.
        if (i + digits > count)
            continue;
        std::string text;
        bool complete = false;
        for (int j = i; j < count; ++j)
        {
            const RecognizeNumber* field = _numbers[static_cast<std::size_t>(j)].get();
            // A gap ends the run, so digits on either side of an empty field are never joined.
            if (!field || !field->hasCurrentNumber())
                break;
            text += std::to_string(field->currentNumber());
            if (static_cast<int>(text.size()) >= digits)
                complete = true;
        }
        Log::Info(std::string("numbersHasValue:") + TrueFalse(complete));
        if (complete)
        {
            // The run is read as far as it goes; more digits than the answer has make it wrong.
            // A run too long for an int is wrong too.
            const bool correct = text.size() <= 9 && std::stoi(text) == expectedResult();
            // Every digit of a right answer was read right: the drawing of each field of the run
            // becomes one of the child's own templates (a field without a store learns nothing).
            if (correct)
                for (int j = i; j < i + static_cast<int>(text.size()); ++j)
                    if (RecognizeNumber* field = _numbers[static_cast<std::size_t>(j)].get())
                        field->LearnDrawing(field->currentNumber());
            OnResult(correct);
            co_return;
        }
    }
}

void MathExams::OnResult(bool correct)
{
    const std::shared_ptr<const ::ExamInfo> exam = ExamInfo();
    MessagePopupWithEmojis* correctPopup = panelCorrect.get();
    MessagePopupWithEmojis* wrongPopup = panelWrong.get();
    if (correct)
    {
        if (wrongPopup)
            wrongPopup->Hide();
        // Must be asked before GenerateQuestion moves the index; the argument is true for the last
        // question of the exam.
        if (correctPopup)
            correctPopup->Show(exam && currentTask() == exam->questionsCount - 1);
        // Counted before the advance, since closing the last question also finishes the lesson's
        // exam.
        if (::LessonInfo* lesson = LessonInfo.get())
            lesson->OnCorrectResult();
        GenerateQuestion(false);
    }
    else
    {
        if (correctPopup)
            correctPopup->Hide();
        // The index is left alone, so the same question stays for another try once the fields are
        // wiped.
        if (wrongPopup)
            wrongPopup->Show(true);
    }
    // The wipe acts on the fields listed when it fires, which after a correct answer are those of
    // the next question.
    Invoke("ClearDrawing", kClearDrawingDelaySeconds);
}

void MathExams::ClearDrawing()
{
    for (const Ref<RecognizeNumber>& number : _numbers)
        if (RecognizeNumber* field = number.get(); field && !field->IsDrawing())
            field->ClearDrawing();
}

void MathExams::SkipTask()
{
    // _running also covers an exam screen that never found an exam, where ExamCompleted is false.
    if (ExamCompleted() || !_running)
        return;
    ClearDrawing();
    GenerateQuestion(true);
}

void MathExams::OnTextAnimationCompleted()
{
    const std::shared_ptr<const ::ExamInfo> exam = ExamInfo();
    if (!exam)
        return;
    // The index has already moved past the animated question. After the last one it equals
    // questionsCount, and no further question is shown.
    if (currentTask() < exam->questionsCount)
    {
        SetSkipButton(exam->layoutType != LayoutType::FiguresTapNumber, true);
        if (ExamLayout* layout = _activeLayout.get())
            layout->ShowQuestion(true);
    }
    if (currentTask() >= exam->randomAfter)
    {
        ExamLayout* notebook = notebookLayout.get();
        ExamLayout* single = singlePageLayout.get();
        if (!notebook || !single)
            return;
        notebook->gameObject()->SetActive(false);
        single->gameObject()->SetActive(true);
        // The current question was generated into the notebook, so its values and operator are
        // carried over; the answer fields belong to this driver and stay as they are.
        single->SetValues(notebook->questionValues(), notebook->operatorType());
        _activeLayout = single;
        single->ShowQuestion(true);
    }
}

void MathExams::OnDisable()
{
    ClearDrawing();
    // A run that never started (no lesson) faded nothing and showed no banner.
    if (!_running)
        return;
    HideBanner();
    FadeMusic(false);
    _running = false;
}

void MathExams::OnRestartPressed()
{
    ::LessonInfo* lesson = LessonInfo.get();
    if (HyperCasual::GameInterface* gameInterface = GameInterfaceFor("LevelRestarted"))
        if (lesson)
            gameInterface->LevelRestarted(lesson->analyticsLevel, lesson->analyticsCategory);
    // A completed screen still waiting to open belongs to the run being left.
    StopCoroutine(_completedRoutine);
    // Called directly, since the screen stays active during a restart. This clears _running, hides
    // the banner and starts the fade-in before OnEnable sets everything up again.
    OnDisable();
    // The new run counts its own correct answers (the left run's must not raise its stars)
    // and is recorded when it ends, also after a finished run cleared the current lesson.
    if (lesson)
        lesson->OnExamStarted();
    OnEnable();
}

void MathExams::OnBackToMainMenuPressed()
{
    if (HyperCasual::GameInterface* gameInterface = GameInterfaceFor("HomeScreenEnter"))
        gameInterface->HomeScreenEnter();
    if (GameObject* root = rootPanel.get())
        root->SetActive(false);
}

Routine MathExams::ShowCompletedScreen()
{
    // Real time keeps this delay independent of the game's time scale.
    co_await WaitForSecondsRealtime(kCompletedScreenDelaySeconds);
    HideBanner();
    if (PanelCompleted* completed = panelCompleted.get())
        completed->Show(true, LessonInfo.get());
    else
        Log::Warning("MathExams: no lesson completed screen to show");
}

void MathExams::ShowBannerUnlessFirstExam()
{
    SettingsStore& store = SettingsStore::Current();
    // A missing key reads as 1, so the first start only stores 0 and shows no banner; later starts
    // read 0 and show it. A restart counts as a start, because it runs OnEnable too.
    if (store.GetInt(SaveKeys::SkipBanner, 1) != 0)
    {
        store.SetInt(SaveKeys::SkipBanner, 0);
        return;
    }
    if (HyperCasual::GameInterface* gameInterface = GameInterfaceFor("ShowBanner"))
        gameInterface->ShowBanner();
}

void MathExams::HideBanner()
{
    // Asks for the interface directly, so unlike the other calls it skips without a warning when
    // there is none.
    if (HyperCasual::GameInterface* gameInterface = HyperCasual::GameInterface::Instance())
        gameInterface->HideBanner();
}

void MathExams::FadeMusic(bool out)
{
    // The fade runs as a coroutine of the music player, because this component is being disabled
    // when the music fades back in.
    if (GameMusic* player = GameMusic::Instance())
        player->StartCoroutine(out ? player->FadeOut(kMusicFadeSeconds) : player->FadeIn(kMusicFadeSeconds));
}

void MathExams::PlayProgressSound(int questionIndex)
{
    if (SoundContaner* sounds = progressBarFillingUpSounds.get())
    {
        // An exam longer than the tones keeps playing the highest one.
        const int last = static_cast<int>(sounds->sounds.size()) - 1;
        sounds->StopSound();
        // With 8 sounds, question 10 plays index min(10, 7) = 7. An empty list gives last = -1 and
        // plays nothing.
        if (last >= 0)
            sounds->PlaySound(std::min(questionIndex, last));
    }
}

void MathExams::SetSkipButton(bool visible, bool interactable)
{
    Button* button = skipButton.get();
    if (!button)
        return;
    button->gameObject()->SetActive(visible);
    button->interactable = interactable;
}

void MathExams::SetProgress(float fill)
{
    if (Image* bar = progressBar.get())
    {
        bar->fillAmount = fill;
        // The fill amount is a plain assignment, so the image is told to rebuild its shape.
        bar->SetVerticesDirty();
    }
}
