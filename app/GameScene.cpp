#include "app/GameScene.h"

#include <functional>
#include <string>
#include <vector>

#include "exams/ExamScreen.h"
#include "exams/PersonalHandwriting.h"
#include "exams/RecognizeNumber.h"
#include "exams/MathExams.h"
#include "exams/internal/ShapeTextures.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/log/Log.h"
#include "menus/GameMusic.h"
#include "menus/CanvasFit.h"
#include "menus/FooterMenu.h"
#include "menus/MainPanel.h"
#include "menus/MainScreenBuilder.h"
#include "menus/ParentalGate.h"
#include "services/CrossPromo.h"
#include "menus/SettingsPanel.h"
#include "menus/SettingsScreen.h"
#include "progress/ProgressScreen.h"
#include "app/GameScreens.h"
#include "progress/LessonPanel.h"
#include "progress/DailyGoalTracker.h"
#include "progress/BrushesScreen.h"
#include "progress/GiftScreen.h"
#include "progress/PanelGift.h"
#include "progress/PanelPets.h"
#include "progress/PetsScreen.h"
#include "progress/PanelCompletedBuilder.h"
#include "onboarding/PanelAge.h"
#include "onboarding/PanelBestPlaceToStart.h"
#include "onboarding/PanelTestSkills.h"
#include "onboarding/PanelTutorial.h"
#include "onboarding/TutorialScreen.h"

namespace
{
std::string& StartLesson()
{
    static std::string id;
    return id;
}

/// Hides `covered` while its own object is shown: the exam screen covers the whole main
/// screen, which need not be drawn under it.
class CoversScreen : public ComponentOf<CoversScreen>
{
public:
    Ref<GameObject> covered;

protected:
    void OnEnable() override { SetCoveredShown(false); }
    void OnDisable() override { SetCoveredShown(true); }

private:
    void SetCoveredShown(bool shown)
    {
        GameObject* screen = covered.get();
        if (screen && !screen->IsDestroyPending() && !gameObject()->IsDestroyPending())
            screen->SetActive(shown);
    }
};

/// Starts the start lesson on the first frame, once every lesson has loaded, as its button would.
class GameSceneStarter : public ComponentOf<GameSceneStarter>
{
public:
    std::string lessonId;
    std::vector<Ref<LessonPanel>> lessons;

protected:
    void Start() override
    {
        if (lessonId.empty())
            return;
        for (const Ref<LessonPanel>& lesson : lessons)
            if (lesson && lesson->uniqueId == lessonId)
            {
                Log::Info("game: starting lesson " + lessonId);
                lesson->OnStartButtonPressed();
                return;
            }
        Log::Warning("game: no lesson \"" + lessonId + "\"; showing the main screen");
    }
};
} // namespace

namespace
{
bool& LearnsHandwriting()
{
    static bool learns = false;
    return learns;
}

bool& ShowsTutorial()
{
    static bool shows = true;
    return shows;
}
} // namespace

void SetGameSceneShowsTutorial(bool shows)
{
    ShowsTutorial() = shows;
}

bool GameSceneShowsTutorial()
{
    return ShowsTutorial();
}

void SetGameSceneLearnsHandwriting(bool learns)
{
    LearnsHandwriting() = learns;
}

void SetGameSceneStartLesson(std::string lessonId)
{
    StartLesson() = std::move(lessonId);
}

const std::string& GameSceneStartLesson()
{
    return StartLesson();
}

namespace
{
/// The tutorial's steps for `--screen`, each reached the way the child reaches it (the
/// earlier steps passed by their buttons' operations).
void AddTutorialScreens(ScreenSwitcher& switcher, const TutorialScreen::Built& built, SettingsPanel* settings,
    std::function<void()> settingsTab)
{
    PanelTutorial* tutorial = built.tutorial;
    PanelAge* age = built.age;
    PanelTestSkills* test = built.test;
    const std::vector<std::string> steps = {"tutorial", "tutorial-draw", "tutorial-age", "tutorial-learn",
        "tutorial-ready", "tutorial-test", "tutorial-done"};
    for (std::size_t step = 0; step < steps.size(); ++step)
        switcher.screens[steps[step]] = [tutorial, age, test, step] {
            // Shown even when the saved state says it was done.
            tutorial->gameObject()->SetActive(true);
            tutorial->introPanel->SetActive(true);
            tutorial->drawPanel->SetActive(false);
            if (step >= 1)
                tutorial->OnIntroPanelOkPressed();
            if (step >= 2)
                tutorial->SkipDrawTutorial();
            if (step >= 3)
            {
                age->gameObject()->SetActive(false);
                tutorial->ShowWhatToLearnPanel();
            }
            if (step >= 4)
            {
                tutorial->whatToLearnToggles[1]->SetIsOn(true);
                tutorial->OnWhatToLearnConfirmed();
            }
            if (step >= 5)
                tutorial->OnGetReadyConfirmed();
            if (step >= 6)
                test->SkipTest();
        };
    switcher.screens["best-place"] = [tutorial, test, best = built.bestPlace] {
        tutorial->gameObject()->SetActive(false);
        // The recommendation of a child who passed the first additions.
        if (test->addition.size() > 1)
            best->Show(test->addition[1]);
    };
    switcher.screens["age"] = [tutorial, settings, settingsTab] {
        tutorial->gameObject()->SetActive(false);
        settingsTab();
        settings->OpenSetAgePanel();
    };
}
} // namespace

