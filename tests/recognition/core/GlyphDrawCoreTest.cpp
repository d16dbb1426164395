/*
 * Drives a drawing field with the calls a user interface would make and checks what it samples,
 * stores and reports. A press starts a stroke, drags add evenly spaced samples, and the release
 * moves the stroke to the pending list or drops it. A tap or a cast then turns the pending strokes
 * into one glyph, matches it against the target set and raises the cast event. The fixture listens
 * to the field's three events and records their payloads, so tests can compare events with the
 * field's own state. The matching method is built by Start, by SetMethod or at a cast that finds
 * none, which is why many tests only assign matchingMethod.
 */
#include <gtest/gtest.h>

#include "recognition/core/GlyphDrawCore.h"
#include "recognition/core/LegendreMatchingMethod.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using namespace Scrivio::InkMatch::testing;

namespace
{
// One cast event. The index is a position in the target set with empty slots counted; -1 with a
// null match reports that no template fitted.
struct CastRecord
{
    int index;
    GlyphMatchPtr match;
};

class GlyphDrawCoreTest : public ::testing::Test
{
protected:
    GlyphDrawCoreTest()
    {
        // The object name ends up in the name of the cast glyph, which the tap test checks.
        field.objectName = "Answer";
        field.OnGlyphCast.AddListener([this](int index, GlyphMatchPtr match) { casts.push_back({index, match}); });
        // The points are copied at the time of the event, so later drags cannot change a record. A
        // null pointer is kept as an empty optional, apart from an empty list of points.
        field.OnPointDraw.AddListener([this](const std::vector<Vec2>* points) {
            pointDraws.push_back(points ? std::optional<std::vector<Vec2>>(*points) : std::nullopt);
        });
        // Stores the number of strokes, with -1 for a null array so that it differs from an empty
        // one.
        field.OnStrokeDraw.AddListener([this](const StrokeArray* strokes) {
            strokeDraws.push_back(strokes ? static_cast<int>(strokes->size()) : -1);
        });
    }

    /// One stroke through the field: press at the first point, a drag event per later point.
    void DrawPolyline(const std::vector<Vec2>& points)
    {
        // Needs at least one point, since front and back are read. The release repeats the last
        // point.
        field.BeginDrag(points.front(), true);
        for (std::size_t k = 1; k < points.size(); ++k)
            field.Drag(points[k], true);
        field.EndDrag(points.back(), true);
    }

    /// A set with one single-stroke and one two-stroke number template.
    void UseDigitSet()
    {
        // The template is an upright line of height 1 that stands for the number 1. It is
        // normalised before it is resampled, so the sample distance is measured in the normalised
        // frame, as it is for drawn glyphs.
        auto one = std::make_shared<GlyphNumberExtension>(
            StrokeArray{MakeStroke(Densify({{0, -0.5f}, {0, 0.5f}}))}, "one", 1);
        one->Normalize();
        one->Resample(field.sampleDistance);
        auto tee = std::make_shared<GlyphNumberExtension>(
            StrokeArray{MakeStroke(Densify({{-0.5f, 0.5f}, {0.5f, 0.5f}})), MakeStroke(Densify({{0, 0.5f}, {0, -0.5f}}))},
            "tee", 7);
        tee->Normalize();
        tee->Resample(field.sampleDistance);
        // The empty first slot shifts the templates to indices 1 and 2, so the index checks also
        // prove that null entries are skipped yet counted.
        field.targetGlyphSet = std::make_shared<GlyphSet>(GlyphArray{nullptr, one, tee});
    }

    GlyphDrawCore field;
    std::vector<CastRecord> casts;
    std::vector<std::optional<std::vector<Vec2>>> pointDraws;
    std::vector<int> strokeDraws;
};
} // namespace

TEST(GlyphDrawCoreMapping, FieldEdgesLieAtFiveEighths)
{
    // The position is divided by the field size and then by the glyph size: 50 / 100 / 0.8 =
    // 0.625.
    EXPECT_EQ(GlyphDrawCore::MapToFrame({50, -50}, 100, 100, 0.8f), Vec2(0.625f, -0.625f));
    // Each axis uses its own extent: 40 / 100 / 0.8 and 20 / 50 / 0.8 both give 0.5.
    EXPECT_EQ(GlyphDrawCore::MapToFrame({40, 20}, 100, 50, 0.8f), Vec2(0.5f, 0.5f)); // axes scale separately
}

