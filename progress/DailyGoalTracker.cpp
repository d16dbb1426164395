#include "progress/DailyGoalTracker.h"

#include "platform/engine/util/Clock.h"
#include "platform/engine/util/DateTime.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"

#include <algorithm>

void DailyGoalTracker::Initialize()
{
    s_instance = this;
    lessonsLeftToday = dailyGoal;
    IsNewDay = false;
    _newDayPending = false;

    SettingsStore& store = SettingsStore::Current();
    const DateTime today = Clock::Current().UtcNow().Date();
    const std::string saved = store.GetString(SaveKeys::GoalDate, "");
    if (!saved.empty())
    {
        // An unreadable text reads as the earliest date: a new day.
        const DateTime savedDay = DateTime::ParseDateTime(saved).Date();
        if (today.WholeDaysSince(savedDay) == 0)
        {
            // A stored count outside [0, goal] was not written by the game.
            const int left = store.GetInt(SaveKeys::LastGoal, dailyGoal);
            lessonsLeftToday = std::clamp(left, 0, std::max(0, dailyGoal));
            return;
        }
    }
    // Any other difference (also a clock set back) starts a new goal day.
    IsNewDay = true;
    _newDayPending = true;
}

void DailyGoalTracker::StoreNewDay()
{
    if (!_newDayPending)
        return;
    _newDayPending = false;
    SettingsStore& store = SettingsStore::Current();
    SettingsStore::Batch batch(store);
    store.SetInt(SaveKeys::LastGoal, lessonsLeftToday);
    store.SetString(SaveKeys::GoalDate, Clock::Current().UtcNow().Date().ToIsoDate());
}

void DailyGoalTracker::ExamDone(int stars)
{
    SettingsStore& store = SettingsStore::Current();
    SettingsStore::Batch batch(store);
    StoreNewDay();
    lessonsLeftToday = std::max(0, lessonsLeftToday - 1);
    // The saved count from before this exam: the gift comes once per day, with
    // the exam that takes the count from 1 to 0.
    if (store.GetInt(SaveKeys::LastGoal, dailyGoal) == 1)
        onDailyGoalReached.Invoke();
    store.SetInt(SaveKeys::LastGoal, lessonsLeftToday);
    store.SetInt(SaveKeys::TotalStars, store.GetInt(SaveKeys::TotalStars, 0) + stars);
    _lastAddedStarsCount = stars;
}

void DailyGoalTracker::DoubleStars()
{
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(SaveKeys::TotalStars, store.GetInt(SaveKeys::TotalStars, 0) + _lastAddedStarsCount);
}

std::string DailyGoalTracker::GoalMessage(int left, std::string_view replaceTag, std::string_view tasksLeftText,
                                          std::string_view oneLeftText, std::string_view goalCompletedText)
{
    std::string_view chosen = tasksLeftText;
    if (left <= 0)
        chosen = goalCompletedText;
    else if (left == 1)
        chosen = oneLeftText;
    std::string text(chosen);
    if (replaceTag.empty())
        return text;
    const std::string number = std::to_string(left);
    for (std::size_t at = text.find(replaceTag); at != std::string::npos;
         at = text.find(replaceTag, at + number.size()))
        text.replace(at, replaceTag.size(), number);
    return text;
}

void DailyGoalTracker::OnDestroy()
{
    if (s_instance.get() == this)
        s_instance = nullptr;
}
