// The main screen as a child uses it, through pointer taps on a headless scene: sections start
// folded and unfold (scrolling the list to them) or fold again when their header is tapped, a
// second tap reverses a running animation, and the tab bar switches pages.

#include "menus/FoldButton.h"
#include "menus/FooterMenu.h"
#include "menus/MainPanel.h"
#include "menus/MainScreenBuilder.h"

#include "exams/internal/ShapeTextures.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/UI.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfoProgressBarGroup.h"
#include "progress/LessonPanel.h"
#include "progress/PanelDailyGoal.h"
#include "services/GameInterface.h"
#include "tests/services/ServiceFakes.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
/// A section file of `count` addition lessons with ids "<id>-1", "<id>-2", ...
std::string SectionText(const std::string& id, int count)
{
    // For id "a" and count 2 this gives lessons "a-1" and "a-2" with exams "a-1_1" and "a-2_1"; a
    // count of 0 leaves the lesson array empty.
    std::string lessons;
    for (int i = 1; i <= count; ++i)
    {
        const std::string lesson = id + "-" + std::to_string(i);
        // The comma goes in front of each lesson but the first, so the array has no trailing
        // comma.
        lessons += (i > 1 ? "," : "") + std::string(R"({"id": ")") + lesson + R"(", "title": "Lesson )"
            + std::to_string(i) + R"(", "taskType": "Addition", "exams": [{"name": ")" + lesson
            + R"(_1", "leftSideRange": [1, 2], "rightSideRange": [1, 1], "within": 10}]})";
    }
    return R"({"id": ")" + id + R"(", "title": "Section )" + id + R"(", "lessons": [)" + lessons + "]}";
}

/// Records the tab bar's selection when its object is shown.
class SelectionProbe : public ComponentOf<SelectionProbe>
{
public:
    Ref<FooterMenu> footer;
    // -1 is no tab index, so a probe that was never enabled can't pass for one that read a tab.
    int seen = -1;

protected:
    void OnEnable() override
    {
        // Covers an enable that comes before the test has set the footer; `seen` then stays -1.
        if (footer)
            seen = footer->SelectedCategoryIndex();
    }
};

class MainScreenTest : public UiSceneTest
{
protected:
    void SetUp() override
    {
        // Install hands back the store it replaces. It is kept for TearDown, so the lessons and
        // goals of a test stay in memory.
        _previous = SettingsStore::Install(SettingsStore::InMemory());
        Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
    }
    void TearDown() override
    {
        // The scene goes down first, while the settings store and content folder it was built with
        // are still in place.
        Shutdown();
        Resources::SetContentFolder({});
        // CurrentLesson is static, so a lesson started by a tap would otherwise still be set in
        // the next test.
        LessonInfo::CurrentLesson = nullptr;
        SettingsStore::Install(std::move(_previous));
    }

    /// The main screen of two sections, "a" (2 lessons) and "b" (4 lessons): unfolded, "b"
    /// makes the list longer than its view.
    void Build(const std::vector<std::string>& sectionTexts = {SectionText("a", 2), SectionText("b", 4)})
    {
        // Each text gets a path of its own, "lessons/0.json", "lessons/1.json", so two texts with
        // the same section id still count as separate files.
        for (std::size_t i = 0; i < sectionTexts.size(); ++i)
            catalog.AddSectionText(sectionTexts[i], "lessons/" + std::to_string(i) + ".json");
        Load([this](Scene& scene) {
            scene.CreateGameObject("Tracker")->AddComponent<DailyGoalTracker>();
            GameObject* canvas = UiTest::CreateCanvas(scene);
            auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
            examScreen = canvas->CreateChild("Exam Screen");
            // Hidden from the start, so that finding it active later proves that a lesson button
            // opened it.
            examScreen->SetActive(false);
            screen = BuildMainScreen(canvas, *shapes, catalog, nullptr, examScreen);
        });
        StepFrames(2);
    }

    GameObject* Header(int section) const { return screen.sections.at(section)->foldButton->gameObject(); }
    float Height(int section) const { return screen.sections.at(section)->transform().sizeDelta.y; }
    GameObject* Tasks(int section) const { return screen.sections.at(section)->tasksContainer.get(); }
    float Scrolled() const { return screen.lessonContent->transform().anchoredPosition.y; }
    // The point is worked out at the time of the tap, {0.5, 0.5} being the middle of the
    // rectangle, so a header that has scrolled is still hit.
    void TapObject(const GameObject* object) { Tap(UiTest::PointInRect(object->transform(), {0.5f, 0.5f})); }

