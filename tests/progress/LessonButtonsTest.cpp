// Lesson buttons, their sections and the daily goal panel in a headless scene: what a section
// counts as played, which lesson the goal panel's button restarts, and what the panel shows for
// the exams left today.

#include "platform/engine/EngineCore.h"
#include "platform/ui/UI.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfoProgressBarGroup.h"
#include "progress/LessonPanel.h"
#include "progress/PanelDailyGoal.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
/// Hides its target on the first frame, as a section's fold button does.
class HideOnStart : public ComponentOf<HideOnStart>
{
public:
    Ref<GameObject> target;

protected:
    void Start() override { target->SetActive(false); }
};

// Gives each test an empty in-memory settings store and a scene made by Build. The pointers below
// refer to objects in that scene and are filled by Build, so they mean nothing before it has run.
class LessonButtonsTest : public HeadlessSceneTest
{
protected:
    // Install hands back the store that was in place, which is kept so that TearDown can restore
    // it.
    void SetUp() override { _previous = SettingsStore::Install(SettingsStore::InMemory()); }
    void TearDown() override
    {
        // The base class tears down while the in-memory store is still installed, so anything
        // saved during that step stays out of the store restored at the end.
        HeadlessSceneTest::TearDown();
        // The current lesson is static and would otherwise carry over into the next test.
        LessonInfo::CurrentLesson = nullptr;
        SettingsStore::Install(std::move(_previous));
    }

    /// A tracker, an exam screen stand-in and one section of `count` lessons of two exams
    /// each ("L1_1", "L1_2", ...), ids "l1", "l2", ...
    void Build(int count, bool folded = false)
    {
        Load([this, count, folded](Scene& scene) {
            tracker = scene.CreateGameObject("Tracker")->AddComponent<DailyGoalTracker>();
            examScreen = scene.CreateGameObject("Exam Screen");
            // Inactive from the start, so that a test can tell whether starting a lesson opened
            // it.
            examScreen->SetActive(false);
            root = scene.CreateGameObject("Main Screen");
            GameObject* sectionObject = root->CreateChild("Section");
            GameObject* tasks = sectionObject->CreateChild("Tasks");
            // Ids count from 1 but the vector counts from 0: panels[0] is lesson "l1".
            for (int i = 1; i <= count; ++i)
            {
                GameObject* object = tasks->CreateChild("Lesson " + std::to_string(i));
                auto* panel = object->AddComponent<LessonPanel>();
                panel->uniqueId = "l" + std::to_string(i);
                for (int e = 1; e <= 2; ++e)
                {
                    auto exam = std::make_shared<ExamInfo>();
                    // The lesson number is part of the name because results are saved under the
                    // exam's name; equal names would make two lessons share progress.
                    exam->name = "L" + std::to_string(i) + "_" + std::to_string(e);
                    panel->exams.push_back(exam);
                }
                panel->panelToShow = examScreen;
                panel->progressBar = object->AddComponent<Image>();
                panels.push_back(panel);
            }
            section = sectionObject->AddComponent<LessonInfoProgressBarGroup>();
            section->tasksContainer = tasks;
            section->progressBar = sectionObject->AddComponent<Image>();
            section->star = sectionObject->CreateChild("Star")->AddComponent<Image>();
            section->progressText = sectionObject->CreateChild("Text")->AddComponent<Text>();
            if (folded)
                sectionObject->AddComponent<HideOnStart>()->target = tasks;
        });
        // One frame lets the Start methods run. In a folded section this is when the Tasks object
        // gets hidden.
        StepFrames(1);
    }

    DailyGoalTracker* tracker = nullptr;
    GameObject* examScreen = nullptr;
    GameObject* root = nullptr;
    // Build appends here without clearing, so a test that builds more than once must empty it
    // first.
    std::vector<LessonPanel*> panels;
    LessonInfoProgressBarGroup* section = nullptr;

private:
    std::unique_ptr<SettingsStore> _previous;
};
} // namespace

