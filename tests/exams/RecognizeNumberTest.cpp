// The number recogniser: verdicts, the number label, the 0.5 s cast countdown across strokes,
// the 0.35 s notification that a newer cast replaces, the swell, and clearing.

#include "exams/RecognizeNumber.h"

#include "platform/engine/Scene.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Image.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/StrokeGraphic.h"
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
    // Equality covers both fields, so a test can compare a whole list of expected verdicts, order
    // included, in one check.
    struct Verdict
    {
        RecognitionType type;
        int number;
        friend bool operator==(const Verdict&, const Verdict&) = default;
    };
    // Verdicts in the order their waits ended, not the order they were announced. Tests clear it
    // between phases to count from zero.
    std::vector<Verdict> delivered;

    // The verdict is stored only after the wait, so a routine stopped while waiting leaves no
    // trace. That is how the tests tell a replaced or dropped notification from a delivered one.
    Routine OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number, float waitTime) override
    {
        (void)recognizeNumber;
        co_await WaitForSeconds(waitTime);
        delivered.push_back({recognitionType, number});
    }
};

// Gives 21 evenly spaced points. Steps 0 and 20 land on `from` and `to` themselves, as the
// fraction runs from 0/20 to 20/20.
StrokePtr Line(Vec2 from, Vec2 to)
{
    std::vector<Vec2> points;
    for (int i = 0; i <= 20; ++i)
        points.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / 20.0f));
    return std::make_shared<Stroke>(points);
}

// Builds a match with a chosen cost and runs no matching, so a test sets the verdict through
// `cost` and `threshold` alone. The source glyph is the same vertical line whatever the target is.
GlyphMatchPtr MatchOf(GlyphPtr target, float cost, float threshold = 0.09f)
{
    auto source = std::make_shared<Glyph>(StrokeArray{Line({0, -0.5f}, {0, 0.5f})});
    return std::make_shared<GlyphMatch>(source, std::move(target), std::vector<GlyphMatch::StrokeMatch>{}, cost, threshold);
}

// Every digit made here has the same vertical shape and differs only in its number. That is enough
// for hand-made matches, but two of them in one glyph set could not be told apart by drawing.
GlyphPtr Digit(int number)
{
    return std::make_shared<GlyphNumberExtension>(StrokeArray{Line({0, -0.5f}, {0, 0.5f})}, "digit", number);
}

class RecognizeNumberTest : public UiSceneTest
{
protected:
    // These four are set while the scene loads in SetUp and are not owned by the fixture.
    GlyphDrawInput* input = nullptr;
    RecognizeNumber* recognizer = nullptr;
    RecordingListener* listener = nullptr;
    Text* label = nullptr;
    // Counted from the input's own cast event, so it keeps counting when the recogniser is gone.
    int casts = 0;

    void SetUp() override
    {
        Load([this](Scene& s) {
            GameObject* canvas = UiTest::CreateCanvas(s);
            GameObject* field = UiTest::CreateBox(canvas, "answer0", {400, 800, 600, 600});
            // The pivot sits in the middle so that the swell grows evenly to all sides. The
            // position follows from the box: 400 + 600 / 2 = 700 and 800 + 600 / 2 = 1100.
            field->transform().pivot = Vector2{0.5f, 0.5f};
            field->transform().anchoredPosition = Vector2{700, 1100};
            field->AddComponent<Image>();
            input = field->AddComponent<GlyphDrawInput>();
            input->core.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
            // The only template is a vertical line worth 1. A vertical stroke is therefore read as
            // 1, and a flat one finds no match.
            input->core.targetGlyphSet = std::make_shared<GlyphSet>(GlyphArray{Digit(1)});
            input->OnGlyphCast().AddListener([this](int, GlyphMatchPtr) { ++casts; });
            auto* press = field->AddComponent<PointerPressEvents>();

            GameObject* labelObject = field->CreateChild("DrawnNumber");
            label = labelObject->AddComponent<Text>();
            // The clip carries the state name the recogniser plays, so a test can see from the
            // label's animator that the number was shown with its animation. The second state,
            // Idle, has no clip.
            auto clip = AnimationClip::Builder(RecognizeNumber::kNumberAnimationState, 0.3f)
                            .Scale("", AnimationCurve::Linear(0.0f, 0.5f, 0.3f, 1.0f))
                            .Build();
            labelObject->AddComponent<Animator>()->SetController(
                AnimatorController::Builder().State("Idle", nullptr).State(RecognizeNumber::kNumberAnimationState, clip).Build());

            listener = s.CreateGameObject("Listener")->AddComponent<RecordingListener>();
            recognizer = field->AddComponent<RecognizeNumber>();
            // The recogniser gets its input, label and listener here, before the press events are
            // bound to it and before the first frame runs.
            recognizer->glyphDrawInput = input;
            recognizer->drawnNumber = label;
            recognizer->numberDrawnListener = listener;
            recognizer->BindTo(*press);
        });
        StepFrames(1);
    }

