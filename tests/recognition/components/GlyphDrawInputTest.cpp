// The drawing field component: pointer events of the primary button, the mapping of window
// points into the field frame, sampling at sampleDistance, taps, and casting.

#include "recognition/components/GlyphDrawInput.h"

#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/GlyphSet.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Scrivio::InkMatch;

namespace
{

/// Records what the field reports.
struct FieldProbe
{
    std::vector<std::optional<std::vector<Vec2>>> pointDraws; // none = invoked without points
    std::vector<std::vector<std::vector<Vec2>>> strokeDraws;   // copies of the points at the time
    std::vector<std::pair<int, GlyphMatchPtr>> casts;

    // The listeners capture this probe's address, so an attached probe must stay where it is.
    // Assigning a fresh FieldProbe to it, as the scene test does between cases, empties the
    // records but leaves the address valid.
    void Attach(GlyphDrawCore& core)
    {
        // The points are copied during the call, so later changes to the stroke cannot alter what
        // was recorded. A null pointer becomes nullopt, which keeps "no points" apart from an
        // empty list.
        core.OnPointDraw.AddListener([this](const std::vector<Vec2>* points) {
            pointDraws.push_back(points ? std::optional(*points) : std::nullopt);
        });
        core.OnStrokeDraw.AddListener([this](const StrokeArray* strokes) {
            std::vector<std::vector<Vec2>> copy;
            if (strokes)
                for (const StrokePtr& s : *strokes)
                    copy.push_back(s->points);
            // A null array is still recorded, as an empty entry, so the size of strokeDraws counts
            // every invocation.
            strokeDraws.push_back(copy);
        });
        core.OnGlyphCast.AddListener([this](int index, GlyphMatchPtr match) { casts.emplace_back(index, std::move(match)); });
    }
};

// Builds a one-stroke glyph of 21 evenly spaced points. The upright line from (0, -0.5) to (0,
// 0.5) gets a point every 0.05.
std::shared_ptr<GlyphNumberExtension> Line(std::string name, int number, Vec2 from, Vec2 to)
{
    std::vector<Vec2> points;
    // The bound is inclusive so that i = 20 gives a factor of 1 and the last point lands exactly
    // on the end.
    for (int i = 0; i <= 20; ++i)
        points.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / 20.0f));
    return std::make_shared<GlyphNumberExtension>(StrokeArray{std::make_shared<Stroke>(points)}, std::move(name), number);
}

/// A set of two one-stroke digits: "1" upright and "7"-ish diagonal.
std::shared_ptr<GlyphSet> LineSet()
{
    // The order matters: a cast reports the index within this array, and the tap test expects the
    // upright line at 0.
    return std::make_shared<GlyphSet>(GlyphArray{Line("one", 1, {0.0f, -0.5f}, {0.0f, 0.5f}),
        Line("slash", 7, {-0.5f, -0.5f}, {0.5f, 0.5f})});
}

// The press point is passed apart from the current position because each event of a gesture keeps
// repeating where the gesture began.
PointerEventData PointerAt(Vector2 position, Vector2 press, PointerButton button = PointerButton::Primary)
{
    PointerEventData e;
    e.button = button;
    e.position = position;
    e.pressPosition = press;
    return e;
}

/// A root field of 125 × 125 units centred on the origin: with the default glyph size 0.8 one
/// frame unit is 100 window units, so window (x, y) maps to frame (x / 100, y / 100).
struct RootField
{
    std::unique_ptr<GameObject> object = std::make_unique<GameObject>("Field");
    GlyphDrawInput* input = nullptr;
    FieldProbe probe;

    RootField()
    {
        // 125 units times the glyph size 0.8 gives the 100 units that At multiplies by. Changing
        // either one breaks every frame coordinate in these tests.
        object->transform().sizeDelta = Vector2{125.0f, 125.0f};
        input = object->AddComponent<GlyphDrawInput>();
        probe.Attach(input->core);
    }
    // The inverse of the field's mapping: frame (0.12, 0) becomes window (12, 0), so the tests can
    // state pointer positions in frame units.
    static Vector2 At(float x, float y) { return {x * 100.0f, y * 100.0f}; }
};

void ExpectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected)
{
    // A fatal assertion leaves only this helper, not the calling test. It is needed here because
    // the loop indexes both vectors by the size of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f);
    }
}

} // namespace