TEST_F(GlyphDrawCoreTest, DragSamplesAtFixedSpacingTowardTheFinger)
{
    field.BeginDrag({0, 0}, true);
    field.Drag({0.12f, 0}, true);
    ASSERT_NE(field.StrokeInProgress(), nullptr);
    const auto& points = *field.StrokeInProgress();
    // The press point plus samples at 0.05 and 0.10. The last 0.02 up to the finger is too short
    // for another sample.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], Vec2(0.05f, 0));
    EXPECT_EQ(points[2], Vec2(0.10f, 0));
    // Spacing continues from the last sample at 0.10, not from the previous finger position at
    // 0.12, so this move yields one sample at 0.15.
    field.Drag({0.16f, 0}, true);
    ASSERT_EQ(field.StrokeInProgress()->size(), 4u);
    EXPECT_EQ(field.StrokeInProgress()->back(), Vec2(0.15f, 0));

    // The display sees the samples plus the finger.
    ASSERT_EQ(pointDraws.size(), 2u);
    ASSERT_TRUE(pointDraws[1]);
    // Four stored samples and the finger at 0.16, which is shown but not stored in the stroke.
    EXPECT_EQ(pointDraws[1]->size(), 5u);
    EXPECT_EQ(pointDraws[1]->back(), Vec2(0.16f, 0));
}

TEST_F(GlyphDrawCoreTest, MovingExactlyOneSampleDistanceAppendsNothing)
{
    field.BeginDrag({0, 0}, true);
    // The finger has to be farther away than the sample distance, so exactly 0.05 adds nothing.
    field.Drag({0.05f, 0}, true);
    EXPECT_EQ(field.StrokeInProgress()->size(), 1u);
    // This point is 0.5 from the press and would give several samples if the inside flag were
    // true.
    field.Drag({0.3f, 0.4f}, false); // outside: ignored
    EXPECT_EQ(field.StrokeInProgress()->size(), 1u);
}

TEST_F(GlyphDrawCoreTest, PointAtInfinityIsIgnored)
{
    // A field of zero size maps points to infinity; sampling toward one must not run forever.
    field.BeginDrag({0, 0}, true);
    // The zero width turns 10 / 0 into infinity, and no number of steps of 0.05 would reach that.
    field.Drag(GlyphDrawCore::MapToFrame({10, 0}, 0, 100, 0.8f), true);
    EXPECT_EQ(field.StrokeInProgress()->size(), 1u);

    // A glyph size of a billionth puts the finger a billion frame units away: the event stops
    // after its sample budget instead of stalling.
    field.BeginDrag({0, 0}, true);
    // The finger lands at 10 / 100 / 1e-9 = 1e8, which at a spacing of 0.05 would take about two
    // billion samples.
    field.Drag(GlyphDrawCore::MapToFrame({10, 0}, 100, 100, 1e-9f), true);
    // The second press replaced the unfinished stroke, so the count is its own press point plus
    // the full budget of one drag event.
    EXPECT_EQ(field.StrokeInProgress()->size(), 1u + GlyphDrawCore::kMaxSamplesPerDrag);
}

TEST_F(GlyphDrawCoreTest, TinySampleDistanceKeepsRawPoints)
{
    // With a spacing of 0 stepping towards the finger could never arrive, so each drag stores the
    // finger position itself.
    field.sampleDistance = 0.0f;
    field.BeginDrag({0, 0}, true);
    field.Drag({0.001f, 0}, true);
    field.Drag({0.001f, 0}, true);
    // The press and both drags are stored, although the second drag repeats the first.
    EXPECT_EQ(field.StrokeInProgress()->size(), 3u);
    // Raw points do not advance the sampling position, which stays at the press.
    EXPECT_EQ(field.PrevPos(), Vec2(0, 0));
}

