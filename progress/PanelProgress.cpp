/*
 * Works out the average stars of the lessons each time the screen is shown and lights that many
 * icons.
 */
#include "progress/PanelProgress.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "progress/LessonInfo.h"
#include "services/GameInterface.h"

int PanelProgress::AverageStars(const std::vector<LessonInfo*>& lessons)
{
    int sum = 0;
    int count = 0;
    // Lessons without stars are left out rather than counted as 0: stars 3, 0 and 2 give 5 / 2 =
    // 2.
    for (const LessonInfo* lesson : lessons)
        if (lesson && lesson->Stars() > 0)
        {
            sum += lesson->Stars();
            ++count;
        }
    return count > 0 ? sum / count : 0;
}

void PanelProgress::OnEnable()
{
    std::vector<LessonInfo*> lessons;
    if (const GameObject* content = mainContent.get())
        lessons = content->GetComponentsInChildren<LessonInfo>(true);
    _shown = AverageStars(lessons);
    // Icon j is lit while j is below the average, so 2 lights icons 0 and 1.
    for (std::size_t j = 0; j < stars.size(); ++j)
        if (GameObject* star = stars[j].get())
            star->SetActive(static_cast<int>(j) < _shown);
    if (HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance())
        game->CustomAnalyticsLogEvent("Screen", "Open", "Progress");
}
