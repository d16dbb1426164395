#pragma once
/// PanelDailyGoal: the daily goal panel. Each time it is shown it reads the daily goal tracker:
/// the goal message, a circle filled by the share of today's exams done, "done/goal", and either
/// a button that restarts the lesson played last (exams left) or a close button (goal reached).
/// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

class PanelDailyGoal : public ComponentOf<PanelDailyGoal>
{
public:
    // ---- Authored ----------------------------------------------------------------
    Ref<Text> dailyGoalText;
    /// Placeholder in the message texts replaced by the number of exams left.
    std::string replaceTag = "{left}";
    std::string tasksLeftText = "{left} more lessons to reach today's goal!";
    std::string oneLeftText = "Just {left} more lesson to reach today's goal!";
    std::string goalCompletedText = "Today's goal is done. Well done!";
    /// Filled image (a radial fill) showing done / goal.
    Ref<Image> circleProgress;
    /// "done/goal".
    Ref<Text> tasksText;
    Ref<Button> closeButton;
    Ref<Button> startExamButton;
    /// The object under which the main screen's lesson buttons lie (searched by
    /// OnStartExamPressed).
    Ref<GameObject> mainScreen;

    /// Hides the panel.
    void OnClosePressed();
    /// Restarts the lesson played last (or the first lesson); the panel stays shown.
    void OnStartExamPressed();
    /// Redraws from the tracker (0 of 4 without one); runs on every activation.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
};