TEST_F(GlyphDrawCoreTest, StrokesOfTwoPointsAreRecordedAndShorterOnesDiscarded)
{
    field.BeginDrag({0, 0}, true);
    field.Drag({0.06f, 0}, true); // one sample at 0.05
    field.EndDrag({0.06f, 0}, true);
    ASSERT_NE(field.PendingStrokes(), nullptr);
    ASSERT_EQ(field.PendingStrokes()->size(), 1u);
    // The points are 0, 0.05 and the release at 0.06.
    EXPECT_EQ((*field.PendingStrokes())[0]->Length(), 3); // the end point is appended
    EXPECT_EQ(strokeDraws, std::vector<int>{1});

    // The move of 0.01 is below the spacing, so only the press point exists at release. A single
    // point is discarded even though the release lies inside the field.
    field.BeginDrag({0.2f, 0.2f}, true);
    field.Drag({0.21f, 0.2f}, true);
    field.EndDrag({0.21f, 0.2f}, true);
    EXPECT_EQ(field.PendingStrokes()->size(), 1u);
    ASSERT_FALSE(pointDraws.empty());
    EXPECT_FALSE(pointDraws.back()); // told with no array
    EXPECT_EQ(field.StrokeInProgress(), nullptr);

    // Two sampled points are enough; an end outside the field adds nothing.
    field.BeginDrag({0, 0}, true);
    field.Drag({0.06f, 0}, true);
    field.EndDrag({0.7f, 0}, false);
    ASSERT_EQ(field.PendingStrokes()->size(), 2u);
    EXPECT_EQ((*field.PendingStrokes())[1]->Length(), 2);
    // The discarded stroke in between raised no stroke event; only the two recorded ones did.
    EXPECT_EQ(strokeDraws, (std::vector<int>{1, 2}));
}

TEST_F(GlyphDrawCoreTest, PressOutsideStartsEmptyAndSamplesFromTheOldPosition)
{
    field.BeginDrag({0, 0}, true);
    field.Drag({0.12f, 0}, true);
    field.EndDrag({0.12f, 0}, true);
    // Kept to show that a press outside the field does not move the sampling position.
    const Vec2 last = field.PrevPos();

    field.BeginDrag({0.9f, 0.9f}, false);
    EXPECT_TRUE(field.StrokeInProgress()->empty());
    EXPECT_EQ(field.PrevPos(), last);
    field.EndDrag({0.9f, 0.9f}, false); // never entered: discarded
    EXPECT_EQ(field.PendingStrokes()->size(), 1u);

    field.BeginDrag({0.9f, 0.9f}, false);
    field.Drag({0.1f, 0.2f}, true);
    ASSERT_FALSE(field.StrokeInProgress()->empty());
    // The first sample lies one spacing from the position left by the previous stroke, not from
    // the press outside or from the point of entry.
    EXPECT_NEAR(Vec2::Distance(field.StrokeInProgress()->front(), last), 0.05f, 1e-6f);
}

TEST_F(GlyphDrawCoreTest, TapCastsPendingStrokesOnlyWhenIdle)
{
    UseDigitSet();
    field.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
    // Builds the method up front from the matchingMethod set above.
    field.Start();
    field.Click();
    EXPECT_TRUE(casts.empty()); // nothing pending

    DrawPolyline({{0, -0.4f}, {0, -0.2f}, {0, 0}, {0, 0.2f}, {0, 0.4f}});
    // An unfinished stroke has to block the tap, although a finished one is already pending.
    field.BeginDrag({0.1f, 0.1f}, true);
    field.Click(); // a stroke is in progress
    EXPECT_TRUE(casts.empty());
    field.EndDrag({0.1f, 0.1f}, true); // one point: discarded
    field.Click();
    ASSERT_EQ(casts.size(), 1u);
    // Slot 0 of the set is empty, so the first template reports index 1.
    EXPECT_EQ(casts[0].index, 1);
    ASSERT_TRUE(casts[0].match);
    EXPECT_TRUE(casts[0].match->Valid());
    // The event hands out the same match object that the field keeps as currentMatch.
    EXPECT_EQ(casts[0].match, field.currentMatch);
    // The target is held as a plain glyph, so the number is reachable only through a cast to the
    // extension type.
    auto* number = dynamic_cast<GlyphNumberExtension*>(casts[0].match->target.get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->numberRepresentation, 1);
    EXPECT_EQ(field.castedGlyph->name, "NewGlyph [Answer]");
    EXPECT_TRUE(field.PendingStrokes()->empty());

    // With castOnTap off the tap leaves the pending stroke uncast, so the count stays at 1.
    field.castOnTap = false;
    DrawPolyline({{0, -0.4f}, {0, 0.4f}});
    field.Click();
    EXPECT_EQ(casts.size(), 1u);
}

