// The number recogniser: verdicts, the number label, the 0.5 s cast countdown across strokes,
// the 0.35 s notification that a newer cast replaces, the swell, and clearing.

#include "exams/RecognizeNumber.h"

#include "platform/engine/Scene.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Image.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/GlyphSet.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Scrivio::InkMatch;

namespace
{

/// Records the verdicts that reach it, after waiting as the exam driver does.
class RecordingListener : public ComponentOf<RecordingListener, NumberDrawnListener>
{
public:
    struct Verdict
    {
        RecognitionType type;
        int number;
        friend bool operator==(const Verdict&, const Verdict&) = default;
    };
    std::vector<Verdict> delivered;

    Routine OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number, float waitTime) override
    {
        (void)recognizeNumber;
        co_await WaitForSeconds(waitTime);
        delivered.push_back({recognitionType, number});
    }
};

StrokePtr Line(Vec2 from, Vec2 to)
{
    std::vector<Vec2> points;
    for (int i = 0; i <= 20; ++i)
        points.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / 20.0f));
    return std::make_shared<Stroke>(points);
}

GlyphMatchPtr MatchOf(GlyphPtr target, float cost, float threshold = 0.09f)
{
    auto source = std::make_shared<Glyph>(StrokeArray{Line({0, -0.5f}, {0, 0.5f})});
    return std::make_shared<GlyphMatch>(source, std::move(target), std::vector<GlyphMatch::StrokeMatch>{}, cost, threshold);
}

GlyphPtr Digit(int number)
{
    return std::make_shared<GlyphNumberExtension>(StrokeArray{Line({0, -0.5f}, {0, 0.5f})}, "digit", number);
}

class RecognizeNumberTest : public UiSceneTest
{
protected:
    GlyphDrawInput* input = nullptr;
    RecognizeNumber* recognizer = nullptr;
    RecordingListener* listener = nullptr;
    Text* label = nullptr;
    int casts = 0;

    void SetUp() override
    {
        Load([this](Scene& s) {
            GameObject* canvas = UiTest::CreateCanvas(s);
            GameObject* field = UiTest::CreateBox(canvas, "answer0", {400, 800, 600, 600});
            field->transform().pivot = Vector2{0.5f, 0.5f};
            field->transform().anchoredPosition = Vector2{700, 1100};
            field->AddComponent<Image>();
            input = field->AddComponent<GlyphDrawInput>();
            input->core.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
            input->core.targetGlyphSet = std::make_shared<GlyphSet>(GlyphArray{Digit(1)});
            input->OnGlyphCast().AddListener([this](int, GlyphMatchPtr) { ++casts; });
            auto* press = field->AddComponent<PointerPressEvents>();

            GameObject* labelObject = field->CreateChild("DrawnNumber");
            label = labelObject->AddComponent<Text>();
            auto clip = AnimationClip::Builder(RecognizeNumber::kNumberAnimationState, 0.3f)
                            .Scale("", AnimationCurve::Linear(0.0f, 0.5f, 0.3f, 1.0f))
                            .Build();
            labelObject->AddComponent<Animator>()->SetController(
                AnimatorController::Builder().State("Idle", nullptr).State(RecognizeNumber::kNumberAnimationState, clip).Build());

            listener = s.CreateGameObject("Listener")->AddComponent<RecordingListener>();
            recognizer = field->AddComponent<RecognizeNumber>();
            recognizer->glyphDrawInput = input;
            recognizer->drawnNumber = label;
            recognizer->numberDrawnListener = listener;
            recognizer->BindTo(*press);
        });
        StepFrames(1);
    }

    void DrawVertical() { DragThrough(input->transform(), {{0.5f, 0.2f}, {0.5f, 0.8f}}); }
};

} // namespace