TEST(GlyphDrawInput, RectEventPointMapsIntoTheFieldFrame)
{
    RootField field;
    Vec2 p;
    // 62.5 / 100 = 0.625. The corner lies exactly on the edge and still counts as inside.
    EXPECT_TRUE(field.input->RectEventPoint({62.5f, -62.5f}, nullptr, p)); // a corner: ±0.625
    EXPECT_NEAR(p.x, 0.625f, 1e-6f);
    EXPECT_NEAR(p.y, -0.625f, 1e-6f);
    // Outside: the point is still computed.
    EXPECT_FALSE(field.input->RectEventPoint({100.0f, 0.0f}, nullptr, p));
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);

    // A field that is not square scales its axes separately.
    field.object->transform().sizeDelta = Vector2{250.0f, 125.0f};
    // The frame unit is now 250 × 0.8 = 200 wide but still 100 high, so x = 100 / 200 and y = 50 /
    // 100 both give 0.5.
    EXPECT_TRUE(field.input->RectEventPoint({100.0f, 50.0f}, nullptr, p));
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f, 1e-6f);
}

TEST(GlyphDrawInput, DragSamplesAtFixedSpacingAndReportsTheFinger)
{
    RootField field;
    const Vector2 press = RootField::At(0.0f, 0.0f);
    auto begin = PointerAt(press, press);
    field.input->OnBeginDrag(begin);
    auto first = PointerAt(RootField::At(0.12f, 0.0f), press);
    // The finger moves 0.12, which yields samples at 0.05 and 0.10. The remaining 0.02 is shorter
    // than a step and is not stored.
    field.input->OnDrag(first);
    ExpectPoints(*field.input->core.StrokeInProgress(), {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.10f, 0.0f}});
    auto second = PointerAt(RootField::At(0.16f, 0.0f), press);
    // Spacing is measured from the last stored sample, not from the last finger position: 0.16 -
    // 0.10 = 0.06 leaves room for one more sample, at 0.15, although the finger itself moved only
    // 0.04.
    field.input->OnDrag(second);
    ExpectPoints(*field.input->core.StrokeInProgress(), {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.10f, 0.0f}, {0.15f, 0.0f}});

    // Each drag reports the stroke followed by the finger's point.
    ASSERT_EQ(field.probe.pointDraws.size(), 2u);
    // The finger's point at 0.16 is only part of the report. The stroke checked above ends at
    // 0.15, so the extra point must not be stored as a sample.
    ExpectPoints(*field.probe.pointDraws[1], {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.10f, 0.0f}, {0.15f, 0.0f}, {0.16f, 0.0f}});

    auto end = PointerAt(RootField::At(0.17f, 0.0f), press);
    // The release point is appended even though 0.17 is only 0.02 past the last sample, so the
    // final gap of a stroke may be shorter than the sample distance.
    field.input->OnEndDrag(end);
    ASSERT_EQ(field.probe.strokeDraws.size(), 1u);
    ASSERT_EQ(field.probe.strokeDraws[0].size(), 1u);
    ExpectPoints(field.probe.strokeDraws[0][0],
        {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.10f, 0.0f}, {0.15f, 0.0f}, {0.17f, 0.0f}});
}

