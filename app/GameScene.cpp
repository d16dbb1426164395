#include "app/GameScene.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "exams/ExamScreen.h"
#include "exams/MathExams.h"
#include "exams/ScreenParts.h"
#include "exams/internal/ShapeTextures.h"
#include "platform/engine/Scene.h"
#include "platform/engine/device/GraphicsDevice.h"
#include "platform/engine/ui/UI.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "menus/ButtonSound.h"
#include "menus/GameMusic.h"
#include "menus/GameSounds.h"
#include "menus/SoundContaner.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfo.h"
#include "progress/PanelCompletedBuilder.h"

namespace
{
using ScreenParts::AddLabel;

std::string& StartLesson()
{
    static std::string id;
    return id;
}

constexpr float kWidth = 1536.0f;
constexpr float kHeight = 2048.0f;
constexpr float kListLeft = 118.0f;
constexpr float kListWidth = kWidth - 2.0f * kListLeft;
constexpr float kButtonHeight = 210.0f; // one lesson button
constexpr float kButtonGap = 40.0f;
constexpr float kTitleHeight = 420.0f;  // title band at the top of the main screen

constexpr Color kSeaTop = Color::FromBytes(46, 196, 198);
constexpr Color kSeaBottom = Color::FromBytes(11, 61, 107);
constexpr Color kCard = Color::FromBytes(255, 251, 240);
constexpr Color kInk = Color::FromBytes(28, 40, 86);
constexpr Color kTitleInk = Color::FromBytes(255, 255, 255);

/// The emoji shown on a lesson button for its kind of task.
const char* TaskEmoji(TaskType type)
{
    switch (type)
    {
    case TaskType::Addition:
        return "\xE2\x9E\x95"; // ➕
    case TaskType::Subtraction:
        return "\xE2\x9E\x96"; // ➖
    case TaskType::Multiplication:
        return "\xE2\x9C\x96\xEF\xB8\x8F"; // ✖️
    case TaskType::Division:
        return "\xE2\x9E\x97"; // ➗
    default:
        return "\xF0\x9F\x94\xA2"; // 🔢
    }
}

GameObject* Box(GameObject* parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size)
{
    GameObject* box = parent->CreateChild(std::move(name));
    RectTransform& t = box->transform();
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = pivot;
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return box;
}

bool SetPicture(Image* image, const char* name, Vector2 size)
{
    return ScreenParts::SetPicture(image, name, size, "main screen");
}

/// Starts `lesson`'s current exam on the exam screen, as its button does.
void StartExam(LessonInfo* lesson, MathExams* exams, GameObject* examScreen)
{
    if (!lesson || !exams || !examScreen)
        return;
    lesson->OnExamStarted();
    exams->LessonInfo = lesson;
    // A fresh run even when the screen is still up (activation starts the run).
    examScreen->SetActive(false);
    examScreen->SetActive(true);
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

/// Starts the start lesson on the first frame, once every lesson has loaded.
class GameSceneStarter : public ComponentOf<GameSceneStarter>
{
public:
    std::string lessonId;
    std::vector<Ref<LessonInfo>> lessons;
    Ref<MathExams> exams;
    Ref<GameObject> examScreen;

protected:
    void Start() override
    {
        if (lessonId.empty())
            return;
        for (const Ref<LessonInfo>& lesson : lessons)
            if (lesson && lesson->uniqueId == lessonId)
            {
                Log::Info("game: starting lesson " + lessonId);
                StartExam(lesson.get(), exams.get(), examScreen.get());
                return;
            }
        Log::Warning("game: no lesson \"" + lessonId + "\"; showing the main screen");
    }
};

void BuildLessonButton(GameObject* content, ShapeTextures& shapes, const LessonDefinition& definition,
    MathExams* exams, GameObject* examScreen, GameSceneStarter& starter, SoundContaner* tapSound)
{
    GameObject* object = content->CreateChild("Lesson " + definition.uniqueId);
    object->AddComponent<LayoutElement>()->preferredHeightValue = kButtonHeight;
    Image* face = object->AddComponent<Image>();
    face->color = kCard;
    shapes.RoundedRect(face, 60.0f);
    // The size the layout group gives the button, known before the shape is drawn.
    object->transform().sizeDelta = Vector2{kListWidth, kButtonHeight};

    auto* lesson = object->AddComponent<LessonInfo>();
    lesson->ApplyDefinition(definition);
    starter.lessons.emplace_back(lesson);

    GameObject* icon = Box(object, "Icon", {0.0f, 0.5f}, {0.5f, 0.5f}, {120.0f, 0.0f}, {150.0f, 150.0f});
    AddLabel(icon, TaskEmoji(definition.taskType), 110, TextAnchor::MiddleCenter, Color::white());
    GameObject* title = Box(object, "Title", {0.0f, 0.5f}, {0.0f, 0.5f}, {230.0f, 0.0f}, {kListWidth - 480.0f, 180.0f});
    AddLabel(title, definition.title, 72, TextAnchor::MiddleLeft, kInk);

    GameObject* play = Box(object, "Play", {1.0f, 0.5f}, {0.5f, 0.5f}, {-120.0f, 0.0f}, {170.0f, 170.0f});
    Image* playImage = play->AddComponent<Image>();
    playImage->raycastTarget = false;
    if (!SetPicture(playImage, "pictures/ui/icon-play", {170.0f, 170.0f}))
    {
        playImage->color = Color::FromBytes(255, 127, 80);
        shapes.RoundedRect(playImage, 85.0f);
        AddLabel(Box(play, "Glyph", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 170.0f}), "\xE2\x96\xB6", 90,
            TextAnchor::MiddleCenter, Color::white());
    }

    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    button->onClick.AddListener([lesson, exams, examScreen] { StartExam(lesson, exams, examScreen); });
    object->AddComponent<ButtonSound>()->soundContainer = tapSound;
}

GameObject* BuildMainScreen(GameObject* canvas, ShapeTextures& shapes, const LessonCatalog& catalog, MathExams* exams,
    GameObject* examScreen, GameSceneStarter& starter)
{
    GameObject* screen = canvas->CreateChild("Main Screen");
    screen->transform().StretchToParent();
    GameObject* seaObject = screen->CreateChild("Sea");
    seaObject->transform().StretchToParent();
    Image* sea = seaObject->AddComponent<Image>();
    shapes.VerticalGradient(sea, kSeaBottom, kSeaTop);
    // The sea floor picture at its own shape along the bottom edge.
    Image* floor = Box(screen, "Sea Floor", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {kWidth, kHeight})->AddComponent<Image>();
    floor->raycastTarget = false;
    if (!SetPicture(floor, "pictures/backgrounds/sea", {kWidth, kHeight}))
        floor->gameObject()->SetActive(false);

    GameObject* titleBand = Box(screen, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kWidth, kTitleHeight});
    Image* mascot = Box(titleBand, "Mascot", {0.0f, 0.5f}, {0.5f, 0.5f}, {250.0f, 0.0f}, {300.0f, 300.0f})->AddComponent<Image>();
    mascot->raycastTarget = false;
    mascot->preserveAspect = true;
    if (!SetPicture(mascot, "pictures/mascot/octopus-happy", {300.0f, 300.0f}))
        mascot->gameObject()->SetActive(false);
    AddLabel(Box(titleBand, "Name", {0.0f, 0.5f}, {0.0f, 0.5f}, {430.0f, 0.0f}, {1050.0f, 220.0f}), "Inkfish Math", 150,
        TextAnchor::MiddleLeft, kTitleInk);

