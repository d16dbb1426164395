#pragma once
/// Builds the main screen: the title band, the pages of the five tabs and the tab bar.
///   tab 0  the lesson list: one foldable section per catalogue section, a button per lesson;
///   tab 1  the daily goal page with the week strip;
///   tab 2  the progress page and tab 3 the settings page: empty slots that their screens'
///          builders fill; their tab buttons stay hidden until ShowTab is called;
///   tab 4  the pets screen's aquarium (for now its sea background only).
/// Objects are named for the robot and tests: "Lessons" (the scrolling list), "Section <id>",
/// "Lesson <id>". Layout in reference units (1536 wide); the bands keep to the window's edges.

#include "platform/engine/GameObject.h"
#include "progress/LessonCatalog.h"

#include <array>
#include <vector>

class Button;
class FoldButton;
class FooterMenu;
class LessonInfoProgressBarGroup;
class LessonPanel;
class MainPanel;
class MathExams;
class PanelDailyGoal;
class ShapeTextures;

/// What BuildMainScreen made (all owned by the scene).
struct MainScreen
{
    static constexpr int kTabCount = 6;
    static constexpr int kLessonsTab = 0;
    static constexpr int kGoalTab = 1;
    static constexpr int kProgressTab = 2;
    static constexpr int kSettingsTab = 3;
    static constexpr int kPetsTab = 4;
    static constexpr int kBrushesTab = 5;

    GameObject* root = nullptr;
    MainPanel* mainPanel = nullptr;
    FooterMenu* footer = nullptr;
    /// The page of each tab (stretched between the title band and the tab bar).
    std::array<GameObject*, kTabCount> pages{};
    std::array<Button*, kTabCount> tabButtons{};
    /// The lesson list (scroll view) and its content.
    GameObject* lessonList = nullptr;
    GameObject* lessonContent = nullptr;
    std::vector<FoldButton*> sections;
    std::vector<LessonInfoProgressBarGroup*> sectionGroups;
    /// Every lesson button in main-screen order.
    std::vector<LessonPanel*> lessons;
    PanelDailyGoal* dailyGoal = nullptr;
};

/// Builds the main screen under `canvas`; lesson buttons start their lesson through `exams` on
/// `examScreen`. Sections are the catalogue's (a section id that repeats logs one warning and its
/// lessons join the first section of that id). The components are created when the scene loads.
MainScreen BuildMainScreen(GameObject* canvas, ShapeTextures& shapes, const LessonCatalog& catalog, MathExams* exams,
    GameObject* examScreen);

/// Shows the button of tab `index` (for the screens that fill tabs 2, 3 and 5).
void ShowTab(MainScreen& screen, int index);