TEST(GlyphDrawInput, StrokeEndings)
{
    struct Case
    {
        const char* name;
        Vector2 press;
        std::vector<Vector2> drags;
        Vector2 end;
        std::optional<std::vector<Vec2>> recorded; // none: discarded
    };
    // The field reaches 0.625 in the frame, so positions of 1.0 and beyond are outside it. A
    // stroke needs at least two points to be recorded.
    const Case cases[] = {
        // A move of exactly one sample distance adds nothing: one point, discarded.
        {"one sample distance", RootField::At(0, 0), {RootField::At(0.05f, 0)}, RootField::At(0.05f, 0), std::nullopt},
        {"two points and the end", RootField::At(0, 0), {RootField::At(0.06f, 0)}, RootField::At(0.07f, 0),
            std::vector<Vec2>{{0, 0}, {0.05f, 0}, {0.07f, 0}}},
        {"end outside is not appended", RootField::At(0, 0), {RootField::At(0.06f, 0)}, RootField::At(2.0f, 0),
            std::vector<Vec2>{{0, 0}, {0.05f, 0}}},
        // A press outside starts an empty stroke; a finger that never enters is discarded.
        {"press outside", RootField::At(1.0f, 0), {RootField::At(1.2f, 0)}, RootField::At(1.3f, 0), std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new field for each case starts the probe's counts at zero and leaves no pending
        // strokes from the case before.
        RootField field;
        auto begin = PointerAt(c.press, c.press);
        field.input->OnBeginDrag(begin);
        for (Vector2 d : c.drags)
        {
            auto drag = PointerAt(d, c.press);
            field.input->OnDrag(drag);
        }
        auto end = PointerAt(c.end, c.press);
        field.input->OnEndDrag(end);
        // Recorded or discarded, the stroke in progress is gone after the release.
        EXPECT_EQ(field.input->core.StrokeInProgress(), nullptr);
        if (c.recorded)
        {
            ASSERT_EQ(field.probe.strokeDraws.size(), 1u);
            ExpectPoints(field.probe.strokeDraws[0][0], *c.recorded);
        }
        else
        {
            // A discarded stroke leaves no trace in the pending strokes and fires no stroke event.
            // The only notice is the last point event, which comes without points.
            EXPECT_TRUE(field.probe.strokeDraws.empty());
            EXPECT_EQ(field.input->core.PendingStrokes(), nullptr);
            ASSERT_FALSE(field.probe.pointDraws.empty());
            EXPECT_FALSE(field.probe.pointDraws.back().has_value()) << "the display is told to drop the stroke";
        }
    }
}

TEST(GlyphDrawInput, SecondaryButtonIsIgnoredByEveryHandler)
{
    RootField field;
    field.input->core.targetGlyphSet = LineSet();
    // No frames are stepped in this test, so the matching method is set by hand; without one the
    // final click would have nothing to match with.
    field.input->SetMethod(Matching_Method::SqrDistanceMatchingMethod);
    const Vector2 press = RootField::At(0, 0);

    auto secondaryBegin = PointerAt(press, press, PointerButton::Secondary);
    field.input->OnBeginDrag(secondaryBegin);
    EXPECT_EQ(field.input->core.StrokeInProgress(), nullptr);

    auto begin = PointerAt(press, press);
    field.input->OnBeginDrag(begin);
    auto secondaryDrag = PointerAt(RootField::At(0.3f, 0), press, PointerButton::Secondary);
    field.input->OnDrag(secondaryDrag);
    // The single point is the press sample from the primary begin. A secondary drag of 0.3 would
    // have added several more had it been handled.
    EXPECT_EQ(field.input->core.StrokeInProgress()->size(), 1u);
    auto drag = PointerAt(RootField::At(0.3f, 0), press);
    // This drag gives the stroke enough samples to survive its release, which the click checks
    // further down depend on.
    field.input->OnDrag(drag);
    auto secondaryEnd = PointerAt(RootField::At(0.3f, 0), press, PointerButton::Secondary);
    field.input->OnEndDrag(secondaryEnd);
    ASSERT_NE(field.input->core.StrokeInProgress(), nullptr) << "a secondary release ends nothing";
    auto end = PointerAt(RootField::At(0.3f, 0), press);
    field.input->OnEndDrag(end);
    // Strokes must be pending before the secondary click, otherwise the absence of a cast would
    // prove nothing about the button.
    ASSERT_NE(field.input->core.PendingStrokes(), nullptr);

    auto secondaryClick = PointerAt(press, press, PointerButton::Secondary);
    field.input->OnPointerClick(secondaryClick);
    EXPECT_TRUE(field.probe.casts.empty());
    auto click = PointerAt(press, press);
    // castOnTap is not set in this test, so the cast also relies on its default being on.
    field.input->OnPointerClick(click);
    EXPECT_EQ(field.probe.casts.size(), 1u);
}

TEST(GlyphDrawInput, PropertiesForwardToTheDrawingLogic)
{
    RootField field;
    GlyphDrawInput& input = *field.input;
    input.SetMethod(Matching_Method::SqrMemoryMatchingMethod);
    input.SetThreshold(0.5f);
    EXPECT_FLOAT_EQ(input.Threshold(), 0.09f) << "ignored without overrideThreshold";
    // The generator is chosen before the method that goes with it is selected. The expected
    // threshold is then again the method's own, because overrideThreshold is still off.
    input.core.generator = Series_Generator::LegendreSeries;
    input.SetMethod(Matching_Method::LegendreMatchingMethod);
    EXPECT_FLOAT_EQ(input.Threshold(), 1.6f);

    input.core.overrideThreshold = true;
    input.core.threshold = 0.2f;
    // The override fields are written straight to the core first. The method selected afterwards
    // reports 0.2 instead of its own threshold.
    input.SetMethod(Matching_Method::SqrDistanceMatchingMethod);
    ASSERT_NE(input.core.CurrentMethod(), nullptr);
    EXPECT_FLOAT_EQ(input.Threshold(), 0.2f);
    // With the override on, the setter takes effect but limits the value from below: -1 becomes 0.
    input.SetThreshold(-1.0f);
    EXPECT_FLOAT_EQ(input.Threshold(), 0.0f);

    // Alpha is limited from above, so 1.5 becomes 1. The Sobolev factor below is limited at zero.
    input.SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(input.Alpha(), 1.0f);
    input.SetSobolevFactor(-2.0f);
    EXPECT_FLOAT_EQ(input.SobolevFactor(), 0.0f);
}

// Runs the field inside a loaded scene, so strokes and taps come from replayed pointer input
// rather than from direct handler calls. The input pointer belongs to the scene and is replaced by
// each LoadField.
class GlyphDrawInputSceneTest : public UiSceneTest
{
protected:
    GlyphDrawInput* input = nullptr;
    FieldProbe probe;

    GlyphDrawInput* LoadField(::Rect rect, float scale = 1.0f, bool castOnTap = true)
    {
        Load([&](Scene& s) {
            GameObject* canvas = UiTest::CreateCanvas(s);
            GameObject* field = UiTest::CreateBox(canvas, "Field", rect);
            field->transform().localScale = Vector3(scale, scale, 1.0f);
            field->AddComponent<Image>();
            input = field->AddComponent<GlyphDrawInput>();
            input->core.targetGlyphSet = LineSet();
            // The method is only named here, as authored data would do it. The core builds it on
            // the first frame, which is why LoadField steps one before returning.
            input->core.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
            input->core.castOnTap = castOnTap;
            probe.Attach(input->core);
        });
        StepFrames(1);
        return input;
    }
};

TEST_F(GlyphDrawInputSceneTest, ReplayedStrokeGivesTheGlyphOfItsSampledPoints)
{
    struct Case
    {
        const char* name;
        ::Rect rect;
        float scale;
    };
    const Case cases[] = {
        {"square", {400, 800, 600, 600}, 1.0f},
        {"wide", {200, 800, 1000, 500}, 1.0f},
        {"swollen", {400, 800, 600, 600}, 1.15f},
    };
    // Positions are fractions of the field's rectangle. In the square case each leg is sqrt(0.4² +
    // 0.8²) / 0.8, about 1.12 frame units, so the two legs give some 44 samples of 0.05.
    const std::vector<Vector2> fractions = {{0.1f, 0.1f}, {0.5f, 0.9f}, {0.5f, 0.1f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The probe is emptied before the next field is loaded, so each case sees exactly one
        // stroke and one cast.
        probe = FieldProbe{};
        LoadField(c.rect, c.scale);
        DragThrough(input->transform(), fractions);

        ASSERT_EQ(probe.strokeDraws.size(), 1u);
        const std::vector<Vec2> sampled = probe.strokeDraws[0][0];
        ASSERT_GT(sampled.size(), 10u);
        // The stroke starts at the press and ends at the release, mapped into the frame of the
        // field at rest: a field scaled up about its pivot reaches further out in it.
        const Vector2 pivot = input->transform().pivot;
        // Scales the fraction about the pivot, then converts it to frame units. With a centred
        // pivot, 0.1 maps to -0.4 / 0.8 = -0.5 at scale 1 and to -0.46 / 0.8 = -0.575 at scale
        // 1.15.
        const auto frame = [&](Vector2 f) {
            return Vec2(((f.x - pivot.x) * c.scale + pivot.x - 0.5f) / 0.8f,
                ((f.y - pivot.y) * c.scale + pivot.y - 0.5f) / 0.8f);
        };
        EXPECT_NEAR(sampled.front().x, frame(fractions.front()).x, 1e-3f);
        EXPECT_NEAR(sampled.front().y, frame(fractions.front()).y, 1e-3f);
        EXPECT_NEAR(sampled.back().x, frame(fractions.back()).x, 1e-3f);
        EXPECT_NEAR(sampled.back().y, frame(fractions.back()).y, 1e-3f);
        // The last point is left out because the release is appended wherever the finger lifts,
        // which may be nearer than a full step.
        for (std::size_t i = 1; i + 1 < sampled.size(); ++i)
            ASSERT_NEAR(Vec2::Distance(sampled[i - 1], sampled[i]), 0.05f, 1e-4f) << "sample " << i;

        ASSERT_TRUE(input->Cast());
        ASSERT_EQ(probe.casts.size(), 1u);
        ASSERT_NE(probe.casts[0].second, nullptr);

        // The same points cast directly.
        GlyphDrawCore direct;
        direct.targetGlyphSet = input->core.targetGlyphSet;
        direct.SetMethod(Matching_Method::SqrDistanceMatchingMethod);
        std::optional<std::pair<int, GlyphMatchPtr>> directCast;
        direct.OnGlyphCast.AddListener([&](int index, GlyphMatchPtr match) { directCast.emplace(index, match); });
        // The glyph must be built with the field's own sample distance, 0.05, so that it can equal
        // the one the field made from the same points.
        GlyphPtr glyph = Glyph::CreateGlyph(StrokeArray{std::make_shared<Stroke>(sampled)}, 0.05f);
        ASSERT_TRUE(direct.Cast(glyph));
        ASSERT_TRUE(directCast.has_value());
        EXPECT_EQ(probe.casts[0].first, directCast->first);
        EXPECT_FLOAT_EQ(probe.casts[0].second->Cost(), directCast->second->Cost());
        // The pointers are dereferenced to compare the glyphs themselves; the two casts built
        // separate objects.
        EXPECT_TRUE(*input->castedGlyph() == *glyph);
        EXPECT_EQ(input->castedGlyph()->name, "NewGlyph [Field]");
    }
}

TEST_F(GlyphDrawInputSceneTest, TapCastsThePendingStrokesOnce)
{
    LoadField({400, 800, 600, 600});
    const Vector2 centre = UiTest::PointInRect(input->transform(), {0.5f, 0.5f});
    Tap(centre);
    EXPECT_TRUE(probe.casts.empty()) << "nothing pending";

    // This runs upright through the middle of the field, so it should match the first glyph of
    // LineSet. The drag ends over the field too, yet its release must not count as a tap.
    DragThrough(input->transform(), {{0.5f, 0.1f}, {0.5f, 0.9f}});
    EXPECT_TRUE(probe.casts.empty()) << "the drag itself is no tap";
    Tap(centre);
    ASSERT_EQ(probe.casts.size(), 1u);
    EXPECT_EQ(probe.casts[0].first, 0) << "the upright line";
    Tap(centre);
    EXPECT_EQ(probe.casts.size(), 1u) << "the strokes were used by the first cast";
}

TEST_F(GlyphDrawInputSceneTest, TapDoesNotCastWithoutCastOnTap)
{
    LoadField({400, 800, 600, 600}, 1.0f, false);
    DragThrough(input->transform(), {{0.5f, 0.1f}, {0.5f, 0.9f}});
    Tap(UiTest::PointInRect(input->transform(), {0.5f, 0.5f}));
    EXPECT_TRUE(probe.casts.empty());
    // castOnTap only governs taps. The strokes stayed pending through the ignored tap, and an
    // explicit Cast still uses them.
    EXPECT_TRUE(input->Cast());
    EXPECT_EQ(probe.casts.size(), 1u);
}

TEST_F(GlyphDrawInputSceneTest, ACopyTakesTheAuthoredValuesAndNoListeners)
{
    LoadField({400, 800, 600, 600}, 1.0f, false);
    // These values, and castOnTap being off, differ from the defaults, so a copy that merely kept
    // its defaults would fail the checks below.
    input->core.sampleDistance = 0.04f;
    input->core.normalizedGlyphSize = 0.7f;
    input->core.overrideThreshold = true;
    input->core.threshold = 0.3f;
    // Leaves ink pending on the original before it is copied; otherwise the check that the copy
    // has none would be empty.
    DragThrough(input->transform(), {{0.5f, 0.1f}, {0.5f, 0.9f}});

    GlyphDrawInput* copy = Object::Instantiate(*input, input->gameObject()->parent());
    ASSERT_NE(copy, nullptr);
    // Compares pointers: the copy shares the glyph set with the original rather than getting its
    // own.
    EXPECT_EQ(copy->core.targetGlyphSet, input->core.targetGlyphSet);
    EXPECT_FLOAT_EQ(copy->core.sampleDistance, 0.04f);
    EXPECT_FLOAT_EQ(copy->core.normalizedGlyphSize, 0.7f);
    EXPECT_FALSE(copy->core.castOnTap);
    EXPECT_EQ(copy->core.PendingStrokes(), nullptr) << "the original's ink stays with it";
    EXPECT_EQ(copy->OnGlyphCast().ListenerCount(), 0u);
    // The copy starts without a built method, so a frame must pass before its method and threshold
    // can be read. The threshold shows that the copied override is applied.
    StepFrames(1);
    ASSERT_NE(copy->core.CurrentMethod(), nullptr) << "built on its first frame";
    EXPECT_FLOAT_EQ(copy->Threshold(), 0.3f);
}

// Scribbling on without a pause never lets a cast countdown run out: the field casts by
// itself when the strokes reach their bound, so the ink it keeps stays bounded.
TEST_F(GlyphDrawInputSceneTest, StrokesPastTheBoundAreCastTogether)
{
    LoadField({400, 800, 600, 600}, 1.0f, false);
    const int bound = GlyphDrawInput::kMaxPendingStrokes;
    auto scribble = [&](int strokes) {
        for (int s = 0; s < strokes; ++s)
        {
            // Spreads the strokes over seven columns. The largest x is 0.2 + 0.6 × 6 / 7, about
            // 0.71, and the stroke ends 0.1 further on, so each one stays inside the field.
            const float x = 0.2f + 0.6f * static_cast<float>(s % 7) / 7.0f;
            DragThrough(input->transform(), {{x, 0.3f}, {x + 0.1f, 0.6f}});
        }
    };
    // One stroke short of the bound must not cast, which pins the limit down to the exact count.
    scribble(bound - 1);
    EXPECT_TRUE(probe.casts.empty());
    ASSERT_NE(input->core.PendingStrokes(), nullptr);
    EXPECT_EQ(static_cast<int>(input->core.PendingStrokes()->size()), bound - 1);

    // The stroke that reaches the bound triggers the cast as it ends, without a tap or a call to
    // Cast.
    scribble(1);
    ASSERT_EQ(probe.casts.size(), 1u);
    ASSERT_NE(input->castedGlyph(), nullptr);
    EXPECT_EQ(input->castedGlyph()->Length(), bound) << "every pending stroke is in the cast";
    // After a cast the pending array exists but is empty, unlike the null result when no stroke
    // was ever recorded.
    EXPECT_TRUE(input->core.PendingStrokes()->empty());
    EXPECT_EQ(input->InkPoints(), 0);

    // Counting restarts after each cast: 2 × bound strokes add two casts to the first, and the
    // remaining 3 stay pending.
    scribble(2 * bound + 3);
    EXPECT_EQ(probe.casts.size(), 3u);
    EXPECT_EQ(static_cast<int>(input->core.PendingStrokes()->size()), 3);
}

// One stroke that goes on and on stops growing at the point bound, and is cast when the
// finger lifts; a digit-sized stroke is left alone.
TEST_F(GlyphDrawInputSceneTest, AStrokeStopsGrowingAtThePointBoundAndIsCastOnRelease)
{
    LoadField({400, 800, 600, 600}, 1.0f, false);
    input->core.sampleDistance = 0.01f; // about 100 samples per crossing of the field
    std::vector<Vector2> zigzag;
    // Ten points make nine crossings between x = 0.1 and 0.9 while y climbs from 0.2 to 0.74. At
    // about 100 samples each that is some 900 samples if nothing stopped the stroke.
    for (int pass = 0; pass < 10; ++pass)
        zigzag.push_back({pass % 2 == 0 ? 0.1f : 0.9f, 0.2f + 0.06f * static_cast<float>(pass)});
    // The first two points are a single crossing, about 100 samples, which stays below the bound.
    const std::vector<Vector2> digit(zigzag.begin(), zigzag.begin() + 2);

    DragThrough(input->transform(), digit);
    EXPECT_TRUE(probe.casts.empty()) << "a digit-sized stroke is kept for the cast";
    // Drops the pending digit so that its points do not count towards the bound in the zigzag.
    input->ClearInput();

    DragThrough(input->transform(), zigzag);
    ASSERT_FALSE(probe.pointDraws.empty());
    std::size_t most = 0;
    for (const auto& shown : probe.pointDraws)
        if (shown)
            most = std::max(most, shown->size());
    // One drag event may add the samples of its own step past the bound, no more.
    EXPECT_GE(most, static_cast<std::size_t>(GlyphDrawInput::kMaxInkPoints));
    // The allowance of 100 is about one crossing, well short of the roughly 900 samples of the
    // whole path, so a stroke that kept growing would be noticed.
    EXPECT_LT(most, static_cast<std::size_t>(GlyphDrawInput::kMaxInkPoints) + 100);
    // castOnTap is off and Cast is not called, so this one cast can only come from the point
    // bound.
    ASSERT_EQ(probe.casts.size(), 1u) << "cast when the finger lifted";
    EXPECT_EQ(input->InkPoints(), 0);
}