void BuildGameScene(Scene& scene, const LessonCatalog& catalog)
{
    GameMusic::CreateForRun(scene);
    // The goal day is decided before any lesson loads its stars.
    auto* tracker = scene.CreateGameObject("Daily Goal")->AddComponent<DailyGoalTracker>();
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    // A landscape window keeps the screens' authored height rather than cutting them short.
    canvas->AddComponent<CanvasFit>();
    scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
    auto* starter = scene.CreateGameObject("Starter")->AddComponent<GameSceneStarter>();

    // The main screen is built first (drawn first) but needs the exam screen's driver: make
    // the exam screen, then move it above the main screen.
    ExamScreen exam = BuildExamScreen(canvas, *shapes);
    if (LearnsHandwriting())
        for (RecognizeNumber* field : exam.root->GetComponentsInChildren<RecognizeNumber>(true))
            field->UsePersonalHandwriting(PersonalHandwriting::Shared());
    MainScreen main = BuildMainScreen(canvas, *shapes, catalog, exam.mathExams, exam.root);
    exam.root->AddComponent<CoversScreen>()->covered = main.root;
    exam.root->SetAsLastSibling();
    PanelCompleted* completed = BuildPanelCompleted(canvas, exam.root);
    exam.mathExams->panelCompleted = completed;

    // The progress and settings tabs; the settings apply their saved switches when the main
    // screen is created.
    ProgressScreen::Build(main.pages[MainScreen::kProgressTab], *shapes, main.lessonContent);
    ShowTab(main, MainScreen::kProgressTab);
    SettingsPanel* settings = SettingsScreen::Build(main.pages[MainScreen::kSettingsTab], *shapes);
    main.mainPanel->onInitialize.AddListener([settings] { settings->Initialize(); });
    ShowTab(main, MainScreen::kSettingsTab);
    // The publisher's other apps, now and then on the home screen; a tap asks the gate first.
    HyperCasual::CrossPromoDialog::Build(canvas)->openBehindGate = [](const std::string& address) {
        return ParentalGate::OpenBehindGate(address);
    };
    // The brushes screen on its tab.
    BrushesScreen::Build(main.pages[MainScreen::kBrushesTab], *shapes);
    ShowTab(main, MainScreen::kBrushesTab);
    // The aquarium on the pets tab, and the gift popup with its button in the title band.
    PanelPets* pets = PetsScreen::Build(main.pages[MainScreen::kPetsTab], *shapes, main.footer, DecorationList::Load());
    PanelGift* gift = GiftScreen::Build(canvas, *shapes, main.root, {1.0f, 1.0f}, {-130.0f, -150.0f}, main.footer);
    gift->panelPets = pets;
    tracker->onDailyGoalReached.AddListener([giftRef = Ref<PanelGift>(gift)] {
        if (PanelGift* panel = giftRef.get())
            panel->AddDailyGoalGift();
    });
    // The first-run tutorial over everything but the gate; the main screen starts it.
    const TutorialScreen::Built tutorial = TutorialScreen::Build(canvas, *shapes, main.lessons, settings);
    // A run that starts a lesson at once plays that lesson, not the tutorial.
    tutorial.tutorial->showTutorial = GameSceneShowsTutorial() && GameSceneStartLesson().empty();
    if (LearnsHandwriting())
        TutorialScreen::UsePersonalHandwriting(tutorial, PersonalHandwriting::Shared());
    main.mainPanel->onInitialize.AddListener([panel = tutorial.tutorial] { panel->Initialize(); });
    // Every link out of the game passes the gate, drawn over everything.
    ParentalGate::Build(canvas);

    auto* switcher = scene.CreateGameObject("Screens")->AddComponent<ScreenSwitcher>();
    FooterMenu* footer = main.footer;
    // A tab asked for at start is what the window shows, so the tutorial of a fresh data
    // folder steps aside for this run (it is still to do and comes back at the next start).
    const auto tab = [footer, t = Ref<PanelTutorial>(tutorial.tutorial)](int index) {
        return [footer, t, index] {
            if (PanelTutorial* panel = t.get())
                panel->gameObject()->SetActive(false);
            footer->ToggleCategory(index);
        };
    };
    switcher->screens = {{"main", tab(MainScreen::kLessonsTab)}, {"progress", tab(MainScreen::kProgressTab)},
        {"settings", tab(MainScreen::kSettingsTab)}, {"pets", tab(MainScreen::kPetsTab)},
        {"brushes", tab(MainScreen::kBrushesTab)}};
    AddTutorialScreens(*switcher, tutorial, settings, tab(MainScreen::kSettingsTab));

    starter->lessonId = GameSceneStartLesson();
    for (LessonPanel* lesson : main.lessons)
        starter->lessons.emplace_back(lesson);
}

void BuildGameScene(Scene& scene)
{
    BuildGameScene(scene, LessonCatalog::Load());
}
