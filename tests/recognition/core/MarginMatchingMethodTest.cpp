// The margin method: the squared distance's choice, its cost raised when another number, or
// the drawing mirrored left to right, comes close to the best match.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/MarginMatchingMethod.h"
#include "recognition/core/PersonalTemplates.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "tests/recognition/core/TestInk.h"

using namespace Scrivio::InkMatch;
using namespace Scrivio::InkMatch::testing;

namespace
{
constexpr float kMargin = 0.1f;
constexpr float kThreshold = 0.1f;

GlyphPtr Shape(const std::vector<Vec2>& corners, int digit = -1)
{
    StrokeArray strokes{MakeStroke(Densify(corners))};
    GlyphPtr glyph = digit >= 0 ? std::make_shared<GlyphNumberExtension>(strokes, "d" + std::to_string(digit), digit)
                                : std::make_shared<Glyph>(strokes);
    glyph->Normalize();
    glyph->Resample(0.06f);
    return glyph;
}

struct Cast
{
    int index;
    GlyphMatchPtr match;
};

Cast CastWith(MatchingMethod& method, const GlyphPtr& drawing, const GlyphArray& slots)
{
    Cast cast{-2, nullptr};
    cast.index = method.MultiMatch(drawing, std::make_shared<const GlyphArray>(slots), cast.match);
    return cast;
}

MarginMatchingMethod MakeMargin()
{
    return MarginMatchingMethod(std::make_unique<SqrDistanceMatchingMethod>(kThreshold), kMargin, kThreshold);
}
} // namespace

TEST(MarginMatchingMethod, RaisedCostGrowsAsTheRivalClosesIn)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float best;
        float rival;
        float expected;
    };
    const Case cases[] = {
        {"no rival", 0.1f, inf, 0.1f},
        {"rival beyond the margin", 0.1f, 0.2f, 0.1f},
        {"rival at half the margin", 0.1f, 0.105f, 0.2f},
        {"tie", 0.1f, 0.1f, inf},
        {"mirror rival better than the best", 0.1f, 0.05f, inf},
        {"exact copy of a template", 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float raised = MarginMatchingMethod::RaisedCost(c.best, c.rival, kMargin);
        if (std::isinf(c.expected))
            EXPECT_TRUE(std::isinf(raised)) << raised;
        else
            EXPECT_NEAR(raised, c.expected, 1e-4f);
    }
}

TEST(MarginMatchingMethod, ANearTieBetweenTwoNumbersIsRejectedAClearWinnerIsNot)
{
    // A 1 (upright) and a 7 (bar and stem); a drawing leaning halfway between is in doubt.
    const GlyphArray slots = {Shape({{0, 0.5f}, {0, -0.5f}}, 1), Shape({{-0.3f, 0.5f}, {0.3f, 0.5f}, {0, -0.5f}}, 7)};
    SqrDistanceMatchingMethod plain(kThreshold);
    MarginMatchingMethod margin = MakeMargin();

    const GlyphPtr clear = Shape({{0.02f, 0.5f}, {0, -0.5f}});
    const Cast plainClear = CastWith(plain, clear, slots);
    const Cast marginClear = CastWith(margin, clear, slots);
    EXPECT_EQ(marginClear.index, plainClear.index);
    ASSERT_NE(marginClear.match, nullptr);
    EXPECT_EQ(marginClear.match->Cost(), plainClear.match->Cost());
    EXPECT_TRUE(marginClear.match->Valid());

    const GlyphPtr doubtful = Shape({{-0.15f, 0.5f}, {0.15f, 0.5f}, {0, -0.5f}}); // 6 % apart
    const Cast plainDoubt = CastWith(plain, doubtful, slots);
    const Cast marginDoubt = CastWith(margin, doubtful, slots);
    ASSERT_NE(plainDoubt.match, nullptr);
    ASSERT_TRUE(plainDoubt.match->Valid()) << plainDoubt.match->Cost();
    EXPECT_EQ(marginDoubt.index, plainDoubt.index);
    ASSERT_NE(marginDoubt.match, nullptr);
    EXPECT_EQ(marginDoubt.match->target, plainDoubt.match->target);
    EXPECT_FALSE(marginDoubt.match->Valid()) << marginDoubt.match->Cost();
    EXPECT_FLOAT_EQ(marginDoubt.match->Threshold(), kThreshold);
}

