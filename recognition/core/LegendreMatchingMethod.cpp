/*
 * Matches glyphs by comparing the series coefficients of their strokes instead of their points.
 * SetTargets computes the templates' coefficients ahead and keeps them; a cast then computes those
 * of the drawing and tries each filled slot. MatchStrokes fills the error and directMatch matrices
 * and finds the stroke pairing, and FinalizeMatch reads the same matrices to build the result and
 * then empties them. These two must therefore run in that order for one template at a time, and
 * one object cannot serve two matches at once.
 */
#include "recognition/core/LegendreMatchingMethod.h"

#include <cmath>
#include <limits>

#include "recognition/core/Glyph.h"

namespace Scrivio::InkMatch
{

LegendreMatchingMethod::LegendreMatchingMethod(std::shared_ptr<LegendreSeries> generator, float matchThreshold)
    : legendreGenerator(std::move(generator))
{
    threshold = matchThreshold;
    // A null generator is accepted; Match and MultiMatch then report no match. The degree is
    // copied because GetStrokeMatch uses it in its weights.
    if (legendreGenerator)
    {
        degree = legendreGenerator->Degree();
        legendreGenerator->Init();
    }
}

LegendreMatchingMethod::LegendreMatchingMethod(int seriesDegree, float matchThreshold) : degree(seriesDegree)
{
    threshold = matchThreshold;
    // Called from the constructor, so this class's generator is built even in a subclass.
    LegendreMatchingMethod::InitCoefficientsGenerator();
}

void LegendreMatchingMethod::InitCoefficientsGenerator()
{
    legendreGenerator = std::make_shared<LegendreSeries>(degree);
    legendreGenerator->Init();
}

std::string LegendreMatchingMethod::Name() const
{
    return legendreGenerator ? legendreGenerator->ToString() : "[NullGenerator]";
}

// The callers make sure a generator exists. An absent stroke is computed as an empty one instead
// of being skipped, so that coefficient i still belongs to stroke i.
LegendreMatchingMethod::GlyphCoefficients LegendreMatchingMethod::ComputeGlyph(const Glyph& glyph)
{
    GlyphCoefficients coefficients;
    coefficients.reserve(static_cast<std::size_t>(glyph.Length()));
    const Stroke empty;
    for (const StrokePtr& stroke : glyph)
        coefficients.push_back(legendreGenerator->Compute(stroke ? *stroke : empty));
    return coefficients;
}

GlyphMatchPtr LegendreMatchingMethod::Match(const GlyphPtr& src, const GlyphPtr& tgt)
{
    if (!legendreGenerator || !src || !tgt)
        return nullptr;
    const GlyphCoefficients srcCoefficients = ComputeGlyph(*src);
    const GlyphCoefficients tgtCoefficients = ComputeGlyph(*tgt);
    return FinalizeMatch(src, tgt, MatchStrokes(srcCoefficients, tgtCoefficients));
}

int LegendreMatchingMethod::MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targetArray,
                                       GlyphMatchPtr& bestMatch)
{
    // Compares array pointers, not contents, so repeated casts with one array skip the coefficient
    // work.
    if (targetArray != targets)
        SetTargets(targetArray);
    return MultiMatch(src, bestMatch);
}

void LegendreMatchingMethod::SetTargets(const GlyphArrayPtr& targetArray)
{
    std::vector<std::optional<GlyphCoefficients>> coefficients(targetArray ? targetArray->size() : 0);
    for (std::size_t i = 0; i < coefficients.size(); ++i)
    {
        const GlyphPtr& glyph = (*targetArray)[i];
        if (!glyph)
            continue;
        // Coefficients carry over when the slot still holds the same glyph object: replacing one
        // glyph in a set of ten computes one anew. The members must keep their old values until
        // the loop ends, since this test reads them.
        const bool sameObject = targets && i < targets->size() && (*targets)[i] == glyph &&
                                i < targetGlyphCoefficients.size() && targetGlyphCoefficients[i];
        if (sameObject)
            coefficients[i] = std::move(targetGlyphCoefficients[i]);
        else if (legendreGenerator)
            coefficients[i] = ComputeGlyph(*glyph);
    }
    targets = targetArray;
    targetGlyphCoefficients = std::move(coefficients);
}

int LegendreMatchingMethod::MultiMatch(const GlyphPtr& src, GlyphMatchPtr& bestMatch)
{
    bestMatch = nullptr;
    if (!targets || targetGlyphCoefficients.size() != targets->size() || !src || !legendreGenerator)
        return -1;
    const GlyphCoefficients srcCoefficients = ComputeGlyph(*src);
    float bestCost = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    for (std::size_t i = 0; i < targetGlyphCoefficients.size(); ++i)
    {
        const std::optional<GlyphCoefficients>& slot = targetGlyphCoefficients[i];
        if (!slot)
            continue;
        const std::optional<std::vector<int>> pairing = MatchStrokes(srcCoefficients, *slot);
        GlyphMatchPtr match = FinalizeMatch(src, (*targets)[i], pairing);
        // The strict comparison keeps the earlier slot on a tie and lets no cost that is not a
        // number win. The threshold plays no part here: the closest template is returned even if
        // its match is not Valid().
        if (match && match->Cost() < bestCost)
        {
            bestCost = match->Cost();
            bestIndex = static_cast<int>(i);
            bestMatch = std::move(match);
        }
    }
    return bestIndex;
}

