#pragma once
/// LessonPanel: the button of one lesson on the main screen. Pressing it starts the lesson's
/// current exam on the exam screen; its bar shows the lesson's progress (the share of its exams
/// completed today) and redraws, with the sections that hold it, whenever an exam is finished.
/// Main thread only.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/engine/util/Event.h"
#include "progress/LessonInfo.h"

#include <vector>

class LessonInfoProgressBarGroup;
class MathExams;

class LessonPanel : public ComponentOf<LessonPanel, LessonInfo>
{
public:
    // ---- Authored ----------------------------------------------------------------
    Ref<Button> startButton;
    /// The exam driver that plays the lesson.
    Ref<MathExams> mathExams;
    /// The exam screen; its activation starts a fresh run of the lesson's current exam.
    Ref<GameObject> panelToShow;
    /// Filled image showing GetLessonProgress().
    Ref<Image> progressBar;

    // ---- Run-time -----------------------------------------------------------------
    /// The sections holding this button, in the order they registered.
    std::vector<Ref<LessonInfoProgressBarGroup>> progressBarGroups;

    LessonPanel() = default;
    /// A copy keeps the authored fields but none of the registrations.
    LessonPanel(const LessonPanel& other);
    LessonPanel& operator=(const LessonPanel&) = delete;

    /// Starts this lesson: OnExamStarted, the driver's lesson = this, then the exam screen is
    /// shown (hidden first when it is already up, so that a fresh run starts). Does nothing
    /// without an exam screen.
    void OnStartButtonPressed();
    /// Fills the bar with GetLessonProgress() and redraws every registered section.
    void OnProgressUpdate();

    /// Starts the lesson saved under "LastPlayedExam", searched among every lesson button
    /// under `root` (inactive ones included, in hierarchy order); a saved id that names no
    /// button, or none saved, starts the first button. Returns the lesson started, or null
    /// when `root` holds no lesson button.
    static LessonPanel* StartLastPlayedExam(GameObject& root);

protected:
    /// Loads the lesson, binds the start button and subscribes to onProgressUpdate.
    void Awake() override;
    /// Redraws each time the button is shown.
    void OnEnable() override { OnProgressUpdate(); }

private:
    EventSubscription _progressSubscription;
};
