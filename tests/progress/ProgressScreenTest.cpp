/*
 * Checks the star rating on the progress page and the bar made of separate elements. Star counts
 * are saved to an in-memory store first, the lessons load them with the scene, and the page works
 * out its rating when it is shown; that order matters, since a rating made earlier would miss the
 * saved values. One lesson sits in a section that is folded before the page opens, so hidden
 * lessons are part of each case that has lessons.
 */
#include "progress/PanelProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exams/ExamInfo.h"
#include "exams/internal/ShapeTextures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Text.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfo.h"
#include "progress/MultiObjectProgressBar.h"
#include "progress/ProgressScreen.h"
#include "tests/support/UiTestHelpers.h"

namespace
{
class ProgressScreenTest : public UiSceneTest
{
protected:
    void SetUp() override
    {
        _previousStore = SettingsStore::Install(SettingsStore::InMemory());
        Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
    }
    void TearDown() override
    {
        Shutdown();
        Resources::SetContentFolder({});
        SettingsStore::Install(std::move(_previousStore));
    }

    /// A progress page over lessons whose single exam has these saved stars; the first lesson
    /// is hidden once loaded, as a folded section hides its lessons.
    void Build(const std::vector<int>& savedStars)
    {
        // Saved before the scene loads so that the lessons find the values; the number in the key
        // must match the exam name `exam-<i>` given below.
        for (std::size_t i = 0; i < savedStars.size(); ++i)
            SettingsStore::Current().SetInt("Stars:exam-" + std::to_string(i), savedStars[i]);
        Load([this, savedStars](Scene& scene) {
            scene.CreateGameObject("Daily Goal")->AddComponent<DailyGoalTracker>();
            GameObject* lessons = scene.CreateGameObject("Lessons");
            section = lessons->CreateChild("Folded Section");
            for (std::size_t i = 0; i < savedStars.size(); ++i)
            {
                GameObject* parent = i == 0 ? section : lessons;
                auto* lesson = parent->CreateChild("Lesson " + std::to_string(i))->AddComponent<LessonInfo>();
                lesson->uniqueId = "lesson-" + std::to_string(i);
                auto exam = std::make_shared<ExamInfo>();
                exam->name = "exam-" + std::to_string(i);
                lesson->exams = {exam};
            }
            GameObject* canvas = UiTest::CreateCanvas(scene);
            auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
            page = canvas->CreateChild("Progress Page");
            page->transform().StretchToParent();
            panel = ProgressScreen::Build(page, *shapes, lessons);
        });
        // The lessons get a frame while still active, then the section is folded, and only then is
        // the page shown, so the rating is made with the first lesson inactive.
        StepFrames(1);
        section->SetActive(false);
        page->SetActive(true);
        StepFrames(1);
    }

    // Counts the star objects really visible, as a check independent of the number the panel
    // reports; it gives 0 while the page is hidden.
    int StarsShown() const
    {
        int shown = 0;
        for (const Ref<GameObject>& star : panel->stars)
            shown += star->activeInHierarchy() ? 1 : 0;
        return shown;
    }

    GameObject* page = nullptr;
    GameObject* section = nullptr;
    PanelProgress* panel = nullptr;

private:
    std::unique_ptr<SettingsStore> _previousStore;
};

// Lessons without stars are left out of the mean, and the division drops the fraction: {3, 2, 0}
// gives 5 / 2 = 2, where counting all three lessons would give 1. {1, 0, 2} gives 3 / 2 = 1, which
// also proves that the folded first lesson counts, since without it the result would be 2. With no
// rated lesson the result is 0.
TEST_F(ProgressScreenTest, ShowsTheIntegerMeanOfTheLessonsWithStars)
{
    struct Case
    {
        std::vector<int> stars;
        int shown;
    };
    for (const Case& c : {Case{{}, 0}, Case{{0, 0}, 0}, Case{{3, 2, 0}, 2}, Case{{3, 3}, 3}, Case{{1, 0, 2}, 1}})
    {
        SCOPED_TRACE(::testing::PrintToString(c.stars));
        Build(c.stars);
        EXPECT_EQ(panel->ShownStars(), c.shown);
        EXPECT_EQ(StarsShown(), c.shown);
    }
}

TEST_F(ProgressScreenTest, RecountsEachTimeTheTabIsShown)
{
    Build({0, 0});
    EXPECT_EQ(StarsShown(), 0);
    page->SetActive(false);
    // A run of the visible lesson with every answer right: three stars.
    auto* lesson = Object::FindObjectOfType<LessonInfo>();
    ASSERT_NE(lesson, nullptr);
    lesson->OnExamStarted();
    for (int i = 0; i < 10; ++i)
        lesson->OnCorrectResult();
    ASSERT_EQ(lesson->Stars(), 3);
    // Showing the page again is what makes it recount. The new 3 stands alone because the other
    // lesson still has 0 and is left out; otherwise 3 / 2 would show 1.
    page->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(StarsShown(), 3);
}

TEST_F(ProgressScreenTest, BarFillsItsFirstElements)
{
    Build({});
    auto* bar = page->GetComponentInChildren<MultiObjectProgressBar>(true);
    ASSERT_NE(bar, nullptr);
    bar->SetMaxAmount(5);
    ASSERT_EQ(bar->progressBarElements.size(), 5u);
    // Reads the bar's element list at each call, so it stays usable after a rebuild. An element
    // counts as filled when its first child is active.
    const auto filled = [bar] {
        int count = 0;
        for (const Ref<GameObject>& element : bar->progressBarElements)
            count += element->GetChild(0)->activeSelf() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(filled(), 0) << "a rebuilt bar is empty";
    bar->SetProgress(2);
    EXPECT_EQ(filled(), 2);
    EXPECT_TRUE(bar->progressBarElements[1]->GetChild(0)->activeSelf());
    EXPECT_FALSE(bar->progressBarElements[2]->GetChild(0)->activeSelf());
    bar->SetProgress(0);
    EXPECT_EQ(filled(), 0);
    // More than the bar holds fills all five elements and goes no further.
    bar->SetProgress(9);
    EXPECT_EQ(filled(), 5);

    // Rebuilding replaces the elements; the old ones leave at the frame's end.
    bar->SetMaxAmount(3);
    // Without this frame the five old elements could still be children, and the count below would
    // be 1 + 5 + 3 = 9 instead of 4.
    StepFrames(1);
    EXPECT_EQ(bar->progressBarElements.size(), 3u);
    EXPECT_EQ(filled(), 0);
    EXPECT_EQ(bar->elementTemplate->transform().parent()->gameObject()->childCount(), 4) << "the template and 3 copies";
}
} // namespace
