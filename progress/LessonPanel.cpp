#include "progress/LessonPanel.h"

#include "exams/MathExams.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/LessonInfoProgressBarGroup.h"
#include "progress/SaveKeys.h"

LessonPanel::LessonPanel(const LessonPanel& other)
    : ComponentOf<LessonPanel, LessonInfo>(other), startButton(other.startButton), mathExams(other.mathExams),
      panelToShow(other.panelToShow), progressBar(other.progressBar)
{
}

void LessonPanel::Awake()
{
    LessonInfo::Awake();
    if (Button* button = startButton.get())
        button->onClick.AddListener([this] { OnStartButtonPressed(); });
    // Subscribed from creation on, not from the first frame: a button in a section that folds
    // before its first frame must still follow the exams finished while it is hidden.
    _progressSubscription = LessonInfo::onProgressUpdate.Subscribe([this] { OnProgressUpdate(); });
}

void LessonPanel::OnStartButtonPressed()
{
    GameObject* screen = panelToShow.get();
    if (!screen)
        return;
    OnExamStarted();
    if (MathExams* exams = mathExams.get())
        exams->LessonInfo = this;
    // Activation starts the run: when the screen is still up, hide it first.
    screen->SetActive(false);
    screen->SetActive(true);
}

void LessonPanel::OnProgressUpdate()
{
    if (Image* bar = progressBar.get())
        bar->fillAmount = GetLessonProgress();
    for (const Ref<LessonInfoProgressBarGroup>& group : progressBarGroups)
        if (LessonInfoProgressBarGroup* section = group.get())
            section->OnProgressUpdate();
}

LessonPanel* LessonPanel::StartLastPlayedExam(GameObject& root)
{
    const std::vector<LessonPanel*> panels = root.GetComponentsInChildren<LessonPanel>(true);
    if (panels.empty())
        return nullptr;
    const std::string saved = SettingsStore::Current().GetString(SaveKeys::LastPlayedExam, "");
    LessonPanel* chosen = panels.front();
    bool found = false;
    for (LessonPanel* panel : panels)
        if (panel->uniqueId == saved)
        {
            chosen = panel;
            found = true;
            break;
        }
    if (!found && !saved.empty())
        Log::Warning("main screen: the lesson played last (\"" + saved + "\") is gone; starting the first lesson");
    chosen->OnStartButtonPressed();
    return chosen;
}