TEST_F(LessonButtonsTest, ASectionCountsLessonsWithAnyFinishedExamAsPlayed)
{
    Build(4);
    ASSERT_EQ(section->Tasks().size(), 4u);
    EXPECT_EQ(section->progressText->text, "0/4 Lessons") << "a new day: every bar empty";
    EXPECT_FALSE(section->star->gameObject()->activeSelf());

    // Two lessons finish one exam of two each: both count as played, their bars fill half.
    for (LessonPanel* panel : {panels[0], panels[2]})
    {
        panel->OnStartButtonPressed();
        panel->OnExamFinished();
    }
    EXPECT_EQ(section->progressText->text, "2/4 Lessons");
    // The section's bar counts lessons, not exams: 2 of 4 lessons give 0.5, although only 2 of the
    // 8 exams are done.
    EXPECT_FLOAT_EQ(section->progressBar->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(panels[0]->progressBar->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(panels[1]->progressBar->fillAmount, 0.0f);
    EXPECT_FALSE(section->star->gameObject()->activeSelf());

    for (LessonPanel* panel : {panels[1], panels[3]})
    {
        panel->OnStartButtonPressed();
        panel->OnExamFinished();
    }
    EXPECT_EQ(section->progressText->text, "4/4 Lessons");
    // One finished exam in each lesson is enough for the star; half of the exams are still open
    // here.
    EXPECT_TRUE(section->star->gameObject()->activeSelf()) << "every lesson played";
}

TEST_F(LessonButtonsTest, AFoldedSectionStillCountsTheExamsFinished)
{
    Build(4, /*folded=*/true);
    // Checks that the fold took effect. It is the parent that was hidden, so the panel has to be
    // asked about the whole hierarchy and not about its own flag.
    ASSERT_FALSE(panels[0]->gameObject()->activeInHierarchy());
    panels[0]->OnStartButtonPressed();
    panels[0]->OnExamFinished();
    EXPECT_EQ(section->progressText->text, "1/4 Lessons") << "the header shows while the lessons are hidden";
    EXPECT_FLOAT_EQ(panels[0]->progressBar->fillAmount, 0.5f);
}

TEST_F(LessonButtonsTest, StartingALessonOpensTheExamScreenAndSavesIt)
{
    Build(2);
    panels[1]->OnStartButtonPressed();
    EXPECT_TRUE(examScreen->activeSelf());
    // The lesson becomes current as an object, while the store gets its uniqueId, which a later
    // run can look up.
    EXPECT_EQ(LessonInfo::CurrentLesson.get(), panels[1]);
    EXPECT_EQ(SettingsStore::Current().GetString("LastPlayedExam"), "l2");
}

TEST_F(LessonButtonsTest, TheLessonPlayedLastRestarts)
{
    struct Row
    {
        const char* saved; // nullptr: never saved
        const char* started;
        bool warns;
    };
    // The row without a saved id has to come first: all rows share one store, and starting a
    // lesson writes the key.
    const Row rows[] = {
        {nullptr, "l1", false},
        {"l3", "l3", false},
        {"gone-from-content", "l1", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.saved ? row.saved : "(none)");
        if (row.saved)
            SettingsStore::Current().SetString("LastPlayedExam", row.saved);
        // Drops the pointers into the scene of the previous row before Build adds the new ones.
        panels.clear();
        Build(3);
        // Cleared after the scene is built, so that only lines logged by the restart itself count.
        log.Clear();
        LessonPanel* started = LessonPanel::StartLastPlayedExam(*root);
        ASSERT_NE(started, nullptr);
        // With nothing saved, or with an id that no lesson has, the first lesson starts instead.
        // Only the unknown id is worth a warning.
        EXPECT_EQ(started->uniqueId, row.started);
        EXPECT_EQ(LessonInfo::CurrentLesson.get(), started);
        EXPECT_TRUE(examScreen->activeSelf());
        EXPECT_EQ(log.Contains("WARNING: main screen: the lesson played last"), row.warns);
    }
    // The search covers just the object passed in, and the exam screen has no lesson beneath it,
    // although the saved id exists elsewhere in the scene.
    EXPECT_EQ(LessonPanel::StartLastPlayedExam(*examScreen), nullptr) << "no lesson button: nothing starts";
}

TEST_F(LessonButtonsTest, TheDailyGoalPanelShowsTheExamsLeft)
{
    struct Row
    {
        int left;
        const char* message;
        const char* count;
        bool closeShown;
    };
    const Row rows[] = {
        {4, "4 more to go", "0/4", false},
        {1, "only 1 left", "3/4", false},
        {0, "all done", "4/4", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.count);
        // The date comes from the test clock so that the tracker sees the same day and keeps the
        // saved count. With another date it would start again at 4, and the rows for 1 and 0 would
        // fail.
        SettingsStore::Current().SetString("GoalDate", clock.UtcNow().Date().ToIsoDate());
        SettingsStore::Current().SetInt("LastGoal", row.left);
        PanelDailyGoal* panel = nullptr;
        Load([&](Scene& scene) {
            scene.CreateGameObject("Tracker")->AddComponent<DailyGoalTracker>();
            GameObject* object = scene.CreateGameObject("Daily Goal");
            // Deactivated before the panel is added, so the panel does not become active until its
            // texts and child objects are assigned.
            object->SetActive(false);
            panel = object->AddComponent<PanelDailyGoal>();
            panel->replaceTag = "#";
            panel->tasksLeftText = "# more to go";
            panel->oneLeftText = "only # left";
            panel->goalCompletedText = "all done";
            panel->dailyGoalText = object->CreateChild("Message")->AddComponent<Text>();
            panel->tasksText = object->CreateChild("Count")->AddComponent<Text>();
            panel->circleProgress = object->CreateChild("Circle")->AddComponent<Image>();
            panel->closeButton = object->CreateChild("Close")->AddComponent<Button>();
            panel->startExamButton = object->CreateChild("Start")->AddComponent<Button>();
        });
        // Activation is what makes the panel fill itself in; no frame is stepped before the
        // checks. The tracker from the same Load must already have read the store.
        panel->gameObject()->SetActive(true);
        EXPECT_EQ(panel->dailyGoalText->text, row.message);
        EXPECT_EQ(panel->tasksText->text, row.count);
        // The circle shows the share done, not the share left: with 1 exam left it is (4 - 1) / 4
        // = 0.75.
        EXPECT_FLOAT_EQ(panel->circleProgress->fillAmount, (4.0f - static_cast<float>(row.left)) / 4.0f);
        EXPECT_EQ(panel->closeButton->gameObject()->activeSelf(), row.closeShown);
        // The two buttons exclude each other: starting an exam is offered until the goal is
        // reached, closing only afterwards.
        EXPECT_EQ(panel->startExamButton->gameObject()->activeSelf(), !row.closeShown);
        // Called directly, so it hides the panel even in the rows where the close button is not
        // shown.
        panel->OnClosePressed();
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}