TEST_F(RecognizeNumberTest, VerdictsOfACast)
{
    struct Case
    {
        const char* name;
        GlyphMatchPtr match;
        RecognitionType verdict;
        int number;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"below the threshold", MatchOf(Digit(7), 0.05f), RecognitionType::MatchFound, 7},
        {"equal to the threshold", MatchOf(Digit(4), 0.09f), RecognitionType::MatchFound, 4},
        {"above the threshold", MatchOf(Digit(7), 0.2f), RecognitionType::MatchNotFound, 0},
        {"cost not a number", MatchOf(Digit(7), nan), RecognitionType::MatchNotFound, 0},
        {"plain template", MatchOf(std::make_shared<Glyph>(StrokeArray{}, "plain"), 0.0f),
            RecognitionType::MatchNumberNotDefined, 0},
        {"no match", nullptr, RecognitionType::MatchNumberNotDefined, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recognizer->GlyphCastResult(9, MatchOf(Digit(3), 0.0f)); // an earlier number on the field
        StepSeconds(0.5f);
        recognizer->OnPointerDown(); // the child writes again
        recognizer->OnPointerUp();
        listener->delivered.clear();

        recognizer->GlyphCastResult(c.match ? 0 : -1, c.match);
        const bool found = c.verdict == RecognitionType::MatchFound;
        EXPECT_EQ(recognizer->hasCurrentNumber(), found);
        EXPECT_EQ(recognizer->currentNumber(), c.number);
        if (found)
        {
            EXPECT_EQ(label->text, std::to_string(c.number));
            EXPECT_TRUE(label->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
                RecognizeNumber::kNumberAnimationState));
        }
        StepSeconds(0.3f);
        EXPECT_TRUE(listener->delivered.empty()) << "the listener waits 0.35 s";
        StepSeconds(0.1f);
        ASSERT_EQ(listener->delivered.size(), 1u);
        EXPECT_EQ(listener->delivered[0], (RecordingListener::Verdict{c.verdict, c.number}));
    }
}

TEST_F(RecognizeNumberTest, ANewerCastReplacesAPendingNotification)
{
    recognizer->GlyphCastResult(0, MatchOf(Digit(1), 0.01f));
    StepSeconds(0.2f);
    recognizer->GlyphCastResult(0, MatchOf(Digit(7), 0.01f));
    StepSeconds(1.0f);
    EXPECT_EQ(listener->delivered, (std::vector<RecordingListener::Verdict>{{RecognitionType::MatchFound, 7}}));

    listener->delivered.clear();
    recognizer->GlyphCastResult(0, MatchOf(Digit(1), 0.01f));
    StepSeconds(0.4f);
    recognizer->GlyphCastResult(0, MatchOf(Digit(7), 0.5f));
    StepSeconds(1.0f);
    EXPECT_EQ(listener->delivered, (std::vector<RecordingListener::Verdict>{
                                       {RecognitionType::MatchFound, 1}, {RecognitionType::MatchNotFound, 0}}));
}

