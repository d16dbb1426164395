#include "exams/ExamScreen.h"

#include <array>
#include <string>

#include "exams/DrawingField.h"
#include "exams/FigurePagesBuilder.h"
#include "exams/MessagePopupBuilder.h"
#include "exams/Palette.h"
#include "exams/ScreenParts.h"
#include "exams/internal/ShapeTextures.h"
#include "menus/ButtonSound.h"
#include "menus/GameSounds.h"
#include "menus/SoundContaner.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "recognition/assets/DrawInputSettings.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/StrokeGraphic.h"

using namespace Scrivio::InkMatch;

namespace
{
using ScreenParts::AddImage;
using ScreenParts::AddLabel;
using ScreenParts::Box;
using ScreenParts::Stretched;

// ---- Colours --------------------------------------------------------------------------------
constexpr Color kSeaTop = Color::FromBytes(46, 148, 190);
constexpr Color kSeaBottom = Color::FromBytes(12, 62, 112);
using Palette::kPaper;
using Palette::kPaperShadow;
constexpr Color kRuling = Color::FromBytes(176, 206, 236);
constexpr Color kMargin = Color::FromBytes(240, 128, 120);
using Palette::kInk; // question text
constexpr Color kRowInk = Color::FromBytes(40, 70, 140);   // answered rows, like pen ink
constexpr Color kMarkerFace = Color::FromBytes(255, 214, 102);
using Palette::kCoral;
constexpr Color kSun = Color::FromBytes(255, 200, 60);
constexpr Color kBarTrack = Color::FromBytes(4, 36, 70, 150);
constexpr Color kField = Color::FromBytes(255, 255, 255);
constexpr Color kFieldInk = Color::FromBytes(24, 56, 140);

// ---- Sizes (reference units) ----------------------------------------------------------------
constexpr float kWidth = 1536.0f;
constexpr float kHeight = 2048.0f;
constexpr float kTopBarButton = 170.0f;   // tap targets of the top bar
constexpr float kTopBarMargin = 40.0f;    // from the top edge and the sides
constexpr float kPageLeft = 80.0f;
constexpr float kPageBottom = 850.0f;
constexpr float kPageHeight = 940.0f;
constexpr float kPageRadius = 48.0f;
constexpr int kNotebookRows = 8;
constexpr float kRowHeight = 106.0f;
constexpr int kRowFontSize = 80;
constexpr float kMarginX = 250.0f;        // the red margin line of the page, from its left edge
constexpr int kQuestionFontSize = 180;    // the question line under the notebook
constexpr float kQuestionLineY = 725.0f;
constexpr int kSinglePageFontSize = 260;
constexpr float kAnswerBottom = 150.0f;   // from the bottom of the reference canvas
constexpr float kAnswerRadius = 56.0f;
constexpr float kInkRelativeWidth = 0.045f; // ribbon width as a share of the glyph box diagonal
constexpr int kMaxAnswerDigits = 3;
constexpr float kPopupHeightShare = 0.62f; // the feedback banner, over the page
// Field side and gap per digits of the answer.
constexpr std::array<float, kMaxAnswerDigits> kFieldSide = {420.0f, 400.0f, 380.0f};
constexpr std::array<float, kMaxAnswerDigits> kFieldGap = {0.0f, 60.0f, 40.0f};

/// A child placed by its lower-left corner and size in a parent anchored at `anchor` (a
/// fraction of the parent), pivot at the centre.
/// A rounded card with a soft shadow below it.
Image* Card(ShapeTextures& shapes, GameObject* parent, std::string name, float x, float y, float width, float height,
    float radius, Color color, Vector2 anchor = {0.0f, 0.0f})
{
    constexpr float kShadowDrop = 14.0f;
    Image* shadow = AddImage(Box(parent, name + " Shadow", x, y - kShadowDrop, width, height, anchor), kPaperShadow);
    shapes.RoundedRect(shadow, radius);
    Image* card = AddImage(Box(parent, std::move(name), x, y, width, height, anchor), color);
    shapes.RoundedRect(card, radius);
    return card;
}

std::shared_ptr<const AnimatorController> PopController(const char* state)
{
    // Pops in: from nothing past full size, settling at full size in a quarter second.
    AnimationCurve pop({Keyframe(0.0f, 0.0f), Keyframe(0.15f, 1.1f), Keyframe(0.25f, 1.0f)});
    auto clip = AnimationClip::Builder(state, 0.25f).Scale("", pop).Build();
    return AnimatorController::Builder().State("Idle", nullptr).State(state, clip).Build();
}


bool SetPicture(Image* image, const char* name, float width, float height)
{
    return ScreenParts::SetPicture(image, name, Vector2{width, height}, "exam screen");
}

/// A round button showing icon picture `picture`; without it, a coloured disc with `emoji`.
Button* IconButton(ShapeTextures& shapes, GameObject* parent, std::string name, float x, const char* picture,
    const char* emoji, Color face)
{
    const float y = -kTopBarMargin - kTopBarButton;
    GameObject* object = Box(parent, name, x, y, kTopBarButton, kTopBarButton, {0.0f, 1.0f});
    Image* image = AddImage(object, face, true);
    if (!SetPicture(image, picture, kTopBarButton, kTopBarButton))
    {
        shapes.RoundedRect(image, kTopBarButton * 0.5f);
        AddLabel(Stretched(object, "Icon"), emoji, 96, TextAnchor::MiddleCenter, Color::white());
    }
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

/// One answer field: a white rounded box with the child's ink and the recognised digit.
void BuildAnswerField(ShapeTextures& shapes, MathExams& exams, GameObject* group, int index, float x, float side,
    const DrawingField::Content& content, const Material& brush)
{
    const std::string name = "Answer " + std::to_string(index);
    Image* shadow = AddImage(Box(group, name + " Shadow", x, -12.0f, side, side), kPaperShadow);
    shapes.RoundedRect(shadow, kAnswerRadius);
    GameObject* field = Box(group, name, x, 0.0f, side, side);
    Image* face = AddImage(field, kField, true);
    shapes.RoundedRect(face, kAnswerRadius);

    const DrawingField::Ink ink = DrawingField::AddInk(field, Vector2{side, side}, content, brush,
        DrawingField::InkLook{kInkRelativeWidth, kFieldInk, kFieldInk});

    GameObject* labelObject = Stretched(field, "DrawnNumber");
    // The recognised digit sits in the upper corner, clear of the ink while it morphs into
    // the template's shape and fades.
    RectTransform& lt = labelObject->transform();
    lt.anchorMin = lt.anchorMax = Vector2{1.0f, 1.0f};
    lt.pivot = Vector2{0.5f, 0.5f};
    lt.sizeDelta = Vector2{side * 0.4f, side * 0.4f};
    lt.anchoredPosition = Vector2{-side * 0.2f, -side * 0.2f};
    Text* label = AddLabel(labelObject, "", static_cast<int>(side * 0.36f), TextAnchor::MiddleCenter, kCoral);
    label->font = FontId::Bold;
    labelObject->AddComponent<Animator>()->SetController(PopController(RecognizeNumber::kNumberAnimationState));

    auto* recognizer = field->AddComponent<RecognizeNumber>();
    recognizer->glyphDrawInput = ink.input;
    recognizer->drawnNumber = label;
    recognizer->numberDrawnListener = &exams;
    recognizer->BindTo(*ink.press);
}

void BuildAnswerGroups(ExamScreen& screen, ShapeTextures& shapes, GameObject* parent, const ExamScreenOptions& options)
{
    std::vector<std::filesystem::path> candidates;
    if (!options.fieldSettings.empty())
        candidates.push_back(options.fieldSettings);
    if (const std::filesystem::path content = Resources::ContentFolder(); !content.empty())
        candidates.push_back(content / "recognition" / "digit-field.json");
    const DrawingField::Content content = DrawingField::LoadContent(candidates, "exam screen");
    if (!content.glyphSet)
        Log::Warning("exam screen: no digit templates; the answer fields draw but do not read digits");
    const Material brush = DrawingField::LoadBrush("exam screen");
    for (int digits = 1; digits <= kMaxAnswerDigits; ++digits)
    {
        const float side = kFieldSide[static_cast<std::size_t>(digits - 1)];
        const float gap = kFieldGap[static_cast<std::size_t>(digits - 1)];
        const float width = side * static_cast<float>(digits) + gap * static_cast<float>(digits - 1);
        GameObject* group = Box(parent, "Answer Row " + std::to_string(digits), (kWidth - width) * 0.5f, kAnswerBottom,
            width, side);
        for (int i = 0; i < digits; ++i)
            BuildAnswerField(shapes, *screen.mathExams, group, i, static_cast<float>(i) * (side + gap), side, content, brush);
        group->SetActive(false);
        screen.answerGroups.push_back(group);
    }
}

/// A question line whose pivot is its left edge, centred by the notebook on its anchor, in a
/// holder centred on the same point that pops in (so the line grows from its middle).
Text* QuestionLine(GameObject* parent, std::string name, float y, int fontSize, Vector2 anchor)
{
    const Vector2 size{kWidth - 2.0f * kPageLeft, static_cast<float>(fontSize) * 1.3f};
    GameObject* holder = parent->CreateChild(name + " Holder");
    RectTransform& h = holder->transform();
    h.anchorMin = h.anchorMax = anchor;
    h.pivot = Vector2{0.5f, 0.5f};
    h.anchoredPosition = Vector2{0.0f, y};
    h.sizeDelta = size;
    holder->AddComponent<Animator>()->SetController(PopController(ExamLayout::kPopInState));

    GameObject* object = holder->CreateChild(std::move(name));
    RectTransform& t = object->transform();
    t.anchorMin = t.anchorMax = Vector2{0.5f, 0.5f};
    t.pivot = Vector2{0.0f, 0.5f};
    t.anchoredPosition = Vector2{0.0f, 0.0f};
    t.sizeDelta = size;
    Text* line = AddLabel(object, "", fontSize, TextAnchor::MiddleLeft, kInk);
    line->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    return line;
}

void BuildNotebook(ExamScreen& screen, ShapeTextures& shapes, GameObject* middle)
{
    GameObject* object = Stretched(middle, "Notebook Layout");
    auto* notebook = object->AddComponent<NotebookExamLayout>();
    notebook->mathExams = screen.mathExams;
    const float pageWidth = kWidth - 2.0f * kPageLeft;
    Image* page = Card(shapes, object, "Page", kPageLeft, kPageBottom, pageWidth, kPageHeight, kPageRadius, kPaper);
    GameObject* pageObject = page->gameObject();

    // Rows from the top of the page down, each on a ruled line with its number in the margin.
    const float topPad = (kPageHeight - kRowHeight * kNotebookRows) * 0.5f;
    AddImage(Box(pageObject, "Margin Line", kMarginX, 24.0f, 8.0f, kPageHeight - 48.0f), kMargin);
    for (int i = 0; i < kNotebookRows; ++i)
    {
        const float y = kPageHeight - topPad - kRowHeight * static_cast<float>(i + 1);
        AddImage(Box(pageObject, "Ruling " + std::to_string(i + 1), 40.0f, y, pageWidth - 80.0f, 5.0f), kRuling);

        GameObject* marker = Box(pageObject, "Marker " + std::to_string(i + 1), 80.0f, y + 10.0f, 90.0f, 90.0f);
        Image* face = AddImage(marker, kMarkerFace);
        shapes.RoundedRect(face, 45.0f);
        AddLabel(Stretched(marker, "Number"), std::to_string(i + 1), 60, TextAnchor::MiddleCenter, kInk);
        notebook->questionIndexes.emplace_back(marker);

        GameObject* rowObject = pageObject->CreateChild("Row " + std::to_string(i + 1));
        RectTransform& t = rowObject->transform();
        t.anchorMin = t.anchorMax = Vector2{0.0f, 0.0f};
        t.pivot = Vector2{0.0f, 0.5f};
        t.anchoredPosition = Vector2{kMarginX + 50.0f, y + kRowHeight * 0.5f};
        t.sizeDelta = Vector2{pageWidth - kMarginX - 90.0f, kRowHeight};
        Text* row = AddLabel(rowObject, "", kRowFontSize, TextAnchor::MiddleLeft, kRowInk);
        row->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        notebook->questionsTableElements.emplace_back(row);
        rowObject->SetActive(false);
    }

    notebook->questionText = QuestionLine(object, "Question Line", kQuestionLineY - kHeight * 0.5f, kQuestionFontSize,
        Vector2{0.5f, 0.5f});

    // The template of the flying row: a label like the question line, never shown itself.
    GameObject* flying = object->CreateChild("Flying Text");
    RectTransform& ft = flying->transform();
    ft.anchorMin = ft.anchorMax = Vector2{0.0f, 0.0f};
    ft.pivot = Vector2{0.0f, 0.5f};
    ft.sizeDelta = Vector2{pageWidth, static_cast<float>(kQuestionFontSize) * 1.3f};
    Text* flyingText = AddLabel(flying, "", kQuestionFontSize, TextAnchor::MiddleLeft, kInk);
    flyingText->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    auto* animated = flying->AddComponent<AnimatedResultText>();
    animated->resultText = flyingText;
    // Shrinks gently at first and faster as it nears the row.
    animated->ScaleCurve = AnimationCurve({Keyframe(0.0f, 0.05f), Keyframe(0.6f, 0.3f), Keyframe(1.0f, 1.0f)});
    flying->SetActive(false);
    notebook->animatedTextTemplate = animated;

    object->SetActive(false);
    screen.notebook = notebook;
}

void BuildSinglePage(ExamScreen& screen, ShapeTextures& shapes, GameObject* middle)
{
    GameObject* object = Stretched(middle, "Single Number Layout");
    auto* single = object->AddComponent<SingleNumberExamLayout>();
    single->mathExams = screen.mathExams;
    const float pageWidth = kWidth - 2.0f * kPageLeft;
    Image* page = Card(shapes, object, "Page", kPageLeft, kPageBottom - 200.0f, pageWidth, kPageHeight + 200.0f,
        kPageRadius, kPaper);
    GameObject* lineObject = Stretched(page->gameObject(), "Question Line");
    Text* line = AddLabel(lineObject, "", kSinglePageFontSize, TextAnchor::MiddleCenter, kInk);
    line->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    lineObject->AddComponent<Animator>()->SetController(PopController(ExamLayout::kPopInState));
    single->questionText = line;
    object->SetActive(false);
    screen.singlePage = single;
}

void BuildTopBar(ExamScreen& screen, ShapeTextures& shapes, GameObject* root)
{
    // The bar is as wide as the page and centred, its buttons at the page's corners.
    GameObject* bar = Stretched(root, "Top Bar");
    RectTransform& barBox = bar->transform();
    barBox.anchorMin = Vector2{0.5f, 0.0f};
    barBox.anchorMax = Vector2{0.5f, 1.0f};
    barBox.sizeDelta = Vector2{kWidth, 0.0f};
    MathExams* exams = screen.mathExams;
    screen.backButton = IconButton(shapes, bar, "Back Button", kTopBarMargin, "pictures/ui/icon-home", "\xF0\x9F\x8F\xA0", kCoral);
    screen.backButton->onClick.AddListener([exams] { exams->OnBackToMainMenuPressed(); });

    const float restartX = kWidth - kTopBarMargin - 2.0f * kTopBarButton - 50.0f;
    screen.restartButton = IconButton(shapes, bar, "Restart Button", restartX, "pictures/ui/icon-restart", "\xF0\x9F\x94\x84", kSun);
    screen.restartButton->onClick.AddListener([exams] { exams->OnRestartPressed(); });
    screen.skipButton = IconButton(shapes, bar, "Skip Button", kWidth - kTopBarMargin - kTopBarButton, "pictures/ui/icon-skip",
        "\xE2\x9E\xA1\xEF\xB8\x8F", kSun);
    screen.skipButton->onClick.AddListener([exams] { exams->SkipTask(); });

    // The progress bar between the back and the restart buttons.
    const float left = kTopBarMargin + kTopBarButton + 50.0f;
    const float width = restartX - 50.0f - left;
    constexpr float kBarHeight = 76.0f;
    const float y = -kTopBarMargin - kTopBarButton * 0.5f - kBarHeight * 0.5f;
    Image* track = AddImage(Box(bar, "Progress Track", left, y, width, kBarHeight, {0.0f, 1.0f}), kBarTrack);
    if (!SetPicture(track, "pictures/ui/progress-frame", width, kBarHeight))
        shapes.RoundedRect(track, kBarHeight * 0.5f);
    Image* fill = AddImage(Box(track->gameObject(), "Progress Fill", 0.0f, 0.0f, width, kBarHeight), kSun);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    if (!SetPicture(fill, "pictures/ui/progress-fill", width, kBarHeight))
        shapes.RoundedRect(fill, kBarHeight * 0.5f);
    screen.progressBar = fill;
}
} // namespace

ExamScreen BuildExamScreen(GameObject* canvas, ShapeTextures& shapes, const ExamScreenOptions& options)
{
    ExamScreen screen;
    screen.root = Stretched(canvas, "Exam Screen");
    Image* background = AddImage(Stretched(screen.root, "Sea"), Color::white(), true);
    shapes.VerticalGradient(background, kSeaBottom, kSeaTop);

    screen.mathExams = screen.root->AddComponent<MathExams>();
    // The pages and the answer rows keep together in the middle, so the question stays just
    // above the fields on a tall window; the top bar keeps to the top edge.
    // Centred across: a landscape window keeps the authored height and is wider than the page.
    GameObject* middle = Box(screen.root, "Pages", -kWidth * 0.5f, -kHeight * 0.5f, kWidth, kHeight, {0.5f, 0.5f});
    BuildNotebook(screen, shapes, middle);
    BuildSinglePage(screen, shapes, middle);
    GameObject* answers = Box(middle, "Answers", 0.0f, 0.0f, kWidth, kHeight * 0.5f);
    BuildAnswerGroups(screen, shapes, answers, options);
    BuildTopBar(screen, shapes, screen.root);
    screen.popupLayer = Stretched(screen.root, "Popups");
    screen.panelCorrect = BuildMessagePopup(screen.popupLayer, FeedbackKind::Correct, kPopupHeightShare);
    screen.panelWrong = BuildMessagePopup(screen.popupLayer, FeedbackKind::Wrong, kPopupHeightShare);

    MathExams& exams = *screen.mathExams;
    exams.rootPanel = screen.root;
    exams.notebookLayout = screen.notebook;
    exams.singlePageLayout = screen.singlePage;
    exams.progressBar = screen.progressBar;
    exams.skipButton = screen.skipButton;
    exams.panelCorrect = screen.panelCorrect;
    exams.panelWrong = screen.panelWrong;
    exams.progressBarFillingUpSounds = SoundContaner::AddTo(*screen.root, GameSounds::kProgress);
    // Every button of the screen taps. The sound lives beside the screen: the back button
    // hides the screen in the same click, which must not silence its own tap.
    SoundContaner* tap = SoundContaner::AddTo(*canvas->CreateChild("Exam Screen Sounds"),
        std::array<std::string_view, 1>{GameSounds::kButtonTap});
    for (Button* button : {screen.backButton, screen.restartButton, screen.skipButton})
        button->gameObject()->AddComponent<ButtonSound>()->soundContainer = tap;
    for (GameObject* group : screen.answerGroups)
        exams.numberDrawingFields.emplace_back(group);
    BuildFigurePages(screen, shapes);
    screen.root->SetActive(false);
    return screen;
}