    // The points are fractions of the field's rectangle, so the stroke runs down the middle over
    // 60 % of its height, with a press at the start and a release at the end.
    void DrawVertical() { DragThrough(input->transform(), {{0.5f, 0.2f}, {0.5f, 0.8f}}); }
};

} // namespace

TEST_F(RecognizeNumberTest, VerdictsOfACast)
{
    // `number` is 0 for every verdict other than MatchFound, since a failed cast must not report
    // the number of its nearest template.
    struct Case
    {
        const char* name;
        GlyphMatchPtr match;
        RecognitionType verdict;
        int number;
    };
    // Each ordered comparison with NaN is false. A recogniser that rejects only when the cost is
    // greater than the threshold would accept this one, so the case pins the opposite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The default threshold is 0.09, so the second row shows that the limit itself still counts as
    // a match. The plain template has a perfect cost of 0 but carries no number, which gives a
    // verdict of its own, shared with a null match.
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
        // Without a 3 already held, the expected 0 of the failing cases could not be told from a
        // number that was never set.
        recognizer->GlyphCastResult(9, MatchOf(Digit(3), 0.0f)); // an earlier number on the field
        // Longer than the 0.35 s wait, so the verdict on the 3 has arrived and can be cleared
        // below instead of mixing with the one under test.
        StepSeconds(0.5f);
        recognizer->OnPointerDown(); // the child writes again
        recognizer->OnPointerUp();
        listener->delivered.clear();

        // A null match goes with index -1, a real one with index 0.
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
        // 0.3 s falls short of the 0.35 s wait and the next 0.1 s passes it, so the two steps
        // bracket the moment of delivery.
        StepSeconds(0.3f);
        EXPECT_TRUE(listener->delivered.empty()) << "the listener waits 0.35 s";
        StepSeconds(0.1f);
        // Fatal on purpose, as the next line reads the first element.
        ASSERT_EQ(listener->delivered.size(), 1u);
        EXPECT_EQ(listener->delivered[0], (RecordingListener::Verdict{c.verdict, c.number}));
    }
}