TEST_F(GlyphDrawCoreTest, CastNormalisesThePendingStrokesInPlace)
{
    UseDigitSet();
    field.matchingMethod = Matching_Method::SqrDistanceDTWMatchingMethod;
    const StrokeArray* shown = nullptr;
    StrokeArray handedOut;
    // Copying the array copies only the stroke pointers, so handedOut shares its strokes with the
    // field and shows what the cast does to them. The null check keeps the last real array if an
    // event comes without one.
    field.OnStrokeDraw.AddListener([&](const StrokeArray* strokes) {
        shown = strokes;
        if (strokes)
            handedOut = *strokes;
    });
    DrawPolyline({{0.3f, 0}, {0.3f, 0.2f}, {0.3f, 0.4f}});
    EXPECT_TRUE(field.Cast());
    ASSERT_EQ(handedOut.size(), 1u);
    // The drawn line runs from y = 0 to 0.4 at x = 0.3. Its centre is (0.3, 0.2) and its longer
    // side 0.4, so the first point becomes (0, (0 - 0.2) / 0.4) = (0, -0.5).
    EXPECT_NEAR((*handedOut[0])[0].y, -0.5f, 1e-6f); // the stroke a display holds was normalised
    EXPECT_NEAR((*handedOut[0])[0].x, 0.0f, 1e-6f);
    EXPECT_FALSE(field.Cast()); // twice in a row: nothing pending
    EXPECT_EQ(casts.size(), 1u);
    (void)shown;
}

TEST_F(GlyphDrawCoreTest, StrokeCountThatNoTemplateSharesRaisesMinusOne)
{
    UseDigitSet();
    field.matchingMethod = Matching_Method::SqrMemoryMatchingMethod;
    DrawPolyline({{-0.4f, 0}, {0.4f, 0}});
    DrawPolyline({{-0.4f, 0.2f}, {0.4f, 0.2f}});
    DrawPolyline({{-0.4f, 0.4f}, {0.4f, 0.4f}});
    // The templates have one and two strokes, the drawing three. Cast still returns true: the
    // result tells that a glyph was cast, not that it matched.
    EXPECT_TRUE(field.Cast());
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].index, -1);
    EXPECT_EQ(casts[0].match, nullptr);
    EXPECT_EQ(field.currentMatch, nullptr);
}

TEST_F(GlyphDrawCoreTest, NoMethodOrNoSetCastsSilently)
{
    DrawPolyline({{0, -0.4f}, {0, 0.4f}});
    // The strokes are used up and the glyph is stored, but without a method there is nothing to
    // report and no event is raised.
    EXPECT_TRUE(field.Cast()); // matchingMethod None
    EXPECT_TRUE(casts.empty());
    ASSERT_TRUE(field.castedGlyph);
    EXPECT_TRUE(field.PendingStrokes()->empty());

    field.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
    DrawPolyline({{0, -0.4f}, {0, 0.4f}});
    EXPECT_TRUE(field.Cast()); // no target set
    EXPECT_TRUE(casts.empty());
    // The cast built the method although there was no set to match against.
    EXPECT_NE(field.CurrentMethod(), nullptr);

    field.SetMethod(Matching_Method::LegendreMatchingMethod); // no generator: no method
    EXPECT_EQ(field.CurrentMethod(), nullptr);
    // Casting a null glyph returns false and also clears the glyph kept from the cast before.
    EXPECT_FALSE(field.Cast(nullptr));
    EXPECT_EQ(field.castedGlyph, nullptr);
}

TEST_F(GlyphDrawCoreTest, EveryCastSeesTheSetAsItIsThen)
{
    // The field hands the method the same template array while the set is unchanged; a set
    // whose glyphs were replaced, reordered or swapped for another set must be seen at once,
    // also by a method that caches per template array.
    struct MethodRow
    {
        const char* name;
        Matching_Method method;
        Series_Generator generator;
    };
    const MethodRow rows[] = {
        {"SqrDistance", Matching_Method::SqrDistanceMatchingMethod, Series_Generator::None},
        {"Legendre", Matching_Method::LegendreMatchingMethod, Series_Generator::LegendreSeries},
    };
    for (const MethodRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        casts.clear();
        UseDigitSet();
        // The generator has to be set first, because SetMethod builds the method at once and the
        // Legendre method cannot be built without one.
        field.generator = row.generator;
        field.SetMethod(row.method);
        const GlyphPtr one = (*field.targetGlyphSet)[1];
        const GlyphPtr tee = (*field.targetGlyphSet)[2];
        DrawPolyline({{0, -0.4f}, {0, 0.4f}});
        ASSERT_TRUE(field.Cast());
        field.targetGlyphSet->SetGlyphs({one, nullptr, tee}); // reordered
        // With true and nothing pending, the last cast glyph is matched again, so the same drawing
        // meets each version of the set.
        field.PerformCast(true);
        field.targetGlyphSet->SetGlyphs({tee}); // no one-stroke template left
        field.PerformCast(true);
        field.targetGlyphSet = std::make_shared<GlyphSet>(GlyphArray{tee, one}); // another set
        field.PerformCast(true);
        field.PerformCast(true); // unchanged
        ASSERT_EQ(casts.size(), 5u);
        // The one-stroke template sits at 1 in the first set, at 0 after the reordering, is absent
        // from the third, and is at 1 in the new set, which is cast twice.
        const int expected[] = {1, 0, -1, 1, 1};
        for (std::size_t k = 0; k < casts.size(); ++k)
        {
            SCOPED_TRACE("cast " + std::to_string(k));
            EXPECT_EQ(casts[k].index, expected[k]);
            // Comparing the target too shows up a stale template array that happens to give the
            // right index.
            EXPECT_EQ(casts[k].match ? casts[k].match->target : nullptr, expected[k] == -1 ? nullptr : one);
        }
    }
}

