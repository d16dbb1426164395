// Properties every matching method shares, run over all of them.
#include <gtest/gtest.h>

#include <functional>

#include "recognition/core/LegendreMatchingMethod.h"
#include "recognition/core/LegendreSobolevSeries.h"
#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "recognition/core/SqrMemoryMatchingMethod.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using namespace Scrivio::InkMatch::testing;

namespace
{
// Templates and drawings share this spacing, so the same shape resamples to the same number of
// points in both.
constexpr float kSampleDistance = 0.05f;

// Test parameters are copied, which a unique_ptr does not allow, so a case carries a factory and
// each test builds its own method.
struct MethodCase
{
    const char* name;
    std::function<std::unique_ptr<MatchingMethod>()> make;
};

// gtest prints parameters with this operator; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const MethodCase& c)
{
    return os << c.name;
}

/// Raw ink of a few digit-like shapes (any frame), one or two strokes each. No stroke's
/// normalised length is a whole number of sample distances: there the resampled point count
/// flips with the last bit of rounding.
std::vector<StrokeArray> RawShapes()
{
    // The order matters: the tests expect MultiMatch to return a shape's position in this list.
    // The first three shapes have one stroke, the last two have two.
    return {
        {MakeStroke(Densify({{0, 0}, {0, 10}}))},                                  // one
        {MakeStroke(Densify({{0, 10}, {6, 10}, {1, 0}}))},                          // seven
        {MakeStroke(Densify({{0, 8}, {3, 10}, {6, 8}, {0, 0}, {6, 0}}))},           // two
        {MakeStroke(Densify({{4, 10}, {0, 3}, {6, 3}})), MakeStroke(Densify({{4, 6}, {4, 0}}))}, // four
        {MakeStroke(Densify({{0, 10}, {6.3f, 10}})), MakeStroke(Densify({{3.1f, 10}, {3.1f, 0}}))}, // tee
    };
}

/// Templates as a drawing field expects them: normalised and resampled.
GlyphArrayPtr Templates()
{
    GlyphArray glyphs;
    for (const StrokeArray& strokes : RawShapes())
        glyphs.push_back(Glyph::CreateGlyph(CopyStrokes(strokes), kSampleDistance));
    return std::make_shared<const GlyphArray>(glyphs);
}

/// A drawing of shape `index`, transformed in its raw frame, cast as a field casts it.
/// `wobble` pushes every other point sideways, so that costs are not zero.
GlyphPtr Drawing(std::size_t index, float scale, Vec2 offset, bool reverseStrokes = false, bool swapOrder = false,
                 bool wobble = false)
{
    // All changes are made to raw ink before CreateGlyph normalises and resamples it, so scale and
    // offset should cancel out, while wobble, direction and stroke order remain.
    StrokeArray strokes = CopyStrokes(RawShapes()[index]);
    for (StrokePtr& s : strokes)
    {
        // Must come before Scale, so that the wobble grows with the drawing: at scale 37.5 the
        // shift of 0.2 becomes 7.5, and the normalised shape stays the same.
        for (std::size_t k = 0; wobble && k < s->points.size(); ++k)
            s->points[k].x += (k % 2 ? 0.2f : -0.2f);
        s->Scale({scale, scale});
        s->Translate(offset);
        // The loop variable is a reference, so this replaces the stroke in the array.
        if (reverseStrokes)
            s = s->Inverse();
    }
    if (swapOrder)
        std::reverse(strokes.begin(), strokes.end());
    return Glyph::CreateGlyph(strokes, kSampleDistance);
}

// gtest builds a new fixture for each test, so no method carries cached templates from one test to
// another.
class AllMethods : public ::testing::TestWithParam<MethodCase>
{
protected:
    /// A cost this small is zero up to rounding (the Legendre costs grow with the point count).
    float Negligible() const { return method->threshold * 0.01f; }

    std::unique_ptr<MatchingMethod> method = GetParam().make();
    GlyphArrayPtr templates = Templates();
};
} // namespace

TEST_P(AllMethods, IdenticalInkCostsZero)
{
    for (std::size_t k = 0; k < templates->size(); ++k)
    {
        SCOPED_TRACE("shape " + std::to_string(k));
        GlyphMatchPtr best;
        const int index = method->MultiMatch(Drawing(k, 1.0f, {}), templates, best);
        EXPECT_EQ(index, static_cast<int>(k));
        ASSERT_TRUE(best);
        // The bound follows the cost scale of the method: 0.0009 for a threshold of 0.09, 0.016
        // for 1.6.
        EXPECT_NEAR(best->Cost(), 0.0f, Negligible());
        EXPECT_TRUE(best->Valid());
        // Compares pointers: the match must refer to the very glyph in the array, not to an equal
        // one.
        EXPECT_EQ(best->target, (*templates)[k]);
    }
}