    LessonCatalog catalog;
    MainScreen screen;
    GameObject* examScreen = nullptr;

private:
    std::unique_ptr<SettingsStore> _previous;
};
} // namespace

TEST_F(MainScreenTest, SectionsStartFoldedAndUnfoldToTheirTop)
{
    Build();
    ASSERT_EQ(screen.sections.size(), 2u);
    // The lessons of both sections lie in one list, 2 + 4 = 6: index 2 is the first lesson of "b"
    // and index 5 its last.
    ASSERT_EQ(screen.lessons.size(), 6u);
    for (int s = 0; s < 2; ++s)
    {
        SCOPED_TRACE("section " + std::to_string(s));
        EXPECT_FLOAT_EQ(Height(s), screen.sections[s]->foldedSize);
        EXPECT_FALSE(Tasks(s)->activeSelf());
        EXPECT_FALSE(screen.sections[s]->IsAnimating()) << "no animation at start";
    }

    // Section "b" is the one tapped because unfolding it makes the list long enough to scroll.
    TapObject(Header(1));
    const float expanded = screen.sections[1]->expandedSize;
    EXPECT_TRUE(Tasks(1)->activeSelf()) << "the lessons show while the section grows";
    // The growth must still be under way after 0.5 s and be over after 0.5 + 0.6 = 1.1 s.
    StepSeconds(0.5f);
    EXPECT_GT(Height(1), screen.sections[1]->foldedSize);
    EXPECT_LT(Height(1), expanded);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Height(1), expanded);
    // The flag is static, shared by all fold buttons, so it has to be cleared once the animation
    // ends.
    EXPECT_FALSE(FoldButton::isFoldingAnimationPlaying);
    // The list moved up toward the section's top, as far as its bottom end allows.
    const float room = screen.lessonContent->transform().rect().height - screen.lessonList->transform().rect().height;
    // `room` is the farthest the list can scroll. Were it zero, the next check would also pass for
    // a list that never moved.
    ASSERT_GT(room, 0.0f);
    EXPECT_NEAR(Scrolled(), room, 2.0f);
    EXPECT_TRUE(screen.lessons[5]->gameObject()->activeInHierarchy());

    // A lesson button of the open section starts its lesson.
    TapObject(screen.lessons[2]->gameObject());
    EXPECT_TRUE(examScreen->activeSelf());
    // Compares pointers: the current lesson must be the very object behind the tapped button.
    EXPECT_EQ(LessonInfo::CurrentLesson.get(), screen.lessons[2]);
    examScreen->SetActive(false);

    TapObject(Header(1));
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Height(1), screen.sections[1]->foldedSize);
    EXPECT_FALSE(Tasks(1)->activeSelf());
}

TEST_F(MainScreenTest, ASecondTapReversesFromTheCurrentHeight)
{
    Build();
    TapObject(Header(0));
    // Early enough to be in mid-animation, since the first test finds a section still growing
    // after 0.5 s.
    StepSeconds(0.3f);
    const float midway = Height(0);
    ASSERT_GT(midway, screen.sections[0]->foldedSize);
    TapObject(Header(0));
    // Read right after the tap, the height must lie between folded and midway. A fold starting
    // from the full height would still be above midway, and one that jumped to its end would fail
    // the next check.
    EXPECT_LT(Height(0), midway) << "folding starts where the unfolding was";
    EXPECT_GT(Height(0), screen.sections[0]->foldedSize);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Height(0), screen.sections[0]->foldedSize);
    EXPECT_FALSE(Tasks(0)->activeSelf());
}

TEST_F(MainScreenTest, AFingerOnTheListKeepsItWhereItIs)
{
    Build();
    // The dragging state is set directly and never cleared, so the whole unfolding runs as if a
    // finger were down. Without it the same tap scrolls the list to its end, as the first test
    // shows.
    screen.mainPanel->SetDraggingState(true);
    TapObject(Header(1));
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Height(1), screen.sections[1]->expandedSize);
    EXPECT_NEAR(Scrolled(), 0.0f, 0.5f);
}

