/*
 * Pins the numbers and the caching behind Legendre ink matching. A series turns a stroke into
 * degree + 1 coefficients, and the matching method compares glyphs through them; two local
 * subclasses open protected members and count calls. The tests climb from polynomial tables, norms
 * and moments to stroke pairing, point correspondences and template reuse. Tests that call Compute
 * on a series themselves call Init first, while those going through the matching method leave that
 * to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "recognition/core/ArgumentError.h"
#include "recognition/core/LegendreMatchingMethod.h"
#include "recognition/core/LegendreSobolevSeries.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using Scrivio::InkMatch::testing::MakeGlyph;
using Scrivio::InkMatch::testing::MakeStroke;

namespace
{
// Opens the protected operations to the tests and counts coefficient computations.
template <typename Base>
class OpenSeries : public Base
{
public:
    using Base::Base;
    using Base::LegendreSqrNorm;
    using Base::PolyInnerProduct;
    // The base is a template parameter, so its members are found only through this->.
    const std::vector<float>& XMoments() const { return this->xMomentIntegrals; }
    const std::vector<float>& YMoments() const { return this->yMomentIntegrals; }
    int computed = 0;

protected:
    // Runs once per stroke, so `computed` counts strokes, not glyphs. The cache test uses glyphs
    // of one stroke to make the two equal.
    void GetMoments(const Stroke& stroke) override
    {
        ++computed;
        Base::GetMoments(stroke);
    }
};

class CountingMethod : public LegendreMatchingMethod
{
public:
    using LegendreMatchingMethod::LegendreMatchingMethod;
    int setTargetsCalls = 0;
    // Counts how often MultiMatch hands over a target array, which shows whether it took the array
    // for the one it already holds.
    void SetTargets(const GlyphArrayPtr& targets) override
    {
        ++setTargetsCalls;
        LegendreMatchingMethod::SetTargets(targets);
    }
    using LegendreMatchingMethod::MatchStrokes;
    // Reads what MatchStrokes decided for a pair of strokes, so it is meaningful only after that
    // call.
    bool DirectMatch(int i, int j) const { return directMatch(i, j); }
    GlyphCoefficients Coefficients(const Glyph& g) { return ComputeGlyph(g); }
};
} // namespace

TEST(LegendreSeries, DegreeIsLimitedBetweenTwoAndTwenty)
{
    for (int degree : {1, 21, -3, 0})
    {
        SCOPED_TRACE(degree);
        try
        {
            // Written as try and catch because the message is pinned too, which EXPECT_THROW
            // cannot check. The failure line is reached only if the constructor returns.
            LegendreSeries series(degree);
            ADD_FAILURE() << "no error raised";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(e.what(), "Legendre Series degree has been limited between 2 and 20.");
        }
        // The limit must also hold through the derived series and through the method that builds
        // its own series from a degree.
        EXPECT_THROW(LegendreSobolevSeries(degree, 1.0f), ArgumentError);
        EXPECT_THROW(LegendreMatchingMethod(degree, 1.6f), ArgumentError);
    }
    // Both ends of the range are allowed.
    EXPECT_NO_THROW(LegendreSeries(2));
    EXPECT_NO_THROW(LegendreSeries(20));
}

TEST(LegendreSeries, PolynomialTableNormsAndInnerProducts)
{
    OpenSeries<LegendreSeries> series(12);
    const auto& table = series.LegendrePolynomials();
    ASSERT_EQ(table.size(), 13u);
    // Row k lists the coefficients of P_k by rising power: P_2 = (3x^2 - 1) / 2 gives {-0.5, 0,
    // 1.5}.
    EXPECT_EQ(table[2], (std::vector<float>{-0.5f, 0.0f, 1.5f}));
    EXPECT_EQ(table[3], (std::vector<float>{0.0f, -1.5f, 0.0f, 2.5f}));
    for (std::size_t k = 0; k < table.size(); ++k)
    {
        SCOPED_TRACE(k);
        ASSERT_EQ(table[k].size(), k + 1);
        float atOne = 0;
        for (float c : table[k])
            atOne += c;
        // The tolerance is wide because the coefficients of high degrees are large with
        // alternating signs, so their float sum loses digits.
        EXPECT_NEAR(atOne, 1.0f, 1e-3f); // P_k(1) = 1
    }
    EXPECT_TRUE(series.LegendreSqrNorms().empty()); // filled by Init only
    series.Init();
    // Over [-1, 1] the squared norm of P_k is 2 / (2k + 1): 2 for k = 0, 2/3 for k = 1, 2/5 for k
    // = 2 and 2/11 for k = 5.
    EXPECT_FLOAT_EQ(series.LegendreSqrNorms()[0], 2.0f);
    EXPECT_FLOAT_EQ(series.LegendreSqrNorms()[1], 2.0f / 3.0f);
    EXPECT_NEAR(series.PolyInnerProduct(2, 2), 2.0f / 5.0f, 1e-6f);
    EXPECT_NEAR(series.PolyInnerProduct(5, 5), 2.0f / 11.0f, 1e-5f);
    EXPECT_NEAR(series.PolyInnerProduct(2, 4), 0.0f, 1e-6f);
    // P_1 * P_2 has odd powers only, which integrate to exactly 0 over a symmetric range, so no
    // tolerance is needed. P_2 * P_4 above reaches 0 only by cancelling terms.
    EXPECT_EQ(series.PolyInnerProduct(1, 2), 0.0f);

    OpenSeries<LegendreSobolevSeries> sobolev(12, 1.0f);
    // The Sobolev product adds mu times the integral of the derivatives' product. P_0 is constant,
    // so its norm stays 2. These calls work without Init.
    EXPECT_FLOAT_EQ(sobolev.LegendreSqrNorm(0), 2.0f);
    EXPECT_FLOAT_EQ(sobolev.LegendreSqrNorm(1), 2.0f / 3.0f + 2.0f);
    // Integral of P_1' P_1' = 2, of P_2' P_2' = integral of 9 x^2 = 6.
    EXPECT_NEAR(sobolev.PolyInnerProduct(1, 1), 2.0f / 3.0f + 2.0f, 1e-6f);
    EXPECT_NEAR(sobolev.PolyInnerProduct(2, 2), 2.0f / 5.0f + 6.0f, 1e-5f);
    EXPECT_NEAR(sobolev.PolyInnerProduct(0, 2), 0.0f, 1e-6f);
}

TEST(LegendreSeries, TwoPointStrokeMomentsAndCoefficients)
{
    OpenSeries<LegendreSeries> series(12);
    series.Init();
    const std::vector<Vec2> c = series.Compute(*MakeStroke({{0, 0}, {1, 0}}));
    ASSERT_EQ(c.size(), 13u);
    // These values equal the trapezoid rule with the end points at t = -1 and t = 1: power 0 gives
    // (0 + 1) / 2 * 2 = 1, power 1 gives (0 * -1 + 1 * 1) / 2 * 2 = 1.
    EXPECT_FLOAT_EQ(series.XMoments()[0], 1.0f);
    EXPECT_FLOAT_EQ(series.XMoments()[1], 1.0f);
    EXPECT_FLOAT_EQ(series.YMoments()[0], 0.0f);
    // Each coefficient is the polynomial applied to the moments, divided by its squared norm: 1 /
    // 2 = 0.5 and 1 / (2/3) = 1.5.
    EXPECT_FLOAT_EQ(c[0].x, 0.5f);
    EXPECT_FLOAT_EQ(c[1].x, 1.5f);
    EXPECT_FLOAT_EQ(c[0].y, 0.0f);
}

TEST(LegendreSeries, ToStringAndNames)
{
    EXPECT_EQ(LegendreSeries(12).ToString(), "Legendre Series(12)");
    // The weight prints in its short form, "1" and not "1.000000".
    EXPECT_EQ(LegendreSobolevSeries(12, 1.0f).ToString(), "Legendre-Sobolev Series(12, 1)");
    EXPECT_EQ(LegendreSobolevSeries(3, 0.1f).ToString(), "Legendre-Sobolev Series(3, 0.1)");
    EXPECT_EQ(LegendreMatchingMethod(std::make_shared<LegendreSobolevSeries>(12, 0.5f), 1.6f).Name(),
              "Legendre-Sobolev Series(12, 0.5)");
    EXPECT_EQ(LegendreMatchingMethod(12, 1.6f).Name(), "Legendre Series(12)");
    // A null generator is accepted at construction and shows up as a placeholder name.
    EXPECT_EQ(LegendreMatchingMethod(nullptr, 1.6f).Name(), "[NullGenerator]");
    EXPECT_FLOAT_EQ(LegendreMatchingMethod::defaultThreshold, 1.6f);
}

TEST(LegendreSobolevSeries, MomentsSurviveAStrokeThroughTheMiddleAndEmptyStrokes)
{
    // Three points put t = 0 on the middle one, where the weight formula divides zero by zero.
    OpenSeries<LegendreSobolevSeries> series(6, 1.0f);
    series.Init();
    for (const Vec2& c : series.Compute(*MakeStroke({{0, 0}, {0.5f, 1}, {1, 0}})))
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    // An empty stroke still yields degree + 1 = 7 entries, so callers can index the result as
    // usual.
    const std::vector<Vec2> empty = series.Compute(Stroke());
    ASSERT_EQ(empty.size(), 7u);
    EXPECT_EQ(empty[3], Vec2(0, 0));
    // Boundary term for (0,0) -> (1,0) with mu 1: M_1 gains 1 * (1 - 1 * 0) = 1 beyond the plain 1.
    series.Compute(*MakeStroke({{0, 0}, {1, 0}}));
    // M_0 gets no extra term, since a constant has no derivative. The value also shows that
    // moments do not add up over the earlier Compute calls.
    EXPECT_FLOAT_EQ(series.XMoments()[0], 1.0f);
    EXPECT_FLOAT_EQ(series.XMoments()[1], 2.0f);
}

TEST(LegendreMatchingMethod, ReversedStrokeMatchesThroughTheReversedCoefficients)
{
    CountingMethod method(12, 1.6f);
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {0.3f, 0.1f}, {0.6f, 0.5f}, {0.5f, 1}})});
    GlyphPtr src = MakeGlyph({MakeStroke({{0.5f, 1}, {0.6f, 0.5f}, {0.3f, 0.1f}, {0, 0}})});
    const auto pairing = method.MatchStrokes(method.Coefficients(*src), method.Coefficients(*tgt));
    ASSERT_TRUE(pairing);
    // False means the pair was matched through the reversed coefficients.
    EXPECT_FALSE(method.DirectMatch(0, 0));

    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->Cost(), 0.0f, 0.01f); // rounding only, against a threshold of 1.6
    // The source is walked backwards, so its last point pairs with the target's first and the ink
    // does not flip while morphing.
    EXPECT_EQ(m->StrokeMatches()[0].aIndices, (std::vector<int>{3, 2, 1, 0}));
    // A reversed pair of p points weighs p * (degree + 1).
    EXPECT_FLOAT_EQ(m->StrokeMatches()[0].weight, 4.0f * 13.0f);
}

TEST(LegendreMatchingMethod, MorphingPairsWalkTheLongerStroke)
{
    CountingMethod method(4, 1.6f);
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    GlyphPtr tgt = MakeGlyph({MakeStroke({{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}})});
    GlyphMatchPtr m = method.Match(src, tgt);
    ASSERT_TRUE(m);
    const auto& pairing = m->StrokeMatches()[0];
    // Target point k lies k / 4 along the stroke. 0, 0.25 and 0.5 go to source point 0, 0.75 and 1
    // to point 1, so the tie in the middle takes the lower index.
    EXPECT_EQ(pairing.aIndices, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(pairing.bIndices, (std::vector<int>{0, 1, 2, 3, 4}));
    // A direct pair weighs its point count alone, without the factor of degree + 1 that a reversed
    // pair gets.
    EXPECT_FLOAT_EQ(pairing.weight, 5.0f);
}

TEST(LegendreMatchingMethod, TemplateCacheComparesArrayAndGlyphIdentity)
{
    // Kept outside the method so that the test can read the counter of the generator in use.
    auto generator = std::make_shared<OpenSeries<LegendreSeries>>(12);
    CountingMethod method(generator, 1.6f);
    GlyphPtr a = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {1, 1}})});
    GlyphPtr b = MakeGlyph({MakeStroke({{0, 0}, {0, 1}, {1, 1}})});
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {1, 1}})});
    // The null slot is skipped without a computation but keeps its place, so result indices still
    // refer to this array.
    auto targets = std::make_shared<const GlyphArray>(GlyphArray{a, nullptr, b});
    GlyphMatchPtr best;

    EXPECT_EQ(method.MultiMatch(src, targets, best), 0);
    EXPECT_EQ(method.setTargetsCalls, 1);
    EXPECT_EQ(generator->computed, 3); // two templates and the source

    EXPECT_EQ(method.MultiMatch(src, targets, best), 0); // the same array object
    EXPECT_EQ(method.setTargetsCalls, 1);
    EXPECT_EQ(generator->computed, 4); // only the source

    auto copy = std::make_shared<const GlyphArray>(*targets); // a fresh copy of the same glyphs
    EXPECT_EQ(method.MultiMatch(src, copy, best), 0);
    // A new array object makes the method take the targets again, yet slots holding the same glyph
    // pointer keep their coefficients.
    EXPECT_EQ(method.setTargetsCalls, 2);
    EXPECT_EQ(generator->computed, 5); // templates reused, only the source

    GlyphPtr c = MakeGlyph({MakeStroke({{0, 0}, {1, 0}, {1, 1}})});
    auto changed = std::make_shared<const GlyphArray>(GlyphArray{a, c, b});
    // c has the same points as a, so both fit equally well; the first slot wins the tie.
    EXPECT_EQ(method.MultiMatch(src, changed, best), 0);
    EXPECT_EQ(generator->computed, 7); // the new slot and the source
    ASSERT_TRUE(best);
    EXPECT_EQ(best->target, a);

    EXPECT_EQ(method.MultiMatch(src, nullptr, best), -1);
    // The earlier match must be cleared, or a caller would take it for the result of this call.
    EXPECT_FALSE(best);
}

TEST(LegendreMatchingMethod, NoMatchCases)
{
    LegendreMatchingMethod method(12, 1.6f);
    GlyphMatchPtr best;
    GlyphPtr src = MakeGlyph({MakeStroke({{0, 0}, {1, 0}})});
    // This overload searches the targets kept from an earlier call.
    EXPECT_EQ(method.MultiMatch(src, best), -1); // nothing cached yet
    auto two = std::make_shared<const GlyphArray>(
        GlyphArray{MakeGlyph({MakeStroke({{0, 0}, {1, 0}}), MakeStroke({{0, 1}, {1, 1}})})});
    // One stroke against two.
    EXPECT_EQ(method.MultiMatch(src, two, best), -1);
    EXPECT_FALSE(best);
    auto single = std::make_shared<const GlyphArray>(GlyphArray{MakeGlyph({MakeStroke({{0, 0}})})});
    // The stroke counts agree here, but a single point has no length to build a series on.
    EXPECT_EQ(method.MultiMatch(src, single, best), -1);

    LegendreMatchingMethod empty(nullptr, 1.6f);
    EXPECT_EQ(empty.MultiMatch(src, two, best), -1);
    // Without a generator even a glyph matched with itself gives no match.
    EXPECT_FALSE(empty.Match(src, src));
}
