#pragma once
// What the two pruning tests share: a method that counts its glyph matches, the plain choice
// (every template matched) and a bit-exact comparison of matches, and the random-ink maker
// whose strokes each test shapes for what it prunes.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "recognition/core/GlyphMatch.h"
#include "recognition/core/MatchingMethod.h"
#include "tests/recognition/core/TestInk.h"

namespace Scrivio::InkMatch::testing
{

/// Counts the glyph matches a method builds, so that the test can tell templates were passed over.
template <typename Method>
class Counting : public Method
{
public:
    using Method::Method;
    GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) override
    {
        ++matches;
        return Method::Match(src, tgt);
    }
    long matches = 0;
};

/// The plain choice: every template matched, the first strictly lowest cost kept.
inline int MatchEveryTemplate(MatchingMethod& method, const GlyphPtr& src, const GlyphArray& targets,
                              GlyphMatchPtr& best)
{
    best = nullptr;
    int bestIndex = -1;
    float bestCost = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        if (!targets[i])
            continue;
        GlyphMatchPtr m = method.Match(src, targets[i]);
        if (m && m->Cost() < bestCost)
        {
            bestIndex = static_cast<int>(i);
            bestCost = m->Cost();
            best = m;
        }
    }
    return bestIndex;
}

inline std::uint32_t Bits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

/// The two matches are the same to the bit: costs, threshold, glyphs and every stroke pair.
inline void ExpectSameMatch(const GlyphMatchPtr& actual, const GlyphMatchPtr& expected)
{
    ASSERT_EQ(actual == nullptr, expected == nullptr);
    if (!expected)
        return;
    EXPECT_EQ(Bits(actual->Cost()), Bits(expected->Cost())) << actual->Cost() << " vs " << expected->Cost();
    EXPECT_EQ(Bits(actual->Threshold()), Bits(expected->Threshold()));
    EXPECT_EQ(actual->source, expected->source);
    EXPECT_EQ(actual->target, expected->target);
    const auto& a = actual->StrokeMatches();
    const auto& e = expected->StrokeMatches();
    ASSERT_EQ(a.size(), e.size());
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        SCOPED_TRACE("stroke " + std::to_string(k));
        EXPECT_EQ(Bits(a[k].cost), Bits(e[k].cost));
        EXPECT_EQ(Bits(a[k].weight), Bits(e[k].weight));
        EXPECT_EQ(a[k].a, e[k].a);
        EXPECT_EQ(a[k].b, e[k].b);
        EXPECT_EQ(a[k].aIndices, e[k].aIndices);
        EXPECT_EQ(a[k].bIndices, e[k].bIndices);
    }
}

/// Random ink in the normalised frame from one seed. A test gives the strokes their shapes
/// (RandomStroke); glyphs, near and equal variants, and spoiled points come from here.
class RandomInk
{
public:
    explicit RandomInk(unsigned seed) : rng(seed) {}
    virtual ~RandomInk() = default;

    virtual StrokePtr RandomStroke() = 0;

    /// `strokes` strokes, now and then one missing.
    GlyphPtr RandomGlyph(int strokes)
    {
        StrokeArray array;
        for (int s = 0; s < strokes; ++s)
            array.push_back(Pick(150) == 0 ? nullptr : RandomStroke());
        return std::make_shared<Glyph>(array);
    }

    /// The glyph with its points moved a little (a near tie) or not at all (an equal copy),
    /// sometimes with its first and last strokes swapped, and with strokes drawn the other way
    /// round as reverseOneIn says.
    GlyphPtr Variant(const Glyph& g, float jitter)
    {
        StrokeArray array;
        for (const StrokePtr& s : g)
        {
            if (!s)
            {
                array.push_back(nullptr);
                continue;
            }
            std::vector<Vec2> p = s->points;
            for (Vec2& v : p)
                v += Vec2{Uniform(-jitter, jitter), Uniform(-jitter, jitter)};
            if (reverseOneIn > 0 && (!reverseOnlyMoved || jitter > 0.0f) && Pick(reverseOneIn) == 0)
                std::reverse(p.begin(), p.end());
            array.push_back(MakeStroke(p));
        }
        if (array.size() > 1 && Pick(3) == 0)
            std::swap(array[0], array[array.size() - 1]);
        return std::make_shared<Glyph>(array);
    }

    /// Appends `count` points of a coarse grid: many equal distances and ties.
    void AddGridPoints(std::vector<Vec2>& p, int count)
    {
        for (int k = 0; k < count; ++k)
            p.emplace_back(0.25f * static_cast<float>(Pick(5)) - 0.5f, 0.25f * static_cast<float>(Pick(5)) - 0.5f);
    }

    /// Once in `outOf / 10` strokes spoils the points: a coordinate that is not a number (the
    /// first `nanBelow` of the ten) or infinite, or a scale at which squared distances overflow
    /// or are subnormal.
    void Spoil(std::vector<Vec2>& p, int outOf, int nanBelow)
    {
        const int oddity = Pick(outOf);
        if (!p.empty() && oddity < nanBelow)
            p[static_cast<std::size_t>(Pick(static_cast<int>(p.size())))].x = std::nanf("");
        else if (!p.empty() && oddity < 6)
            p[static_cast<std::size_t>(Pick(static_cast<int>(p.size())))].y = std::numeric_limits<float>::infinity();
        else if (oddity < 8)
            for (Vec2& v : p)
                v = v * 1e20f;
        else if (oddity < 10)
            for (Vec2& v : p)
                v = v * 1e-21f;
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    /// Variant draws a stroke the other way round once in this many (0: never) ...
    int reverseOneIn = 0;
    /// ... and only when it moves the points.
    bool reverseOnlyMoved = false;

private:
    std::mt19937 rng;
};

} // namespace Scrivio::InkMatch::testing