std::optional<std::vector<int>> LegendreMatchingMethod::MatchStrokes(const GlyphCoefficients& src,
                                                                     const GlyphCoefficients& tgt)
{
    // Strokes are paired one to one, so glyphs with different stroke counts never match.
    if (src.size() != tgt.size())
        return std::nullopt;
    const int n = static_cast<int>(src.size());
    error.Resize(n, n);
    directMatch.Resize(n, n);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            const float a = StrokeCoeffDiff(src[static_cast<std::size_t>(i)], tgt[static_cast<std::size_t>(j)]);
            const float b = InvStrokeCoeffDiff(src[static_cast<std::size_t>(i)], tgt[static_cast<std::size_t>(j)]);
            // Each pair is tried in both drawing directions and the smaller error kept. With 0.4
            // as drawn and 0.1 reversed, error holds 0.1 and directMatch false; a tie counts as
            // reversed.
            directMatch(i, j) = a < b;
            error(i, j) = a < b ? a : b;
        }
    }
    return HungarianMethod(error);
}

GlyphMatchPtr LegendreMatchingMethod::FinalizeMatch(const GlyphPtr& src, const GlyphPtr& tgt,
                                                    const std::optional<std::vector<int>>& indexMatch)
{
    // Called before each return, so the method does not keep the strokes alive and no later call
    // can read matrices from this template.
    auto release = [this]() {
        srcStroke = nullptr;
        tgtStroke = nullptr;
        // Emptied, storage kept for the next template.
        error.Resize(0, 0);
        directMatch.Resize(0, 0);
    };
    const int n = src ? src->Length() : 0;
    // The row count test also refuses a call whose matrices were not filled for this number of
    // strokes.
    if (!indexMatch || !src || !tgt || static_cast<int>(indexMatch->size()) != n || error.Rows() != n ||
        tgt->Length() != n)
    {
        release();
        return nullptr;
    }

    std::vector<StrokeMatch> matches;
    matches.reserve(static_cast<std::size_t>(n));
    float costSum = 0.0f;
    float weightSum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const int j = (*indexMatch)[static_cast<std::size_t>(i)];
        if (j < 0 || j >= n)
        {
            release();
            return nullptr;
        }
        // GetStrokeMatch takes its two strokes from these members, so they must be set before the
        // call.
        srcStroke = (*src)[i];
        tgtStroke = (*tgt)[j];
        std::optional<StrokeMatch> match = GetStrokeMatch(error(i, j), directMatch(i, j));
        // A single pair that cannot be built rejects the whole template.
        if (!match)
        {
            release();
            return nullptr;
        }
        costSum += match->cost;
        weightSum += match->weight;
        matches.push_back(std::move(*match));
    }
    release();
    // Stroke costs 2 and 1 with weights 30 and 18 give sqrt(3 / 48) = 0.25. Two glyphs without
    // strokes give 0 / 0, which is not a number, so that match is never Valid().
    const float cost = std::sqrt(costSum / weightSum);
    return std::make_shared<GlyphMatch>(src, tgt, std::move(matches), cost, threshold);
}

std::optional<GlyphMatch::StrokeMatch> LegendreMatchingMethod::GetStrokeMatch(float pairError, bool direct)
{
    const int n = srcStroke ? srcStroke->Length() : 0;
    const int m = tgtStroke ? tgtStroke->Length() : 0;
    if (n < 2 || m < 2)
        return std::nullopt;

    // Morphing pairs: the longer stroke one point at a time, the shorter proportionally.
    const int b = n < m ? n : m;
    std::vector<int> aIndices, bIndices;
    aIndices.reserve(static_cast<std::size_t>(n > m ? n : m));
    bIndices.reserve(aIndices.capacity());
    // The loop makes as many pairs as the longer stroke has points. For n = 4 and m = 2, c runs 0,
    // 1, 2, 3 while e runs 0, 0, 1, 1, and k = 4 stops it.
    for (int k = 0;; ++k)
    {
        const int c = k * b / m;
        const int e = k * b / n;
        if (c >= n || e >= m)
            break;
        // A reversed stroke is walked from its last point, so the example above pairs 3, 2, 1, 0
        // with 0, 0, 1, 1 and the morph does not turn the stroke around.
        aIndices.push_back(direct ? c : n - 1 - c);
        bIndices.push_back(e);
    }
    const auto pairs = static_cast<float>(aIndices.size());
    if (direct)
        return StrokeMatch(pairError, pairs, srcStroke, tgtStroke, std::move(aIndices), std::move(bIndices));
    return StrokeMatch(pairs * pairError, pairs * static_cast<float>(degree + 1), srcStroke, tgtStroke,
                       std::move(aIndices), std::move(bIndices));
}

// Sums over the coefficients both strokes have; surplus ones in the longer list are ignored.
float LegendreMatchingMethod::StrokeCoeffDiff(const StrokeCoefficients& a, const StrokeCoefficients& b)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += (a[i] - b[i]).SqrLength();
    return sum;
}

float LegendreMatchingMethod::InvStrokeCoeffDiff(const StrokeCoefficients& a, const StrokeCoefficients& b)
{
    // P_i(-x) = (-1)^i P_i(x): reversing a stroke flips the sign of its odd coefficients.
    float sum = 0.0f;
    float sign = 1.0f;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        // With x coefficients 1, 2, 3 against 1, -2, 3 and all y zero, StrokeCoeffDiff gives 16,
        // but here the middle sign flips and the sum is 0: the same stroke drawn backwards.
        sum += (a[i] * sign - b[i]).SqrLength();
        sign = -sign;
    }
    return sum;
}

} // namespace Scrivio::InkMatch
