#pragma once
/// DailyGoalTracker: the single tracker of the daily goal (finish `dailyGoal`
/// exams per day) and the only writer that adds earned stars to the balance
/// "TotalStars". At creation it decides, once per run, whether a new goal day
/// (a later or earlier UTC date than "GoalDate") has begun; lessons read
/// IsNewDay while they load. Main thread only.
///
/// Kill safety: the new day's keys ("LastGoal", "GoalDate") are stored only
/// after the lessons had their chance to reset (on the first frame, or before
/// the first exam is counted), so a run killed half-way through the reset
/// repeats it on the next start instead of keeping yesterday's stars.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/util/Event.h"

#include <string>
#include <string_view>

class DailyGoalTracker : public ComponentOf<DailyGoalTracker>
{
public:
    /// Exams to finish per day (authored).
    int dailyGoal = 4;
    /// Exams still to finish today, 0 or more.
    int lessonsLeftToday = 4;
    /// True when this run started a new goal day.
    bool IsNewDay = false;
    /// Stars added for the last finished exam (what DoubleStars adds again).
    int _lastAddedStarsCount = 0;

    /// Raised once per goal day, by the exam that takes the count from 1 to 0,
    /// inside that exam's store batch (the gift popup adds its daily-goal gift).
    Event<> onDailyGoalReached;

    /// The tracker of the running scene, or null before one was created (or
    /// after it was destroyed).
    static DailyGoalTracker* Instance() { return s_instance.get(); }

    /// Start-up (run when the component is created; tests may call it):
    /// registers Instance, reads "GoalDate" against today's UTC date and
    /// restores "LastGoal" on the same day, or marks a new day.
    void Initialize();
    /// Stores a new day's "LastGoal" (= dailyGoal) and "GoalDate" (today, ISO
    /// date) if Initialize found a new day and they are not stored yet. Runs
    /// on the first frame and before the first ExamDone.
    void StoreNewDay();

    /// Counts one finished exam with its `stars`: lessons left minus one (not
    /// below 0), the daily-goal event when the saved count was 1, "LastGoal",
    /// "TotalStars" + stars. Call it inside the caller's store batch.
    void ExamDone(int stars);
    /// Adds the last finished exam's stars to "TotalStars" once more (each call adds again).
    void DoubleStars();
    /// dailyGoal - lessonsLeftToday.
    int LessonsDoneToday() const { return dailyGoal - lessonsLeftToday; }

    /// The goal message: `goalCompletedText` when `left` <= 0, `oneLeftText`
    /// when 1, else `tasksLeftText`; in the chosen text every `replaceTag` is
    /// replaced by `left` in decimal.
    static std::string GoalMessage(int left, std::string_view replaceTag, std::string_view tasksLeftText,
                                   std::string_view oneLeftText, std::string_view goalCompletedText);

protected:
    void Awake() override { Initialize(); }
    void Start() override { StoreNewDay(); }
    void OnDestroy() override;

private:
    static inline Ref<DailyGoalTracker> s_instance;
    bool _newDayPending = false;
};