TEST(MarginMatchingMethod, AReversedDigitIsNotReadAsAnotherAndMayBeReadAsItself)
{
    // A 3 drawn the wrong way round (bowls on the left) is close to this made-up 8-like shape,
    // but its mirror image is a 3: it must not be read as the other number.
    const GlyphPtr three = Shape({{-0.3f, 0.5f}, {0.3f, 0.3f}, {-0.1f, 0}, {0.3f, -0.3f}, {-0.3f, -0.5f}}, 3);
    const GlyphPtr other = Shape({{0.3f, 0.5f}, {-0.25f, 0.3f}, {0.1f, 0}, {-0.35f, -0.3f}, {0.25f, -0.5f}}, 8);
    const GlyphArray slots = {three, other};
    const GlyphPtr reversed = Shape({{0.3f, 0.5f}, {-0.3f, 0.3f}, {0.1f, 0}, {-0.3f, -0.3f}, {0.3f, -0.5f}});

    SqrDistanceMatchingMethod plain(kThreshold);
    const Cast plainCast = CastWith(plain, reversed, slots);
    ASSERT_EQ(plainCast.index, 1);
    ASSERT_TRUE(plainCast.match->Valid());

    MarginMatchingMethod margin = MakeMargin();
    const Cast marginCast = CastWith(margin, reversed, slots);
    ASSERT_NE(marginCast.match, nullptr);
    EXPECT_FALSE(marginCast.match->Valid()) << marginCast.match->Cost();

    // The same drawing the right way round is a plain 3.
    const Cast upright = CastWith(margin, Shape({{-0.3f, 0.5f}, {0.3f, 0.3f}, {-0.1f, 0}, {0.3f, -0.3f}, {-0.3f, -0.5f}}), slots);
    EXPECT_EQ(upright.index, 0);
    EXPECT_TRUE(upright.match->Valid());
    EXPECT_FALSE(upright.match->readMirrored);

    // Reading reversed digits, the reversed 3 is a 3: the match pairs the drawn strokes with the
    // upright template, so the ink morphs into the right shape; learning it learns it upright.
    MarginMatchingMethod reading(std::make_unique<SqrDistanceMatchingMethod>(kThreshold), kMargin, kThreshold, true);
    const Cast read = CastWith(reading, reversed, slots);
    EXPECT_EQ(read.index, 0);
    ASSERT_NE(read.match, nullptr);
    EXPECT_TRUE(read.match->Valid());
    EXPECT_TRUE(read.match->readMirrored);
    EXPECT_EQ(read.match->source, reversed);
    EXPECT_EQ(read.match->target, three);
    ASSERT_EQ(read.match->StrokeMatches().size(), 1u);
    EXPECT_EQ(read.match->StrokeMatches()[0].a, reversed->strokes[0]);
    std::shared_ptr<StrokeArray> morphed;
    read.match->SetLerpStrokes(1.0f, morphed);
    ASSERT_TRUE(morphed && morphed->size() == 1);
    EXPECT_LT((*morphed)[0]->points.front().x, 0.0f); // the upright 3 begins at the upper left
    const GlyphPtr learned = PersonalTemplates::AsRead(reversed, read.match);
    EXPECT_EQ(*learned, *MarginMatchingMethod::MirroredLeftToRight(*reversed));
    EXPECT_EQ(PersonalTemplates::AsRead(reversed, upright.match), reversed);

}

TEST(MarginMatchingMethod, NoTemplateOfTheStrokeCountGivesNoMatch)
{
    MarginMatchingMethod margin = MakeMargin();
    const GlyphArray slots = {Shape({{0, 0.5f}, {0, -0.5f}}, 1)};
    const GlyphPtr twoStrokes = std::make_shared<Glyph>(
        StrokeArray{MakeStroke(Densify({{0, 0.5f}, {0, -0.5f}})), MakeStroke(Densify({{-0.5f, 0}, {0.5f, 0}}))});
    const Cast cast = CastWith(margin, twoStrokes, slots);
    EXPECT_EQ(cast.index, -1);
    EXPECT_EQ(cast.match, nullptr);
    EXPECT_EQ(margin.Name(), "Margin(SqrDistance)");
}

