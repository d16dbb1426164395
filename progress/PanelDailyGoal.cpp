/*
 * Shows today's progress as read from the daily goal tracker and offers one of two buttons. Awake
 * connects the buttons, and each activation calls Refresh, which derives the message, circle,
 * count and visible button from the same two numbers. Nothing is cached, so a change in the
 * tracker while the panel is open needs another Refresh.
 */
#include "progress/PanelDailyGoal.h"

#include "progress/DailyGoalTracker.h"
#include "progress/LessonPanel.h"
#include "services/GameInterface.h"

namespace
{
constexpr int kGoalWithoutTracker = 4; // what an empty panel shows: the default goal, nothing done
} // namespace

void PanelDailyGoal::Awake()
{
    // Connected here and not in OnEnable, which runs on every activation and would add the
    // handlers again.
    if (Button* button = closeButton.get())
        button->onClick.AddListener([this] { OnClosePressed(); });
    if (Button* button = startExamButton.get())
        button->onClick.AddListener([this] { OnStartExamPressed(); });
}

void PanelDailyGoal::OnEnable()
{
    Refresh();
    if (auto* game = HyperCasual::GameInterface::Instance())
        game->CustomAnalyticsLogEvent("Screen", "Open", "DailyGoal");
}

void PanelDailyGoal::Refresh()
{
    const DailyGoalTracker* tracker = DailyGoalTracker::Instance();
    const int goal = tracker ? tracker->dailyGoal : kGoalWithoutTracker;
    const int left = tracker ? tracker->lessonsLeftToday : kGoalWithoutTracker;
    // With a goal of 4 and 1 left, done is 3: the circle fills to 0.75 and the text reads "3/4".
    const int done = goal - left;
    if (Text* text = dailyGoalText.get())
        text->text = DailyGoalTracker::GoalMessage(left, replaceTag, tasksLeftText, oneLeftText, goalCompletedText);
    // The two conditions are opposites, so exactly one button is offered.
    if (Button* button = closeButton.get())
        button->gameObject()->SetActive(left <= 0);
    if (Button* button = startExamButton.get())
        button->gameObject()->SetActive(left > 0);
    // A goal of zero leaves the circle empty instead of dividing by zero.
    if (Image* circle = circleProgress.get())
        circle->fillAmount = goal > 0 ? static_cast<float>(done) / static_cast<float>(goal) : 0.0f;
    if (Text* text = tasksText.get())
        text->text = std::to_string(done) + "/" + std::to_string(goal);
}

void PanelDailyGoal::OnClosePressed()
{
    gameObject()->SetActive(false);
}

void PanelDailyGoal::OnStartExamPressed()
{
    if (GameObject* root = mainScreen.get())
        LessonPanel::StartLastPlayedExam(*root);
}