TEST_F(RecognizeNumberTest, StrokesCloserThanHalfASecondAreCastTogether)
{
    struct Case
    {
        const char* name;
        float gapSeconds;
        int expectedCasts;
        int strokesInLastGlyph;
    };
    const Case cases[] = {{"0.4 s apart", 0.4f, 1, 2}, {"0.6 s apart", 0.6f, 2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        casts = 0;
        DrawVertical();
        StepSeconds(c.gapSeconds);
        DragThrough(input->transform(), {{0.3f, 0.5f}, {0.7f, 0.5f}});
        EXPECT_TRUE(recognizer->castTime() > 0.0f);
        StepSeconds(1.0f);
        EXPECT_EQ(casts, c.expectedCasts);
        ASSERT_NE(input->castedGlyph(), nullptr);
        EXPECT_EQ(input->castedGlyph()->Length(), c.strokesInLastGlyph);
    }
}

TEST_F(RecognizeNumberTest, CastsHalfASecondAfterTheFingerLifts)
{
    DrawVertical();
    StepSeconds(0.45f);
    EXPECT_EQ(casts, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(casts, 1);
    EXPECT_TRUE(recognizer->hasCurrentNumber());
    EXPECT_EQ(recognizer->currentNumber(), 1);
    StepSeconds(0.4f);
    EXPECT_EQ(listener->delivered, (std::vector<RecordingListener::Verdict>{{RecognitionType::MatchFound, 1}}));
}

TEST_F(RecognizeNumberTest, TouchHidesTheNumberAndSwellsTheField)
{
    recognizer->GlyphCastResult(0, MatchOf(Digit(5), 0.0f));
    ASSERT_TRUE(recognizer->hasCurrentNumber());

    const Vector2 centre = UiTest::PointInRect(input->transform(), {0.5f, 0.5f});
    UiTest::Queue(PointerEventType::Down, centre);
    StepFrames(1);
    EXPECT_TRUE(recognizer->IsDrawing());
    EXPECT_FALSE(recognizer->hasCurrentNumber()) << "hidden at once";
    EXPECT_EQ(recognizer->currentNumber(), 5) << "the old number is still held";
    StepSeconds(0.5f);
    EXPECT_NEAR(input->transform().localScale.x, RecognizeNumber::kDrawingScale, 0.01f);
    EXPECT_GT(input->transform().localScale.x, 1.1f);

    UiTest::Queue(PointerEventType::Up, centre);
    StepFrames(1);
    EXPECT_FALSE(recognizer->IsDrawing());
    EXPECT_FLOAT_EQ(input->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(input->transform().localScale.y, 1.0f);
}

TEST_F(RecognizeNumberTest, ClearDrawingWipesTheFieldAndDropsTheVerdict)
{
    int pointClears = 0;
    int strokeClears = 0;
    input->OnPointDraw().AddListener([&](const std::vector<Vec2>* points) { pointClears += points ? 0 : 1; });
    input->OnStrokeDraw().AddListener([&](const StrokeArray* strokes) { strokeClears += strokes ? 0 : 1; });

    // During the countdown: the cast finds nothing to cast.
    DrawVertical();
    StepSeconds(0.2f);
    recognizer->ClearDrawing();
    EXPECT_EQ(pointClears, 1);
    EXPECT_EQ(strokeClears, 1);
    EXPECT_EQ(input->core.PendingStrokes()->size(), 0u);
    StepSeconds(1.0f);
    EXPECT_EQ(casts, 0);
    EXPECT_TRUE(listener->delivered.empty());

    // During the notification: the number goes and the verdict is never delivered.
    recognizer->GlyphCastResult(0, MatchOf(Digit(2), 0.0f));
    StepSeconds(0.1f);
    recognizer->ClearDrawing();
    EXPECT_FALSE(recognizer->hasCurrentNumber());
    StepSeconds(1.0f);
    EXPECT_TRUE(listener->delivered.empty());
    EXPECT_EQ(recognizer->currentNumber(), 2) << "kept until the next verdict";
}

TEST_F(RecognizeNumberTest, ActivationHidesTheNumber)
{
    recognizer->GlyphCastResult(0, MatchOf(Digit(5), 0.0f));
    ASSERT_TRUE(recognizer->hasCurrentNumber());
    recognizer->SetEnabled(false);
    recognizer->SetEnabled(true);
    EXPECT_FALSE(recognizer->hasCurrentNumber());
}

TEST_F(RecognizeNumberTest, ADestroyedRecogniserIsNoLongerCalled)
{
    const std::size_t before = input->OnGlyphCast().ListenerCount();
    Object::DestroyImmediate(recognizer);
    EXPECT_EQ(input->OnGlyphCast().ListenerCount(), before - 1);
    DrawVertical(); // pointer down and up reach nobody
    EXPECT_TRUE(input->Cast());
    EXPECT_EQ(casts, 1);
    EXPECT_TRUE(listener->delivered.empty());
}

TEST_F(RecognizeNumberTest, LearnsTheChildsDrawingAndReadsItNextTime)
{
    TempFolder folder;
    PersonalHandwriting handwriting(folder / PersonalHandwriting::kFileName);
    auto flat = [&] {
        DragThrough(input->transform(), {{0.2f, 0.5f}, {0.8f, 0.52f}});
        StepSeconds(1.0f);
    };
    flat();
    EXPECT_FALSE(recognizer->LearnDrawing(7)); // no store yet
    recognizer->UsePersonalHandwriting(handwriting);
    listener->delivered.clear();
    flat();
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_EQ(listener->delivered[0].type, RecognitionType::MatchNotFound);

    ASSERT_TRUE(recognizer->LearnDrawing(7));
    flat();
    ASSERT_EQ(listener->delivered.size(), 2u);
    EXPECT_EQ(listener->delivered[1], (RecordingListener::Verdict{RecognitionType::MatchFound, 7}));
    EXPECT_EQ(recognizer->currentNumber(), 7);

    handwriting.Forget();
    flat();
    ASSERT_EQ(listener->delivered.size(), 3u);
    EXPECT_EQ(listener->delivered[2].type, RecognitionType::MatchNotFound);
}