TEST_F(GlyphDrawCoreTest, PerformCastRecastsTheLastGlyph)
{
    UseDigitSet();
    field.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
    DrawPolyline({{0, -0.4f}, {0, 0.4f}});
    field.PerformCast(false);
    ASSERT_EQ(casts.size(), 1u);
    // With false and nothing pending, no recast takes place; the call with true below repeats the
    // glyph with the newly chosen method.
    field.PerformCast(false);
    EXPECT_EQ(casts.size(), 1u);
    field.SetMethod(Matching_Method::SqrDistanceDTWMatchingMethod);
    field.PerformCast(true);
    ASSERT_EQ(casts.size(), 2u);
    EXPECT_EQ(casts[1].index, 1);
}

TEST_F(GlyphDrawCoreTest, ClearInputForgetsStrokesButKeepsTheLastCast)
{
    UseDigitSet();
    field.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
    DrawPolyline({{0, -0.4f}, {0, 0.4f}});
    field.Cast();
    const GlyphPtr glyph = field.castedGlyph;
    DrawPolyline({{0, -0.4f}, {0, 0.4f}});
    field.BeginDrag({0, 0}, true);
    // Counts both kinds of draw event together, to show below that ClearInput raises neither.
    const std::size_t drawsBefore = pointDraws.size() + strokeDraws.size();
    field.ClearInput();
    EXPECT_EQ(field.StrokeInProgress(), nullptr);
    EXPECT_TRUE(field.PendingStrokes()->empty());
    EXPECT_EQ(field.castedGlyph, glyph);
    EXPECT_TRUE(field.currentMatch);
    EXPECT_EQ(pointDraws.size() + strokeDraws.size(), drawsBefore);
    EXPECT_FALSE(field.Cast());
}

