/*
 * Drives the whole exam screen in tests the way a pupil would, with pointer input. SetUp installs
 * an in-memory store, the content folder and the digit templates, and StartExam then builds a
 * scene with a lesson of one exam and opens the screen. Answers are written by replaying the
 * strokes of the templates as drags over the answer fields, so they pass through the real
 * recognition. WaitForJudging must follow a written digit before its outcome is checked.
 */
#include "tests/exams/ExamTestSupport.h"

#include "exams/internal/ShapeTextures.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/PanelCompletedBuilder.h"
#include "recognition/assets/DrawInputSettings.h"
#include "recognition/core/GlyphNumberExtension.h"

#include <filesystem>

using namespace Scrivio::InkMatch;

namespace
{
const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";
// The answer fields map the glyph box (this share of the field) to the template's unit box.
constexpr float kGlyphShare = 0.8f;
} // namespace

// Both ranges begin and end at the same number, which fixes the operands: left 1 and right 1 give
// the ranges 1 to 1. Fields not set here keep the defaults of ExamInfo.
std::shared_ptr<ExamInfo> AdditionExam(std::string name, int left, int right, int within, int count, int randomAfter)
{
    auto exam = std::make_shared<ExamInfo>();
    exam->name = std::move(name);
    exam->layoutType = LayoutType::Notebook;
    exam->leftSideRange = {left, left};
    exam->rightSideRange = {right, right};
    exam->within = within;
    exam->questionsCount = count;
    exam->randomAfter = randomAfter;
    return exam;
}

// Returns null after recording the failure, because ASSERT cannot be used in a function that
// returns a value. SetUp turns the null into a fatal failure.
std::shared_ptr<GlyphSet> LoadDigitTemplates()
{
    Expected<DrawInputSettings> settings = LoadDrawInputSettings(kContent / "recognition" / "digit-field.json");
    EXPECT_TRUE(settings) << settings.Error();
    if (!settings)
        return nullptr;
    Expected<std::shared_ptr<GlyphSet>> set = settings.Value().LoadGlyphSetAsset();
    EXPECT_TRUE(set) << set.Error();
    return set ? set.Value() : nullptr;
}

void WriteDigit(UiScene& ui, const GlyphSet& digits, const RectTransform& field, int digit)
{
    const Glyph* glyph = nullptr;
    // The first template of the digit wins; glyphs that carry no number are passed over.
    for (const GlyphPtr& candidate : digits)
        if (const auto* number = dynamic_cast<const GlyphNumberExtension*>(candidate.get());
            number && number->numberRepresentation == digit)
        {
            glyph = number;
            break;
        }
    // Leaves only this function: the calling test goes on unless it checks for the failure itself.
    ASSERT_NE(glyph, nullptr) << "no template of " << digit;
    for (const StrokePtr& stroke : *glyph)
    {
        // Template coordinates are centred on zero, field fractions run from 0 to 1. With a share
        // of 0.8, a coordinate of 0 lands at 0.5, -0.5 at 0.1 and 0.5 at 0.9. Each stroke becomes
        // a drag of its own, so the pen lifts between strokes.
        std::vector<Vector2> fractions;
        for (const Vec2& p : *stroke)
            fractions.push_back(Vector2{0.5f + p.x * kGlyphShare, 0.5f + p.y * kGlyphShare});
        ui.DragThrough(field, fractions);
    }
}

void ExamScreenTest::SetUp()
{
    // Progress saved by an exam stays in memory and does not reach the next test.
    SettingsStore::Install(SettingsStore::InMemory());
    Resources::SetContentFolder(kContent);
    _digits = LoadDigitTemplates();
    ASSERT_NE(_digits, nullptr);
}

void ExamScreenTest::TearDown()
{
    // Shutdown comes first, while the content folder and the store are still in place for whatever
    // it takes down.
    Shutdown();
    Resources::SetContentFolder({});
    SettingsStore::Install(nullptr);
}

// Can be called again within one test, as the notebook marker test does; the lesson, screen and
// completed members then point into the new scene.
void ExamScreenTest::StartExam(std::shared_ptr<ExamInfo> exam, TaskType taskType)
{
    Load([this, exam, taskType](Scene& s) {
        s.CreateGameObject("Daily Goal")->AddComponent<DailyGoalTracker>();
        GameObject* canvas = UiTest::CreateCanvas(s);
        auto* shapes = s.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
        lesson = s.CreateGameObject("Lesson")->AddComponent<LessonInfo>();
        lesson->uniqueId = "test-lesson";
        lesson->taskType = taskType;
        lesson->analyticsCategory = "test";
        lesson->analyticsLevel = 1;
        lesson->exams = {exam};
        screen = BuildExamScreen(canvas, *shapes);
        completed = BuildPanelCompleted(canvas, screen.root);
        screen.mathExams->panelCompleted = completed;
    });
    StepFrames(1);
    lesson->OnExamStarted();
    // The lesson is handed over before the screen is activated, so it is already there when the
    // screen comes up.
    exams().LessonInfo = lesson;
    screen.root->SetActive(true);
    StepFrames(1);
}

RecognizeNumber& ExamScreenTest::Field(int index) const
{
    const auto& numbers = exams().numbers();
    EXPECT_LT(index, static_cast<int>(numbers.size()));
    // The check above only records a failure. It is at() that stops a bad index, by throwing; a
    // negative one becomes a huge unsigned number and throws as well.
    return *numbers.at(static_cast<std::size_t>(index)).get();
}

void ExamScreenTest::Write(int index, int digit)
{
    WriteDigit(*this, *_digits, Field(index).transform(), digit);
}

void ExamScreenTest::Scribble(int index)
{
    // A tight zigzag filling the box: no digit looks like it.
    std::vector<Vector2> fractions;
    // Thirteen points in one stroke: x jumps between 0.15 and 0.85 while y falls by 0.06 a step,
    // from 0.85 to 0.13.
    for (int i = 0; i <= 12; ++i)
        fractions.push_back(Vector2{i % 2 == 0 ? 0.15f : 0.85f, 0.85f - 0.06f * static_cast<float>(i)});
    DragThrough(Field(index).transform(), fractions);
}

void ExamScreenTest::WaitForJudging()
{
    StepSeconds(kJudgingSeconds);
}

// Writes one digit per field, the leading one first: 42 with firstField 0 puts 4 into field 0 and
// 2 into field 1. The number must not be negative, since a minus sign has no template.
void ExamScreenTest::Answer(int number, int firstField)
{
    const std::string digits = std::to_string(number);
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        Write(firstField + static_cast<int>(i), digits[i] - '0');
        // Each digit is cast on its own before the next field is written.
        WaitForJudging();
    }
}

void ExamScreenTest::Press(Button* button)
{
    ASSERT_NE(button, nullptr);
    // Taps the middle of the button through the pointer path instead of calling its handler, so a
    // covered button would not react.
    Tap(UiTest::PointInRect(button->transform(), {0.5f, 0.5f}));
}

std::string ExamScreenTest::QuestionLine() const
{
    const ExamLayout* layout = exams().activeLayout();
    if (layout == screen.notebook)
        return screen.notebook->questionText->text;
    // Any active layout other than the notebook is read as the single-number page.
    return screen.singlePage->questionText->text;
}