TEST_F(RecognizeNumberTest, ANewerCastReplacesAPendingNotification)
{
    // The first verdict would be due at 0.35 s, but the second cast comes at 0.2 s and is due at
    // 0.55 s. The full second that follows would show both if the first were still pending.
    recognizer->GlyphCastResult(0, MatchOf(Digit(1), 0.01f));
    StepSeconds(0.2f);
    recognizer->GlyphCastResult(0, MatchOf(Digit(7), 0.01f));
    StepSeconds(1.0f);
    EXPECT_EQ(listener->delivered, (std::vector<RecordingListener::Verdict>{{RecognitionType::MatchFound, 7}}));

    listener->delivered.clear();
    recognizer->GlyphCastResult(0, MatchOf(Digit(1), 0.01f));
    // Now the first wait is over before the second cast (0.4 s against 0.35 s), so both verdicts
    // arrive. The second has a cost of 0.5 against a threshold of 0.09 and reports 0.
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
    // After 0.4 s the countdown of 0.5 s is still running, so the second stroke joins the first in
    // one glyph. After 0.6 s the first stroke has been cast alone, and the second makes a glyph of
    // one stroke.
    const Case cases[] = {{"0.4 s apart", 0.4f, 1, 2}, {"0.6 s apart", 0.6f, 2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases run in the same scene, so the count has to start again.
        casts = 0;
        DrawVertical();
        StepSeconds(c.gapSeconds);
        DragThrough(input->transform(), {{0.3f, 0.5f}, {0.7f, 0.5f}});
        // The second stroke has just ended, so a countdown must be pending again in both cases.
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
    // 0.45 s is just inside the countdown and 0.55 s in total just past it.
    StepSeconds(0.45f);
    EXPECT_EQ(casts, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(casts, 1);
    EXPECT_TRUE(recognizer->hasCurrentNumber());
    EXPECT_EQ(recognizer->currentNumber(), 1);
    // The listener's 0.35 s starts at the cast, not at the lift: 0.5 + 0.35 = 0.85 s, and by now
    // about 0.95 s have passed.
    StepSeconds(0.4f);
    EXPECT_EQ(listener->delivered, (std::vector<RecordingListener::Verdict>{{RecognitionType::MatchFound, 1}}));
}

TEST_F(RecognizeNumberTest, TouchHidesTheNumberAndSwellsTheField)
{
    // Handing over a result directly puts a number on the field without drawing, so the touch
    // below is the first one the field gets.
    recognizer->GlyphCastResult(0, MatchOf(Digit(5), 0.0f));
    ASSERT_TRUE(recognizer->hasCurrentNumber());

    const Vector2 centre = UiTest::PointInRect(input->transform(), {0.5f, 0.5f});
    // A queued event is handled only when a frame runs, hence the single frame after each one.
    UiTest::Queue(PointerEventType::Down, centre);
    StepFrames(1);
    EXPECT_TRUE(recognizer->IsDrawing());
    EXPECT_FALSE(recognizer->hasCurrentNumber()) << "hidden at once";
    EXPECT_EQ(recognizer->currentNumber(), 5) << "the old number is still held";
    StepSeconds(0.5f);
    EXPECT_NEAR(input->transform().localScale.x, RecognizeNumber::kDrawingScale, 0.01f);
    // The check above compares with the constant and would also pass if that were 1. This one
    // makes sure that the field really grows.
    EXPECT_GT(input->transform().localScale.x, 1.1f);

    UiTest::Queue(PointerEventType::Up, centre);
    StepFrames(1);
    EXPECT_FALSE(recognizer->IsDrawing());
    // One frame after the lift the scale is already back at 1; unlike the growth, the return is
    // not eased.
    EXPECT_FLOAT_EQ(input->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(input->transform().localScale.y, 1.0f);
}

// The field swells from the finger's first touch and eases toward 1.15 while the stroke goes on:
// mapped with the changing scale, the start of a stroke would be drawn larger than its end.
TEST_F(RecognizeNumberTest, TheSwellNeitherBendsTheDrawingNorMovesTheInk)
{
    // The exam screen's ink: a graphic centred in the field over its glyph box.
    RectTransform& fieldRect = input->transform();
    // Glyph points are fractions of the glyph box, so both graphics get exactly its side length.
    // With another size the ink would be scaled away from the finger.
    const float glyphSide = fieldRect.rect().width * input->core.normalizedGlyphSize;
    GameObject* inkObject = input->gameObject()->CreateChild("CurrentStroke");
    inkObject->transform().sizeDelta = Vector2{glyphSide, glyphSide};
    auto* ink = inkObject->AddComponent<RepeatStrokeGraphic>();
    GameObject* doneObject = input->gameObject()->CreateChild("CurrentGlyph");
    doneObject->transform().sizeDelta = Vector2{glyphSide, glyphSide};
    auto* done = doneObject->AddComponent<RepeatStrokeGraphic>();
    auto* drawer = input->gameObject()->AddComponent<SampleGlyphDrawer>();
    // The stroke in progress goes to one graphic and the finished glyph to the other, which is why
    // the test looks at `ink` during the drag and at `done` after it.
    drawer->glyphInput = input;
    drawer->currentStrokeGraphic = ink;
    drawer->currentGlyphGraphic = done;
    StepFrames(1);

    // A "7" through the field at rest, in window pixels, and the rest frame of those pixels.
    const Vector2 path[] = {UiTest::PointInRect(fieldRect, {0.2f, 0.8f}), UiTest::PointInRect(fieldRect, {0.8f, 0.8f}),
        UiTest::PointInRect(fieldRect, {0.45f, 0.15f})};
    // The path, the centre and the pixel size are all taken before the press. Once the field
    // swells, the same fractions would give other window points.
    const Vector2 restCentre = UiTest::PointInRect(fieldRect, {0.5f, 0.5f});
    // From the centre to the right edge is half the width, so the factor 2 gives the whole field
    // in window pixels. The normalized size then reduces that to the glyph box.
    const float restGlyphPixels = (UiTest::PointInRect(fieldRect, {1.0f, 0.5f}).x - restCentre.x) * 2.0f
        * input->core.normalizedGlyphSize;
    // Turns a window point into glyph coordinates: the origin is the field's centre and one unit
    // is the side of the glyph box. A point half a side to the right of the centre becomes (0.5,
    // 0).
    const auto restFrame = [&](Vector2 window) {
        return Vec2((window.x - restCentre.x) / restGlyphPixels, (window.y - restCentre.y) / restGlyphPixels);
    };
    // Goes the other way, but through the graphic's current matrix, so the field's scale at that
    // moment is included and the result is where the ink is seen now.
    const auto inkWindowPoint = [](const StrokeGraphic& graphic, Vec2 p) {
        const RectTransform& t = graphic.transform();
        return t.localToWorldMatrix().MultiplyPoint(Vector2{p.x * t.rect().width, p.y * t.rect().height});
    };

    UiTest::Queue(PointerEventType::Down, path[0]);
    StepFrames(1);
    float largestScale = 1.0f;
    int framesChecked = 0; // the ink was looked at after every move
    for (int leg = 1; leg < 3; ++leg)
        for (int step = 1; step <= 30; ++step)
        {
            // Two legs of 30 steps, one frame each, give the swell 60 frames to act on the stroke.
            const Vector2 finger = Vector2::Lerp(path[leg - 1], path[leg], static_cast<float>(step) / 30.0f);
            UiTest::Queue(PointerEventType::Move, finger);
            StepFrames(1);
            largestScale = std::max(largestScale, fieldRect.localScale.x);
            if (ink->IsClear())
                continue; // not yet past the drag threshold
            // The newest point must lie under the finger at the present scale. If the swell were
            // not allowed for, a point 100 pixels from the centre would show 115 pixels away at a
            // scale of 1.15, far beyond the half pixel allowed.
            const std::vector<Vec2>& shown = ink->Strokes()->back()->points;
            const Vector2 drawn = inkWindowPoint(*ink, shown.back());
            ASSERT_NEAR(drawn.x, finger.x, 0.5f) << "leg " << leg << " step " << step;
            ASSERT_NEAR(drawn.y, finger.y, 0.5f) << "leg " << leg << " step " << step;
            ++framesChecked;
        }
    EXPECT_GT(largestScale, 1.1f) << "the field swelled while the finger drew";
    // Of the 60 moves at most 5 may pass before ink appears. Without this a drawing that never
    // showed would skip every check in the loop and pass.
    EXPECT_GE(framesChecked, 55);
    UiTest::Queue(PointerEventType::Up, path[2]);
    StepFrames(1);

    // The stroke the field keeps is the finger's path in the rest frame: it starts and ends
    // where the finger did and every sample lies on one of the two legs.
    const StrokeArray* pending = input->core.PendingStrokes();
    ASSERT_NE(pending, nullptr);
    ASSERT_EQ(pending->size(), 1u);
    const std::vector<Vec2>& sampled = pending->front()->points;
    // The checks at a quarter and three quarters of the list need enough samples to lie well away
    // from the corner.
    ASSERT_GT(sampled.size(), 20u);
    const Vec2 corners[] = {restFrame(path[0]), restFrame(path[1]), restFrame(path[2])};
    EXPECT_NEAR(Vec2::Distance(sampled.front(), corners[0]), 0.0f, 1e-3f);
    EXPECT_NEAR(Vec2::Distance(sampled.back(), corners[2]), 0.0f, 1e-3f);
    // Projects the point on the leg and clamps to its ends, so a point beyond an end is measured
    // to that end. With a = (0, 0), b = (2, 0) and p = (3, 0), t is 6 / 4 = 1.5, clamped to 1, and
    // the distance is 1. The two ends must differ, as t divides by the squared length.
    const auto distanceToLeg = [](Vec2 p, Vec2 a, Vec2 b) {
        const Vec2 ab = b - a;
        const float t = std::clamp(Vec2::Dot(p - a, ab) / Vec2::Dot(ab, ab), 0.0f, 1.0f);
        return Vec2::Distance(p, a + ab * t);
    };
    for (std::size_t i = 0; i < sampled.size(); ++i)
    {
        // A sample near the corner may belong to either leg, so the nearer one counts.
        const float off = std::min(distanceToLeg(sampled[i], corners[0], corners[1]),
            distanceToLeg(sampled[i], corners[1], corners[2]));
        // The sampler cuts the corner by at most one sample distance.
        ASSERT_LT(off, input->core.sampleDistance) << "sample " << i;
    }
    // Away from the corner the samples are on the legs themselves.
    EXPECT_LT(distanceToLeg(sampled[sampled.size() / 4], corners[0], corners[1]), 1e-3f);
    // In fractions of the square field the legs are 0.6 and about 0.74 long, which puts the corner
    // at some 45 % of the path. With even sampling, a quarter lies on the first leg and three
    // quarters on the second.
    EXPECT_LT(distanceToLeg(sampled[sampled.size() * 3 / 4], corners[1], corners[2]), 1e-3f);

    // The finished ink is where the finger went, also now that the field is back at rest.
    ASSERT_FALSE(done->IsClear());
    const Vector2 end = inkWindowPoint(*done, done->Strokes()->back()->points.back());
    EXPECT_NEAR(end.x, path[2].x, 0.5f);
    EXPECT_NEAR(end.y, path[2].y, 0.5f);
}

TEST_F(RecognizeNumberTest, ClearDrawingWipesTheFieldAndDropsTheVerdict)
{
    int pointClears = 0;
    int strokeClears = 0;
    // A null pointer announces a clear. The events raised while drawing carry data and add nothing
    // to either count.
    input->OnPointDraw().AddListener([&](const std::vector<Vec2>* points) { pointClears += points ? 0 : 1; });
    input->OnStrokeDraw().AddListener([&](const StrokeArray* strokes) { strokeClears += strokes ? 0 : 1; });

    // During the countdown: the cast finds nothing to cast.
    DrawVertical();
    // Less than the 0.5 s countdown, so the stroke is still waiting to be cast.
    StepSeconds(0.2f);
    recognizer->ClearDrawing();
    EXPECT_EQ(pointClears, 1);
    EXPECT_EQ(strokeClears, 1);
    EXPECT_EQ(input->core.PendingStrokes()->size(), 0u);
    // Long enough for the countdown and the listener's wait together (0.85 s), so a late cast or
    // verdict would show.
    StepSeconds(1.0f);
    EXPECT_EQ(casts, 0);
    EXPECT_TRUE(listener->delivered.empty());

    // During the notification: the number goes and the verdict is never delivered.
    recognizer->GlyphCastResult(0, MatchOf(Digit(2), 0.0f));
    // Inside the 0.35 s wait, so the verdict is announced but not yet delivered.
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
    // Turning the component off and on is the activation meant here; a number shown before it must
    // not come back with the field.
    recognizer->SetEnabled(false);
    recognizer->SetEnabled(true);
    EXPECT_FALSE(recognizer->hasCurrentNumber());
}

TEST_F(RecognizeNumberTest, ADestroyedRecogniserIsNoLongerCalled)
{
    // Compared as a difference because the fixture's own cast counter listens to the same event
    // and stays.
    const std::size_t before = input->OnGlyphCast().ListenerCount();
    // From here on `recognizer` points to a destroyed object and must not be used.
    Object::DestroyImmediate(recognizer);
    EXPECT_EQ(input->OnGlyphCast().ListenerCount(), before - 1);
    DrawVertical(); // pointer down and up reach nobody
    // The countdown belongs to the recogniser, so after its end nothing casts by itself and the
    // test does it by hand. The input still recognises the stroke without it.
    EXPECT_TRUE(input->Cast());
    EXPECT_EQ(casts, 1);
    EXPECT_TRUE(listener->delivered.empty());
}

TEST_F(RecognizeNumberTest, LearnsTheChildsDrawingAndReadsItNextTime)
{
    // Declared before the store so that it is destroyed after it, and the folder outlives its
    // user.
    TempFolder folder;
    PersonalHandwriting handwriting(folder / PersonalHandwriting::kFileName);
    // Draws a nearly level stroke and waits 1 s, more than the 0.5 s countdown plus the 0.35 s
    // notification, so each call returns with its verdict delivered.
    auto flat = [&] {
        DragThrough(input->transform(), {{0.2f, 0.5f}, {0.8f, 0.52f}});
        StepSeconds(1.0f);
    };
    flat();
    EXPECT_FALSE(recognizer->LearnDrawing(7)); // no store yet
    recognizer->UsePersonalHandwriting(handwriting);
    // Drops the verdict of the first drawing; the sizes 1, 2 and 3 below count from here.
    listener->delivered.clear();
    flat();
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_EQ(listener->delivered[0].type, RecognitionType::MatchNotFound);

    // Teaches the drawing that was just rejected, with the number it should have meant. The next
    // identical stroke must then be read as 7, although the glyph set still holds only the 1.
    ASSERT_TRUE(recognizer->LearnDrawing(7));
    flat();
    ASSERT_EQ(listener->delivered.size(), 2u);
    EXPECT_EQ(listener->delivered[1], (RecordingListener::Verdict{RecognitionType::MatchFound, 7}));
    EXPECT_EQ(recognizer->currentNumber(), 7);

    // Once the store is emptied the same stroke fails again, which shows that the 7 came from the
    // store alone and left nothing behind in the recogniser.
    handwriting.Forget();
    flat();
    ASSERT_EQ(listener->delivered.size(), 3u);
    EXPECT_EQ(listener->delivered[2].type, RecognitionType::MatchNotFound);
}
