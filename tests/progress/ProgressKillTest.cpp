// An app that is killed at any moment while it finishes exams must never
// leave a saved state that no sequence of whole, finished exams produces:
// the stars of an exam, its completion, the daily-goal count, the gifts and
// the star balance change together or not at all.

#include "platform/engine/util/Clock.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfo.h"
#include "progress/SaveKeys.h"
#include "tests/platform/storage/KillHarness.h"
#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int kLessons = 3;
constexpr int kExamsPerLesson = 2;

std::string ExamName(int lesson, int exam)
{
    return "K" + std::to_string(lesson) + "_" + std::to_string(exam);
}

/// One app run on `day` (days since 2026-03-01): the tracker decides the
/// goal day, the lessons load, then exam after exam is finished: exam
/// `step` of the run goes to lesson step % 3 with step % 7 correct answers.
/// Stops after `completions` exams (never when negative); `finished(step)`
/// runs after each.
void PlayRun(int day, int completions, const std::function<void(int)>& finished)
{
    FixedClock clock(DateTime::FromCivil(2026, 3, 1, 10)->AddDays(day));
    ScopedClock installed(clock);
    DailyGoalTracker tracker;
    tracker.Initialize();
    // What the gift popup does with the daily-goal gift.
    auto gift = tracker.onDailyGoalReached.Subscribe([] {
        SettingsStore& store = SettingsStore::Current();
        store.SetInt(SaveKeys::DailyGoalGifts, store.GetInt(SaveKeys::DailyGoalGifts) + 1);
    });
    std::vector<std::unique_ptr<LessonInfo>> lessons;
    for (int l = 0; l < kLessons; ++l)
    {
        auto lesson = std::make_unique<LessonInfo>();
        lesson->uniqueId = "lesson-" + std::to_string(l);
        for (int e = 0; e < kExamsPerLesson; ++e)
        {
            auto exam = std::make_shared<ExamInfo>();
            exam->name = ExamName(l, e);
            lesson->exams.push_back(exam);
        }
        lesson->Load();
        lessons.push_back(std::move(lesson));
    }
    tracker.StoreNewDay(); // the first frame
    for (int step = 0; completions < 0 || step < completions; ++step)
    {
        LessonInfo& lesson = *lessons[static_cast<std::size_t>(step % kLessons)];
        lesson.OnExamStarted();
        for (int answer = 0; answer < step % 7; ++answer)
            lesson.OnCorrectResult();
        lesson.OnExamFinished();
        if (finished)
            finished(step);
    }
}

struct Round
{
    int day;
    int completions;
};

/// Every key an exam's completion or a new day touches.
std::vector<std::string> StateOf(const SettingsStore& store)
{
    std::vector<std::string> state;
    for (int l = 0; l < kLessons; ++l)
        for (int e = 0; e < kExamsPerLesson; ++e)
        {
            state.push_back(std::to_string(store.GetInt(SaveKeys::Stars(ExamName(l, e)), -1)));
            state.push_back(std::to_string(store.GetFloat(SaveKeys::Progress(ExamName(l, e)), -1.0f)));
        }
    state.push_back(std::to_string(store.GetInt(SaveKeys::LastGoal, -1)));
    state.push_back(store.GetString(SaveKeys::GoalDate, "<absent>"));
    state.push_back(std::to_string(store.GetInt(SaveKeys::TotalStars, -1)));
    state.push_back(std::to_string(store.GetInt(SaveKeys::DailyGoalGifts, -1)));
    return state;
}

/// The state after these whole runs, replayed in memory.
std::vector<std::string> Replay(const std::vector<Round>& rounds)
{
    std::unique_ptr<SettingsStore> previous = SettingsStore::Install(SettingsStore::InMemory());
    for (const Round& round : rounds)
        PlayRun(round.day, round.completions, {});
    std::vector<std::string> state = StateOf(SettingsStore::Current());
    SettingsStore::Install(std::move(previous));
    return state;
}

std::string Text(const std::vector<std::string>& state)
{
    std::string text;
    for (const std::string& value : state)
        text += value + " ";
    return text;
}
} // namespace

TEST(ProgressDurability, KilledRunKeepsOnlyWholeFinishedExams)
{
    TempFolder folder;
    const auto file = folder / "settings.db";
    const std::uint32_t seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runFor(0, 15000);

    std::vector<Round> history;
    constexpr int kRounds = 10;
    for (int r = 0; r < kRounds; ++r)
    {
        const int day = r / 2; // two runs a day: every other run starts a new goal day
        const KilledWriter writer = RunAndKill(
            [&](int ackFd) {
                SettingsStore::Install(SettingsStore::Open(file));
                if (!SettingsStore::Current().IsPersistent())
                    _exit(3);
                PlayRun(day, -1, [&](int step) { AckStep(ackFd, step); });
            },
            runFor(random));
        ASSERT_TRUE(writer.started) << "round " << r;
        ASSERT_TRUE(writer.killed) << "round " << r;

        std::unique_ptr<SettingsStore> disk = SettingsStore::Open(file);
        ASSERT_TRUE(disk->IsPersistent());
        const std::vector<std::string> found = StateOf(*disk);
        // Acknowledged exam `lastAck` means lastAck + 1 finished; the next one
        // may have been saved just before the kill.
        bool matched = false;
        for (int completions = static_cast<int>(writer.lastAck) + 1;
             !matched && completions <= writer.lastAck + 2; ++completions)
        {
            std::vector<Round> candidate = history;
            candidate.push_back({day, completions});
            if (Replay(candidate) == found)
            {
                history = candidate;
                matched = true;
            }
        }
        ASSERT_TRUE(matched) << "round " << r << ": after " << writer.lastAck + 1
                             << " acknowledged exams the store holds " << Text(found) << "; expected "
                             << Text(Replay([&] {
                                    auto h = history;
                                    h.push_back({day, static_cast<int>(writer.lastAck) + 1});
                                    return h;
                                }()));
    }
}
