/*
 * Gathers a section's lesson buttons once, then recounts them from scratch at each update. Calls
 * run both ways: Awake asks each button to redraw, and the button calls back into OnProgressUpdate
 * here. The buttons are held as Refs, so one that no longer resolves drops out of the count.
 */
#include "progress/LessonInfoProgressBarGroup.h"

#include "progress/LessonPanel.h"

LessonInfoProgressBarGroup::LessonInfoProgressBarGroup(const LessonInfoProgressBarGroup& other)
    : ComponentOf<LessonInfoProgressBarGroup>(other), tasksContainer(other.tasksContainer),
      progressBar(other.progressBar), star(other.star), progressText(other.progressText)
{
}

std::string LessonInfoProgressBarGroup::ProgressText(int played, int lessons)
{
    return std::to_string(played) + "/" + std::to_string(lessons) + " Lessons";
}

void LessonInfoProgressBarGroup::Awake()
{
    if (Image* image = star.get())
        image->gameObject()->SetActive(false);
    GameObject* container = tasksContainer.get();
    if (!container)
        return;
    for (LessonPanel* task : container->GetComponentsInChildren<LessonPanel>(false))
        _tasks.emplace_back(task);
    // Runs only after `_tasks` is complete: a redraw with a partial list could see 1 of 1 played
    // and show the star, which later updates never hide.
    for (const Ref<LessonPanel>& task : _tasks)
    {
        task->progressBarGroups.emplace_back(this);
        task->OnProgressUpdate();
    }
}

void LessonInfoProgressBarGroup::OnProgressUpdate()
{
    int played = 0;
    int count = 0;
    float sum = 0.0f;
    for (const Ref<LessonPanel>& task : _tasks)
    {
        const LessonPanel* lesson = task.get();
        if (!lesson)
            continue;
        ++count;
        // A lesson counts whole once it has any progress: three of eight lessons at 0.25 each fill
        // the bar to 3 / 8 = 0.375.
        const float p = lesson->GetLessonProgress() > 0.0f ? 1.0f : 0.0f;
        played += p >= 1.0f ? 1 : 0;
        sum += p;
    }
    const float fill = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    if (Image* bar = progressBar.get())
        bar->fillAmount = fill;
    if (Text* text = progressText.get())
        text->text = ProgressText(played, count);
    if (Image* image = star.get(); image && count > 0 && fill >= 1.0f)
        image->gameObject()->SetActive(true);
}