TEST_F(GlyphDrawCoreTest, ThresholdProperty)
{
    struct Case
    {
        const char* name;
        Matching_Method method;
        bool built;
        float expected;
    };
    // A method not yet built reports the default of its kind, 1.6 for Legendre and 0.09 for the
    // point method, while None returns the field's own value.
    const Case cases[] = {
        {"point method unbuilt", Matching_Method::SqrDistanceMatchingMethod, false, 0.09f},
        {"legendre unbuilt", Matching_Method::LegendreMatchingMethod, false, 1.6f},
        {"none reads the field", Matching_Method::None, false, 0.09f},
        {"built dtw", Matching_Method::SqrDistanceDTWMatchingMethod, true, 0.09f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GlyphDrawCore f;
        f.matchingMethod = c.method;
        if (c.built)
            f.Start();
        f.SetThreshold(0.5f); // ignored without the override
        EXPECT_FLOAT_EQ(f.Threshold(), c.expected);
    }

    GlyphDrawCore f;
    f.generator = Series_Generator::LegendreSeries;
    f.overrideThreshold = true;
    f.threshold = 0.2f;
    // The override is already on, so the method is built with 0.2 instead of its default.
    f.SetMethod(Matching_Method::LegendreMatchingMethod);
    ASSERT_NE(f.CurrentMethod(), nullptr);
    EXPECT_FLOAT_EQ(f.CurrentMethod()->threshold, 0.2f);
    // A negative value is clamped to 0 and reaches the stored field and the method already built.
    f.SetThreshold(-1.0f);
    EXPECT_FLOAT_EQ(f.threshold, 0.0f);
    EXPECT_FLOAT_EQ(f.CurrentMethod()->threshold, 0.0f);
    EXPECT_FLOAT_EQ(f.Threshold(), 0.0f);
}

TEST_F(GlyphDrawCoreTest, PropertiesClampAndRebuild)
{
    // Alpha is held within 0 to 1; the Sobolev factor only has a lower limit of 0.
    field.SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(field.Alpha(), 1.0f);
    field.SetAlpha(-0.5f);
    EXPECT_FLOAT_EQ(field.Alpha(), 0.0f);
    field.SetSobolevFactor(-2.0f);
    EXPECT_FLOAT_EQ(field.SobolevFactor(), 0.0f);

    field.SetMethod(Matching_Method::SqrMemoryMatchingMethod);
    EXPECT_NE(field.CurrentMethod(), nullptr);
    field.SetAlpha(0.3f); // memory methods are dropped, rebuilt at the next cast
    EXPECT_EQ(field.CurrentMethod(), nullptr);
    EXPECT_EQ(field.Method(), Matching_Method::SqrMemoryMatchingMethod);

    field.SetMethod(Matching_Method::LegendreMatchingMethod);
    EXPECT_EQ(field.CurrentMethod(), nullptr);
    field.SetSeriesGenerator(Series_Generator::LegendreSobolevSeries); // rebuilds at once
    ASSERT_NE(field.CurrentMethod(), nullptr);
    // The 0 in the name is the Sobolev factor clamped from -2 above.
    EXPECT_EQ(field.CurrentMethod()->Name(), "Legendre-Sobolev Series(12, 0)");
    // As with alpha, a changed factor drops the method that was built with the old one.
    field.SetSobolevFactor(0.5f);
    EXPECT_EQ(field.CurrentMethod(), nullptr);
    field.SetSeriesGenerator(Series_Generator::LegendreSeries);
    ASSERT_NE(field.CurrentMethod(), nullptr);
    EXPECT_EQ(field.CurrentMethod()->Name(), "Legendre Series(12)");

    // A value outside the enumeration yields no method, yet it is stored and read back unchanged.
    field.SetMethod(static_cast<Matching_Method>(9));
    EXPECT_EQ(field.CurrentMethod(), nullptr);
    EXPECT_EQ(static_cast<int>(field.Method()), 9);
}

TEST_F(GlyphDrawCoreTest, ScribbleFarLongerThanEveryTemplateIsNotMatched)
{
    // A zigzag of 40 lines across the field is a scribble, over 30 times as long as the one-stroke
    // template: every method gives it the no-match verdict without matching it, while a
    // drawing three times as long as the template is still matched.
    struct MethodRow
    {
        const char* name;
        Matching_Method method;
        Series_Generator generator;
    };
    const MethodRow rows[] = {
        {"SqrDistance", Matching_Method::SqrDistanceMatchingMethod, Series_Generator::None},
        {"DTW", Matching_Method::SqrDistanceDTWMatchingMethod, Series_Generator::None},
        {"Legendre", Matching_Method::LegendreMatchingMethod, Series_Generator::LegendreSeries},
    };
    std::vector<Vec2> scribble;
    // The 41 points alternate between x = -0.4 and 0.4 while y climbs from -0.5 to 0.5. Each line
    // is about 0.8 long, so the scribble measures about 32 against the template's 1.
    for (int k = 0; k <= 40; ++k)
        scribble.push_back({k % 2 ? 0.4f : -0.4f, -0.5f + static_cast<float>(k) / 40.0f});
    for (const MethodRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        casts.clear();
        UseDigitSet();
        field.generator = row.generator;
        field.SetMethod(row.method);
        // Passing a glyph directly bypasses the pending strokes. CreateGlyph normalises and
        // resamples it, so its length compares with the template's.
        ASSERT_TRUE(field.Cast(Glyph::CreateGlyph({MakeStroke(Densify(scribble))}, field.sampleDistance)));
        ASSERT_EQ(casts.size(), 1u);
        EXPECT_EQ(casts[0].index, -1);
        EXPECT_EQ(casts[0].match, nullptr);
        EXPECT_EQ(field.currentMatch, nullptr);

        // Up, down and up again: three times the template's length, an odd but possible 1.
        ASSERT_TRUE(field.Cast(Glyph::CreateGlyph(
            {MakeStroke(Densify({{0, -0.5f}, {0.01f, 0.5f}, {0.0f, -0.5f}, {0.01f, 0.49f}}))}, field.sampleDistance)));
        ASSERT_EQ(casts.size(), 2u);
        EXPECT_EQ(casts[1].index, 1);
        ASSERT_NE(casts[1].match, nullptr);
    }
}