namespace
{
/// The base method's matches, chosen by matching every template in turn: a margin method over
/// it takes the plain searches (no rivals found within the search for the best).
class EveryTemplate : public MatchingMethod
{
public:
    explicit EveryTemplate(float matchThreshold) : inner(matchThreshold) { threshold = matchThreshold; }
    GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) override
    {
        inner.threshold = threshold;
        return inner.Match(src, tgt);
    }
    std::string Name() const override { return "EveryTemplate"; }

private:
    SqrDistanceMatchingMethod inner;
};

/// A smooth random stroke of 8 to 40 points in the unit square.
StrokePtr RandomCurve(std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    std::uniform_real_distribution<float> turn(-0.5f, 0.5f);
    const int points = 8 + static_cast<int>(rng() % 33);
    Vec2 at{unit(rng), unit(rng)};
    float heading = 3.0f * unit(rng);
    std::vector<Vec2> p;
    for (int k = 0; k < points; ++k)
    {
        p.push_back(at);
        heading += turn(rng);
        at += Vec2{std::cos(heading), std::sin(heading)} * 0.04f;
    }
    return MakeStroke(p);
}
} // namespace

TEST(MarginMatchingMethod, BoundedSearchesReadAsMatchingEveryTemplate)
{
    // Families of numbered templates, drawings near them, upright or mirrored: the margin method
    // over the bounded squared distance must give every drawing the index, cost, template and
    // mirror reading of the one over the same distance matching every template.
    std::mt19937 rng(4242u);
    std::uniform_real_distribution<float> jitter(-0.03f, 0.03f);
    auto variant = [&](const Glyph& g, int digit, bool mirror) {
        StrokeArray strokes;
        for (const StrokePtr& s : g)
        {
            std::vector<Vec2> p = s->points;
            for (Vec2& v : p)
                v = Vec2{(mirror ? -v.x : v.x) + jitter(rng), v.y + jitter(rng)};
            strokes.push_back(MakeStroke(p));
        }
        return digit >= 0 ? GlyphPtr(std::make_shared<GlyphNumberExtension>(strokes, "t", digit))
                          : std::make_shared<Glyph>(strokes);
    };
    int mirroredReads = 0;
    int raised = 0;
    for (int trial = 0; trial < 40; ++trial)
    {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int strokes = 1 + static_cast<int>(rng() % 2);
        std::vector<GlyphPtr> families;
        GlyphArray slots;
        for (int f = 0; f < 12; ++f)
        {
            StrokeArray shape;
            for (int s = 0; s < strokes; ++s)
                shape.push_back(RandomCurve(rng));
            families.push_back(std::make_shared<Glyph>(shape));
            const int digit = f < 10 ? f : -1; // two families without a number
            for (int copy = 0; copy < 6; ++copy)
                slots.push_back(variant(*families.back(), digit, false));
        }
        const auto array = std::make_shared<const GlyphArray>(slots);
        for (const float threshold : {0.05f, 0.12f})
        {
            MarginMatchingMethod bounded(std::make_unique<SqrDistanceMatchingMethod>(threshold), 0.12f, threshold, true);
            MarginMatchingMethod every(std::make_unique<EveryTemplate>(threshold), 0.12f, threshold, true);
            for (int d = 0; d < 10; ++d)
            {
                const GlyphPtr drawing = variant(*families[rng() % families.size()], -1, d % 2 == 1);
                const Cast expected = CastWith(every, drawing, slots);
                Cast actual{-2, nullptr};
                actual.index = bounded.MultiMatch(drawing, array, actual.match);
                ASSERT_EQ(actual.index, expected.index);
                ASSERT_EQ(actual.match == nullptr, expected.match == nullptr);
                if (!expected.match)
                    continue;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.match->Cost()),
                          std::bit_cast<std::uint32_t>(expected.match->Cost()));
                EXPECT_EQ(actual.match->target, expected.match->target);
                EXPECT_EQ(actual.match->readMirrored, expected.match->readMirrored);
                mirroredReads += expected.match->readMirrored;
                SqrDistanceMatchingMethod plain(threshold);
                GlyphMatchPtr plainBest;
                plain.MultiMatch(drawing, array, plainBest);
                raised += !expected.match->readMirrored && plainBest && plainBest->Cost() != expected.match->Cost();
            }
        }
    }
    // Unless rivals raise costs and mirror images are read, the comparison proves little.
    EXPECT_GT(mirroredReads, 0);
    EXPECT_GT(raised, 0);
}