TEST_P(AllMethods, TranslationAndScalingOfTheSourceChangeNothing)
{
    for (std::size_t k = 0; k < templates->size(); ++k)
    {
        GlyphMatchPtr plain, moved;
        // Both drawings wobble, because two costs of zero would agree even if scaling were handled
        // wrongly.
        const int plainIndex = method->MultiMatch(Drawing(k, 1.0f, {}, false, false, true), templates, plain);
        const int movedIndex =
            method->MultiMatch(Drawing(k, 37.5f, {-250, 900}, false, false, true), templates, moved);
        SCOPED_TRACE("shape " + std::to_string(k));
        EXPECT_EQ(plainIndex, movedIndex);
        ASSERT_TRUE(plain && moved);
        // Guards the comparison below, which would prove nothing with costs near zero.
        EXPECT_GT(plain->Cost(), Negligible());
        EXPECT_NEAR(plain->Cost(), moved->Cost(), Negligible());
    }
}

TEST_P(AllMethods, ReversedStrokesAndSwappedOrderStillMatch)
{
    for (std::size_t k = 0; k < templates->size(); ++k)
    {
        SCOPED_TRACE("shape " + std::to_string(k));
        GlyphMatchPtr best;
        // Points run backwards here, with the strokes in template order. The swapped drawing below
        // does the opposite, so each change is tested alone.
        EXPECT_EQ(method->MultiMatch(Drawing(k, 1.0f, {}, true), templates, best), static_cast<int>(k));
        ASSERT_TRUE(best);
        EXPECT_NEAR(best->Cost(), 0.0f, Negligible());
        GlyphPtr swapped = Drawing(k, 1.0f, {}, false, true);
        EXPECT_EQ(method->MultiMatch(swapped, templates, best), static_cast<int>(k));
        ASSERT_TRUE(best);
        EXPECT_NEAR(best->Cost(), 0.0f, Negligible());
        // Only "four" and "tee" have a second stroke; for the others the swap changes nothing.
        if (swapped->Length() == 2)
        {
            // Source stroke 0 is the template's stroke 1 and vice versa.
            EXPECT_EQ(best->StrokeMatches()[0].b, (*(*templates)[k])[1]);
            EXPECT_EQ(best->StrokeMatches()[1].b, (*(*templates)[k])[0]);
        }
    }
}

TEST_P(AllMethods, StrokeCountMismatchGivesNoMatch)
{
    // No template has three strokes, so the search must fail for all of them.
    GlyphPtr threeStrokes = Glyph::CreateGlyph(
        {MakeStroke(Densify({{0, 0}, {1, 0}})), MakeStroke(Densify({{0, 1}, {1, 1}})),
         MakeStroke(Densify({{0, 2}, {1, 2}}))},
        kSampleDistance);
    GlyphMatchPtr best;
    EXPECT_EQ(method->MultiMatch(threeStrokes, templates, best), -1);
    EXPECT_FALSE(best);
    // Matching one pair directly must refuse as well, not only the search over all templates.
    EXPECT_FALSE(method->Match(threeStrokes, (*templates)[0]));
}

TEST_P(AllMethods, DistortedDrawingPicksTheRightShape)
{
    for (std::size_t k = 0; k < templates->size(); ++k)
    {
        SCOPED_TRACE("shape " + std::to_string(k));
        GlyphMatchPtr best;
        // The wobble must raise the cost without changing which shape wins.
        EXPECT_EQ(method->MultiMatch(Drawing(k, 1.0f, {}, false, false, true), templates, best), static_cast<int>(k));
        ASSERT_TRUE(best);
        EXPECT_GT(best->Cost(), 0.0f);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores. The Legendre costs lie on another scale than the squared distances, hence
// 1.6 against 0.09.
INSTANTIATE_TEST_SUITE_P(
    InkMatch, AllMethods,
    ::testing::Values(
        MethodCase{"SqrDistance", [] { return std::make_unique<SqrDistanceMatchingMethod>(0.09f); }},
        MethodCase{"SqrMemory", [] { return std::make_unique<SqrMemoryMatchingMethod>(0.5f, 0.09f); }},
        MethodCase{"DTW", [] { return std::make_unique<SqrDistanceDTWMatchingMethod>(0.09f); }},
        MethodCase{"DTWMemory", [] { return std::make_unique<SqrDTWMatchingMemoryCostMethod>(0.5f, 0.09f); }},
        MethodCase{"Legendre", [] { return std::make_unique<LegendreMatchingMethod>(12, 1.6f); }},
        MethodCase{"LegendreSobolev",
                   [] {
                       // Takes the constructor that is given a series, whereas the plain Legendre
                       // case passes only a degree.
                       return std::make_unique<LegendreMatchingMethod>(
                           std::make_shared<LegendreSobolevSeries>(12, 1.0f), 1.6f);
                   }}),
    [](const ::testing::TestParamInfo<MethodCase>& row) { return std::string(row.param.name); });
