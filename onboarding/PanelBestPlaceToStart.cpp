/*
 * Shows one skill test question's recommendation and keeps its lesson until the panel is closed.
 * Show fills the texts and the lesson before it activates the panel, and closing presses the
 * lesson's start button before it hides the panel.
 */
#include "onboarding/PanelBestPlaceToStart.h"

#include "platform/log/Log.h"

void PanelBestPlaceToStart::Awake()
{
    if (Button* button = closeButton.get())
        _close = button->onClick.Subscribe([this] { OnClosePressed(); });
}

void PanelBestPlaceToStart::Show(const PanelTestSkills::SkillTestInfo& testSkillInfo)
{
    if (Text* text = examName.get())
    {
        text->text = testSkillInfo.bestPlacePanelExamName;
        text->SetVerticesDirty();
    }
    if (Text* text = taskExamleText.get())
    {
        text->text = testSkillInfo.bestPlacePanelExample;
        text->SetVerticesDirty();
    }
    // Replaces the lesson of an earlier Show, even with none.
    firstLesson = testSkillInfo.lesson;
    gameObject()->SetActive(true);
}

void PanelBestPlaceToStart::OnClosePressed()
{
    if (LessonPanel* lesson = firstLesson.get())
        lesson->OnStartButtonPressed();
    else
        Log::Warning("best place to start: the recommendation names no lesson; showing the main screen");
    gameObject()->SetActive(false);
}