TEST_F(MainScreenTest, ARepeatedSectionIdJoinsTheFirst)
{
    Build({SectionText("a", 2), SectionText("b", 1), R"({"id": "a", "title": "Again", "lessons": [{"id": "x",
        "title": "X", "taskType": "Addition", "exams": [{"name": "X_1", "leftSideRange": [1, 2],
        "rightSideRange": [1, 1], "within": 10}]}]})"});
    // The third text reuses id "a", so there are still two sections, and its one lesson joins the
    // first group: 2 + 1 = 3 tasks.
    ASSERT_EQ(screen.sections.size(), 2u);
    EXPECT_EQ(screen.sectionGroups[0]->Tasks().size(), 3u);
    EXPECT_EQ(log.Count("WARNING: main screen: section id \"a\" repeats"), 1);
}

TEST_F(MainScreenTest, TabsSwitchPages)
{
    Build();
    FooterMenu* footer = screen.footer;
    EXPECT_EQ(footer->SelectedCategoryIndex(), 0);
    EXPECT_TRUE(screen.pages[0]->activeSelf());
    for (int tab = 1; tab < MainScreen::kTabCount; ++tab)
        EXPECT_FALSE(screen.pages[tab]->activeSelf()) << "tab " << tab;
    EXPECT_FALSE(screen.tabButtons[MainScreen::kProgressTab]->gameObject()->activeSelf())
        << "an empty slot has no button";

    // Added while the pets page is hidden, so the probe's OnEnable waits for the tab switch, by
    // which time its footer is set.
    auto* probe = screen.pages[MainScreen::kPetsTab]->AddComponent<SelectionProbe>();
    probe->footer = footer;
    TapObject(screen.tabButtons[MainScreen::kGoalTab]->gameObject());
    EXPECT_EQ(footer->SelectedCategoryIndex(), 1);
    EXPECT_TRUE(screen.pages[1]->activeSelf());
    EXPECT_FALSE(screen.pages[0]->activeSelf());
    EXPECT_TRUE(footer->footerCategories[1].activeState->gameObject()->activeSelf());
    EXPECT_FALSE(footer->footerCategories[0].activeState->gameObject()->activeSelf());
    EXPECT_EQ(screen.dailyGoal->tasksText->text, "0/4");

    TapObject(screen.tabButtons[MainScreen::kPetsTab]->gameObject());
    // The switch shows the new page before it stores the new index: the probe reads 1, the goal
    // tab, although the selection ends at 4.
    EXPECT_EQ(probe->seen, 1) << "a page shown by the switch still reads the former tab";
    EXPECT_EQ(footer->SelectedCategoryIndex(), 4);

    // An object listed under two tabs ends as the later tab says.
    GameObject* shared = screen.root->CreateChild("Shared");
    footer->footerCategories[1].toEnable.emplace_back(shared);
    footer->footerCategories[2].toEnable.emplace_back(shared);
    // Tabs are applied in index order. With 2 selected, tab 1 turns the object off and then tab 2
    // turns it on; with 1 selected, tab 1 turns it on and tab 2 off again.
    footer->ToggleCategory(2);
    EXPECT_TRUE(shared->activeSelf());
    footer->ToggleCategory(1);
    EXPECT_FALSE(shared->activeSelf());

    // The empty slot's button, hidden until now, appears when the tab is shown by code.
    ShowTab(screen, MainScreen::kProgressTab);
    EXPECT_TRUE(screen.tabButtons[MainScreen::kProgressTab]->gameObject()->activeSelf());
}

TEST_F(MainScreenTest, TheHomeScreenIsReportedOnceTheGameInterfaceExists)
{
    Build();
    EXPECT_FALSE(screen.mainPanel->HomeScreenReported()) << "no game interface yet: it keeps waiting";
    StepFrames(30);
    EXPECT_FALSE(screen.mainPanel->HomeScreenReported());

    // The services object appears late (the loader's scene is slow); the report follows at once.
    GameObject* services = screen.root->scene()->CreateGameObject("Services");
    // Held inactive while it is put together, so the game interface wakes with both fakes beside
    // it and the banner flag already set.
    services->SetActive(false);
    auto* ads = services->AddComponent<FakeAds>();
    auto* notifications = services->AddComponent<FakeNotifications>();
    services->AddComponent<HyperCasual::GameInterface>();
    // Starts as true, so that finding it false later proves the banner was really hidden.
    ads->bannerVisible = true;
    services->SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(screen.mainPanel->HomeScreenReported());
    EXPECT_EQ(notifications->reschedules, 1) << "HomeScreenEnter, once";
    EXPECT_FALSE(ads->bannerVisible) << "the banner is hidden on the main screen";
    StepFrames(10);
    EXPECT_EQ(notifications->reschedules, 1);
}
