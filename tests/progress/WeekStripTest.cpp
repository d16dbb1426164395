/*
 * Checks the week strip's seven weekday columns against a fake clock and a settings store kept in
 * memory. A test sets the clock first, then Build loads a scene holding a goal tracker and a
 * strip, and the assertions read the strip's labels, bars and scales. The store that was installed
 * before is held by the fixture and put back at teardown, so progress written here does not reach
 * other tests.
 */
#include "progress/WeekStrip.h"

#include "platform/engine/EngineCore.h"
#include "platform/engine/RectTransform.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

namespace
{
class WeekStripTest : public HeadlessSceneTest
{
protected:
    void SetUp() override { _previous = SettingsStore::Install(SettingsStore::InMemory()); }
    void TearDown() override
    {
        // The base teardown runs while the in-memory store is still installed; restoring the old
        // store first would let anything that saves during teardown write into it.
        HeadlessSceneTest::TearDown();
        SettingsStore::Install(std::move(_previous));
    }

    /// Builds a tracker and a strip; the clock is already set.
    void Build()
    {
        Load([this](Scene& scene) {
            GameObject* root = scene.CreateGameObject("Root");
            tracker = root->AddComponent<DailyGoalTracker>();
            stripObject = root->CreateChild("Holder");
            strip = BuildWeekStrip(stripObject, {0.0f, 0.0f}, {1400.0f, 220.0f});
        });
        StepFrames(1);
    }

    float LabelScale(int day) const { return strip->days[day]->transform().parent()->localScale.x; }

    DailyGoalTracker* tracker = nullptr;
    GameObject* stripObject = nullptr;
    ElementDaysProgress* strip = nullptr;

private:
    std::unique_ptr<SettingsStore> _previous;
};
} // namespace

TEST_F(WeekStripTest, HighlightsTodaysLocalWeekday)
{
    struct Row
    {
        const char* what;
        int year, month, day, hour;
        int offsetSeconds;
        int expectedColumn;
    };
    const Row rows[] = {
        {"Monday", 2026, 1, 5, 9, 0, 0},
        {"Sunday", 2026, 1, 4, 9, 0, 6},
        // 23:30 UTC on Sunday is already Monday two hours east.
        {"local time decides", 2026, 1, 4, 23, 2 * 3600, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The minute is fixed at 30, so the last row is 23:30 UTC, or 01:30 on Monday at two hours
        // east, which is column 0.
        clock.SetUtcNow(*DateTime::FromCivil(row.year, row.month, row.day, row.hour, 30));
        clock.SetZone(row.offsetSeconds, "Test");
        Build();
        for (int d = 0; d < 7; ++d)
        {
            const bool today = d == row.expectedColumn;
            EXPECT_EQ(strip->daysContent[d]->activeSelf(), today) << d;
            EXPECT_EQ(strip->days[d]->text, today ? "0/4" : kWeekdayLabels[d]) << d;
            EXPECT_FLOAT_EQ(LabelScale(d), today ? ElementDaysProgress::kTodayScale : 1.0f) << d;
        }
    }
}

TEST_F(WeekStripTest, ShowsProgressAgainOnEveryActivationWithoutGrowingTwice)
{
    clock.SetUtcNow(*DateTime::FromCivil(2026, 1, 7, 10)); // Wednesday
    Build();
    // One call counts as one exam, not as two: the label goes from 0/4 to 1/4 and the bar to 1 / 4
    // = 0.25.
    tracker->ExamDone(2);
    stripObject->SetActive(false);
    stripObject->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(strip->days[2]->text, "1/4");
    EXPECT_FLOAT_EQ(strip->daysProgressBar[2]->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(strip->daysProgressBar[1]->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(LabelScale(2), ElementDaysProgress::kTodayScale);
    EXPECT_EQ(strip->days[1]->text, "Tu");
}
