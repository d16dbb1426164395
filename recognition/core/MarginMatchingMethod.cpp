#include "recognition/core/MarginMatchingMethod.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/Stroke.h"
#include "recognition/core/StrokeToStrokeMatchingMethod.h"

namespace Scrivio::InkMatch
{

namespace
{
/// The number a template stands for, or -1 (not a number glyph, or not a digit).
int DigitOf(const GlyphPtr& glyph)
{
    const auto* number = dynamic_cast<const GlyphNumberExtension*>(glyph.get());
    if (!number || number->numberRepresentation < 0 || number->numberRepresentation > 9)
        return -1;
    return number->numberRepresentation;
}

bool Reversible(int digit)
{
    return digit == 2 || digit == 3 || digit == 4 || digit == 5 || digit == 6 || digit == 7 || digit == 9;
}
} // namespace

GlyphPtr MarginMatchingMethod::MirroredLeftToRight(const Glyph& glyph)
{
    StrokeArray strokes;
    for (const StrokePtr& stroke : glyph)
    {
        if (!stroke)
        {
            strokes.push_back(nullptr);
            continue;
        }
        std::vector<Vec2> points(stroke->points);
        for (Vec2& p : points)
            p.x = -p.x;
        strokes.push_back(std::make_shared<Stroke>(std::move(points)));
    }
    return std::make_shared<Glyph>(std::move(strokes), glyph.name);
}

MarginMatchingMethod::MarginMatchingMethod(std::unique_ptr<MatchingMethod> baseMethod, float leadMargin,
                                           float matchThreshold, bool reversed)
    : base(std::move(baseMethod)), margin(leadMargin), readReversed(reversed)
{
    threshold = matchThreshold;
}

GlyphMatchPtr MarginMatchingMethod::Match(const GlyphPtr& src, const GlyphPtr& tgt)
{
    base->threshold = threshold;
    GlyphMatchPtr match = base->Match(src, tgt);
    if (!match)
        return nullptr;
    return std::make_shared<GlyphMatch>(match->source, match->target, match->StrokeMatches(), match->Cost(), threshold);
}

std::string MarginMatchingMethod::Name() const
{
    return "Margin(" + base->Name() + ")";
}

float MarginMatchingMethod::RaisedCost(float best, float rival, float leadMargin)
{
    // A best cost of 0 is an exact copy of a template: nothing can come closer.
    if (!(best > 0.0f) || !(rival < best * (1.0f + leadMargin)))
        return best;
    const float lead = rival / best - 1.0f;
    if (!(lead > 0.0f))
        return std::numeric_limits<float>::infinity();
    return best * (leadMargin / lead);
}

void MarginMatchingMethod::SplitTargets(const GlyphArrayPtr& targets)
{
    if (splitFrom == targets)
        return;
    splitFrom = targets;
    byNumber.numberOfSlot.clear();
    for (const GlyphPtr& target : *targets)
        byNumber.numberOfSlot.push_back(target ? DigitOf(target) : -1);
    for (int digit = 0; digit < 10; ++digit)
    {
        auto others = std::make_shared<GlyphArray>();
        for (const GlyphPtr& target : *targets)
        {
            if (target && DigitOf(target) != digit && DigitOf(target) >= 0)
                others->push_back(target);
        }
        othersThan[static_cast<std::size_t>(digit)] = std::move(others);
    }
}

float MarginMatchingMethod::ClosestBelow(const GlyphPtr& glyph, int digit, float ceiling)
{
    const GlyphArrayPtr& others = othersThan[static_cast<std::size_t>(digit)];
    auto* bounded = dynamic_cast<StrokeToStrokeMatchingMethod*>(base.get());
    GlyphMatchPtr other;
    const int found =
        bounded ? bounded->MultiMatchBelow(glyph, others, ceiling, other) : base->MultiMatch(glyph, others, other);
    return found >= 0 && other ? other->Cost() : std::numeric_limits<float>::infinity();
}

float MarginMatchingMethod::RivalCost(const GlyphPtr& drawing, const GlyphPtr& mirrored, int digit, float bestCost)
{
    // Only a rival under the margin changes the cost: the searches need look no further.
    const float ceiling = bestCost * (1.0f + margin);
    return std::min(ClosestBelow(drawing, digit, ceiling), ClosestBelow(mirrored, digit, ceiling));
}

int MarginMatchingMethod::MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targets, GlyphMatchPtr& bestMatch)
{
    base->threshold = threshold;
    bestMatch = nullptr;
    // With a bounding base method the search for the best template also finds the drawing's
    // rivals of every number (all that can come within the margin), and the search for the
    // mirror image's best also its rivals: two searches fewer, the same costs.
    auto* bounded = dynamic_cast<StrokeToStrokeMatchingMethod*>(base.get());
    const bool byNumbers = bounded && targets && margin > 0.0f && margin < std::numeric_limits<float>::infinity();
    GlyphMatchPtr best;
    int index = -1;
    if (byNumbers)
    {
        SplitTargets(targets);
        byNumber.margin = margin;
        index = bounded->MultiMatchByNumber(src, targets, std::numeric_limits<float>::infinity(), byNumber, best);
    }
    else
    {
        index = base->MultiMatch(src, targets, best);
    }
    if (index < 0 || !best)
        return index;
    const int digit = DigitOf(best->target);
    float cost = best->Cost();
    if (digit >= 0)
    {
        SplitTargets(targets);
        const GlyphPtr mirrored = MirroredLeftToRight(*src);
        float rival = 0.0f;
        if (byNumbers)
        {
            const float ceiling = best->Cost() * (1.0f + margin);
            rival = std::min(byNumber.LeastOtherThan(digit, ceiling), ClosestBelow(mirrored, digit, ceiling));
        }
        else
        {
            rival = RivalCost(src, mirrored, digit, best->Cost());
        }
        cost = RaisedCost(best->Cost(), rival, margin);
        // A rejected drawing whose mirror image is a clear digit of its own (and fits far better
        // than the drawing fits anything) is that digit written the wrong way round.
        if (!(cost <= threshold) && readReversed)
        {
            GlyphMatchPtr flipped;
            StrokeToStrokeMatchingMethod::NumberCosts mirroredNumbers;
            if (byNumbers)
            {
                mirroredNumbers.numberOfSlot = byNumber.numberOfSlot;
                mirroredNumbers.margin = margin;
            }
            // Only a mirror image valid at the threshold is read: its search passes over the rest.
            const float validBelow = std::nextafter(threshold, std::numeric_limits<float>::infinity());
            const int flippedIndex =
                byNumbers ? bounded->MultiMatchByNumber(mirrored, targets, validBelow, mirroredNumbers, flipped)
                          : base->MultiMatch(mirrored, targets, flipped);
            const int flippedDigit = flippedIndex >= 0 && flipped ? DigitOf(flipped->target) : -1;
            if (flippedDigit >= 0 && flippedDigit != digit && Reversible(flippedDigit) && flipped->Cost() <= threshold &&
                flipped->Cost() * kReversedLead < best->Cost())
            {
                // The drawing's own costs are known below its best cost's ceiling, which is
                // above the mirror image's (its best cost is lower still). With a lead of 2
                // every one of them is above the mirror image's ceiling anyway.
                const float flippedCeiling = flipped->Cost() * (1.0f + margin);
                const float flippedRival =
                    byNumbers ? std::min(mirroredNumbers.LeastOtherThan(flippedDigit, flippedCeiling),
                                         byNumber.LeastOtherThan(flippedDigit, flippedCeiling))
                              : RivalCost(mirrored, src, flippedDigit, flipped->Cost());
                const float flippedCost = RaisedCost(flipped->Cost(), flippedRival, margin);
                if (flippedCost <= threshold)
                {
                    std::vector<StrokeMatch> pairings;
                    for (const StrokeMatch& m : flipped->StrokeMatches())
                    {
                        const auto at = std::find(mirrored->strokes.begin(), mirrored->strokes.end(), m.a);
                        const StrokePtr& drawn = src->strokes[static_cast<std::size_t>(at - mirrored->strokes.begin())];
                        pairings.emplace_back(m.cost, m.weight, drawn, m.b, m.aIndices, m.bIndices);
                    }
                    bestMatch = std::make_shared<GlyphMatch>(src, flipped->target, std::move(pairings), flippedCost, threshold);
                    bestMatch->readMirrored = true;
                    return flippedIndex;
                }
            }
        }
    }
    bestMatch = std::make_shared<GlyphMatch>(best->source, best->target, best->StrokeMatches(), cost, threshold);
    return index;
}

} // namespace Scrivio::InkMatch