    // The lesson list fills the rest of the screen and scrolls when it is longer.
    GameObject* view = screen->CreateChild("Lessons");
    RectTransform& vt = view->transform();
    vt.anchorMin = Vector2{0.0f, 0.0f};
    vt.anchorMax = Vector2{1.0f, 1.0f};
    vt.SetOffsetMin(Vector2{kListLeft, 60.0f});
    vt.SetOffsetMax(Vector2{-kListLeft, -kTitleHeight});
    Image* viewImage = view->AddComponent<Image>();
    viewImage->color = Color::white().WithAlpha(0.0f);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = view->CreateChild("Content");
    RectTransform& ct = content->transform();
    ct.anchorMin = Vector2{0.0f, 1.0f};
    ct.anchorMax = Vector2{1.0f, 1.0f};
    ct.pivot = Vector2{0.5f, 1.0f};
    ct.anchoredPosition = Vector2{0.0f, 0.0f};
    ct.sizeDelta = Vector2{0.0f, 0.0f};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = kButtonGap;
    column->padding = RectOffset{0, 0, 20, 20};
    column->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;

    SoundContaner* tap = SoundContaner::AddTo(*screen->CreateChild("Button Sound"),
        std::array<std::string_view, 1>{GameSounds::kButtonTap});
    for (const LessonDefinition* lesson : catalog.Lessons())
        BuildLessonButton(content, shapes, *lesson, exams, examScreen, starter, tap);
    if (catalog.Lessons().empty())
        AddLabel(Box(screen, "No Lessons", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1300.0f, 300.0f}),
            "No lessons found", 80, TextAnchor::MiddleCenter, kTitleInk);
    return screen;
}
} // namespace

void SetGameSceneStartLesson(std::string lessonId)
{
    StartLesson() = std::move(lessonId);
}

const std::string& GameSceneStartLesson()
{
    return StartLesson();
}

void BuildGameScene(Scene& scene, const LessonCatalog& catalog)
{
    GameMusic::CreateForRun(scene);
    // The goal day is decided before any lesson loads its stars.
    scene.CreateGameObject("Daily Goal")->AddComponent<DailyGoalTracker>();
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
    auto* starter = scene.CreateGameObject("Starter")->AddComponent<GameSceneStarter>();

    // The main screen is built first (drawn first) but needs the exam screen's driver: make
    // the exam screen, then move it above the main screen.
    ExamScreen exam = BuildExamScreen(canvas, *shapes);
    GameObject* main = BuildMainScreen(canvas, *shapes, catalog, exam.mathExams, exam.root, *starter);
    exam.root->AddComponent<CoversScreen>()->covered = main;
    exam.root->SetAsLastSibling();
    PanelCompleted* completed = BuildPanelCompleted(canvas, exam.root);
    exam.mathExams->panelCompleted = completed;

    starter->lessonId = GameSceneStartLesson();
    starter->exams = exam.mathExams;
    starter->examScreen = exam.root;
}

void BuildGameScene(Scene& scene)
{
    BuildGameScene(scene, LessonCatalog::Load());
}
