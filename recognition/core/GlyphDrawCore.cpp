/*
 * Turns pointer steps into sampled strokes and casts the finished ones against a template set.
 * BeginDrag, Drag and EndDrag build one stroke and move it to the pending list; Cast makes a glyph
 * of that list, matches it, reports the result and empties the list. The method object is built
 * from the stored settings and may be absent for a while: some setters drop it and the next cast
 * builds it again. The template array is kept between casts so that a method can recognise it and
 * reuse work already done for it.
 */
#include "recognition/core/GlyphDrawCore.h"

#include <algorithm>
#include <cmath>

#include "recognition/core/Glyph.h"
#include "recognition/core/LegendreMatchingMethod.h"
#include "recognition/core/LegendreSobolevSeries.h"
#include "recognition/core/MarginMatchingMethod.h"
#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "recognition/core/SqrMemoryMatchingMethod.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

namespace
{
long long PointCount(const Glyph& glyph)
{
    long long points = 0;
    for (const StrokePtr& stroke : glyph)
    {
        if (stroke)
            points += stroke->Length();
    }
    return points;
}
} // namespace

// A point 40 right of the centre in a field 100 wide, with a glyph size of 0.8, maps to x = 40 /
// 80 = 0.5. A zero width or size gives a value that is not finite, which Drag has to catch.
Vec2 GlyphDrawCore::MapToFrame(Vec2 localFromCentre, float rectWidth, float rectHeight, float glyphSize)
{
    return {localFromCentre.x / (rectWidth * glyphSize), localFromCentre.y / (rectHeight * glyphSize)};
}

void GlyphDrawCore::Start()
{
    SetMethod(matchingMethod);
}

void GlyphDrawCore::BeginDrag(Vec2 pressPoint, bool inside)
{
    // Replaces a stroke that was never ended, so its samples cannot leak into the new one.
    stroke.emplace();
    if (inside)
    {
        prevPos = pressPoint;
        stroke->push_back(pressPoint);
    }
}

void GlyphDrawCore::Drag(Vec2 point, bool inside)
{
    if (!stroke || !inside)
        return;
    // Written as a negated >= so that a sample distance that is not a number also lands here,
    // where each event's point is taken as it comes.
    if (!(sampleDistance >= Stroke::minSampleDistance))
    {
        stroke->push_back(point);
    }
    else
    {
        // Fixed-spacing sampling: step from the last sample toward the finger while more than one
        // sample distance remains; the remainder is measured again at the next event.
        const Vec2 d = point - prevPos;
        float m = d.Length();
        // A point at infinity (a field of zero size) would never run out of samples.
        if (!std::isfinite(m))
            return;
        // The zero vector stands in when the finger is exactly on the last sample, which avoids
        // dividing by zero.
        const Vec2 u = m > 0.0f ? d / m : Vec2();
        // With a spacing of 0.05 and the finger 0.12 away, two samples are added, at 0.05 and
        // 0.10. The remaining 0.02 adds nothing until the finger moves further.
        for (int added = 0; m > sampleDistance && added < kMaxSamplesPerDrag; ++added)
        {
            prevPos = prevPos + u * sampleDistance;
            stroke->push_back(prevPos);
            m -= sampleDistance;
        }
    }
    if (OnPointDraw.ListenerCount() > 0)
    {
        // The finger's position goes into a copy for display; in the stroke itself it would break
        // the spacing. Without listeners the copy is not made.
        std::vector<Vec2> shown(*stroke);
        shown.push_back(point);
        OnPointDraw.Invoke(&shown);
    }
}

void GlyphDrawCore::EndDrag(Vec2 point, bool inside)
{
    if (!stroke)
        return;
    // Tested before the release point is added, so one sample plus a release is still discarded.
    // The stroke is reset before listeners are told, so they already see no stroke in progress.
    if (stroke->size() < 2)
    {
        stroke.reset();
        OnPointDraw.Invoke(nullptr);
        return;
    }
    if (inside)
        stroke->push_back(point);
    if (!strokeList)
        strokeList.emplace();
    strokeList->push_back(std::make_shared<Stroke>(std::move(*stroke)));
    // A moved-from vector still leaves the optional engaged; without the reset, Click would take
    // the stroke as still in progress.
    stroke.reset();
    if (OnStrokeDraw.ListenerCount() > 0)
    {
        // Listeners get a copy, so one that casts or clears the input does not change the array
        // being read. The pointer is good for the duration of the call.
        const StrokeArray strokes(*strokeList);
        OnStrokeDraw.Invoke(&strokes);
    }
}

void GlyphDrawCore::Click()
{
    if (!stroke && castOnTap)
        Cast();
}

bool GlyphDrawCore::Cast()
{
    if (!strokeList || strokeList->empty())
        return false;
    GlyphPtr glyph = Glyph::CreateGlyph(*strokeList, sampleDistance);
    glyph->name = "NewGlyph [" + objectName + "]";
    Cast(glyph);
    // Emptied after the listeners ran; a listener may have started a new list meanwhile.
    if (strokeList)
        strokeList->clear();
    return true;
}

bool GlyphDrawCore::Cast(GlyphPtr glyph)
{
    // Stored before any check, so an absent glyph also clears what PerformCast could match again.
    castedGlyph = glyph;
    if (!glyph)
        return false;
    // SetAlpha and SetSobolevFactor may have dropped the method; it is rebuilt here with the
    // current settings.
    if (!method)
        SetMethod(matchingMethod);
    // Without a method or a set the glyph is kept in castedGlyph, but currentMatch stays as it was
    // and no event is raised.
    if (!method || !targetGlyphSet)
        return true;
    GlyphMatchPtr best;
    const GlyphArrayPtr& targets = CastTargets();
    // A scribble far longer than every template is no symbol of the set, and matching it
    // would cost work in proportion to its length (the product of its points and each
    // template's with the warping methods): it is given the no-match verdict unmatched.
    if (PointCount(*glyph) > kMaxCastLengthFactor * longestTemplatePoints)
    {
        // With a longest template of 40 points the limit is 120: a drawing of 120 points is still
        // matched, one of 121 ends here. The limit relies on CastTargets having run just before,
        // since that call updates longestTemplatePoints.
        currentMatch = nullptr;
        OnGlyphCast.Invoke(-1, nullptr);
        return true;
    }
    const int index = method->MultiMatch(glyph, targets, best);
    currentMatch = index == -1 ? nullptr : best;
    OnGlyphCast.Invoke(index, index == -1 ? nullptr : best);
    return true;
}

// Needs a target set, which Cast checks first. Slots are compared by glyph pointer, not by points,
// so put a new glyph object in a slot rather than editing one in place. Returning the same array
// object matters to LegendreMatchingMethod, which recomputes template coefficients when the array
// pointer changes.
const GlyphArrayPtr& GlyphDrawCore::CastTargets()
{
    const GlyphSet& set = *targetGlyphSet;
    const bool same = castTargets && std::equal(castTargets->begin(), castTargets->end(), set.begin(), set.end());
    if (!same)
    {
        castTargets = GlyphSet::ToArray(&set);
        longestTemplatePoints = 0;
        for (const GlyphPtr& target : *castTargets)
        {
            if (target)
                longestTemplatePoints = std::max(longestTemplatePoints, PointCount(*target));
        }
    }
    return castTargets;
}

void GlyphDrawCore::PerformCast(bool recast)
{
    if (!Cast() && recast && castedGlyph)
        Cast(castedGlyph);
}

void GlyphDrawCore::ClearInput()
{
    // castedGlyph and currentMatch are left alone, so a recast remains possible after clearing.
    stroke.reset();
    if (strokeList)
        strokeList->clear();
}

float GlyphDrawCore::Threshold() const
{
    if (overrideThreshold)
        return threshold;
    if (method)
        return method->threshold;
    // Reached while no method object exists, for example after SetAlpha dropped it. The constants
    // are those SetMethod passes on, so the reported threshold stays the same until the rebuild.
    switch (matchingMethod)
    {
    case Matching_Method::SqrDistanceDTWMatchingMethod:
    case Matching_Method::SqrDTWMatchingMemoryCostMethod:
    case Matching_Method::SqrDistanceMatchingMethod:
    case Matching_Method::SqrMemoryMatchingMethod:
    case Matching_Method::SqrDistanceMarginMatchingMethod:
    case Matching_Method::SqrDistanceDTWMarginMatchingMethod:
        return kPointMethodThreshold;
    case Matching_Method::LegendreMatchingMethod:
        return kLegendreThreshold;
    default:
        return threshold;
    }
}

void GlyphDrawCore::SetThreshold(float value)
{
    if (!overrideThreshold)
        return;
    threshold = std::max(value, 0.0f);
    if (method)
        method->threshold = threshold;
}

void GlyphDrawCore::SetMethod(Matching_Method value)
{
    std::unique_ptr<MatchingMethod> built;
    switch (value)
    {
    case Matching_Method::SqrDistanceDTWMatchingMethod:
        built = std::make_unique<SqrDistanceDTWMatchingMethod>(kPointMethodThreshold);
        break;
    case Matching_Method::SqrDTWMatchingMemoryCostMethod:
        built = std::make_unique<SqrDTWMatchingMemoryCostMethod>(alpha, kPointMethodThreshold);
        break;
    case Matching_Method::SqrDistanceMatchingMethod:
        built = std::make_unique<SqrDistanceMatchingMethod>(kPointMethodThreshold);
        break;
    case Matching_Method::SqrMemoryMatchingMethod:
        built = std::make_unique<SqrMemoryMatchingMethod>(alpha, kPointMethodThreshold);
        break;
    case Matching_Method::SqrDistanceMarginMatchingMethod:
        built = std::make_unique<MarginMatchingMethod>(
            std::make_unique<SqrDistanceMatchingMethod>(kPointMethodThreshold), margin, kPointMethodThreshold, readReversed);
        break;
    case Matching_Method::SqrDistanceDTWMarginMatchingMethod:
        built = std::make_unique<MarginMatchingMethod>(
            std::make_unique<SqrDistanceDTWMatchingMethod>(kPointMethodThreshold), margin, kPointMethodThreshold, readReversed);
        break;
    case Matching_Method::LegendreMatchingMethod:
        if (generator == Series_Generator::LegendreSobolevSeries)
            built = std::make_unique<LegendreMatchingMethod>(
                std::make_shared<LegendreSobolevSeries>(kLegendreDegree, sf), kLegendreThreshold);
        else if (generator == Series_Generator::LegendreSeries)
            built = std::make_unique<LegendreMatchingMethod>(std::make_shared<LegendreSeries>(kLegendreDegree),
                                                             kLegendreThreshold);
        break;
    default:
        break;
    }
    // Replaces the old method even when nothing was built, so None or a Legendre choice without a
    // generator leaves no method behind. A new object starts with its default threshold, hence the
    // override is applied again below.
    method = std::move(built);
    if (method && overrideThreshold)
        method->threshold = threshold;
    matchingMethod = value;
}

void GlyphDrawCore::SetSeriesGenerator(Series_Generator value)
{
    generator = value;
    if (matchingMethod == Matching_Method::LegendreMatchingMethod)
        SetMethod(Matching_Method::LegendreMatchingMethod);
}

void GlyphDrawCore::SetAlpha(float value)
{
    alpha = std::clamp(value, 0.0f, 1.0f);
    // Alpha is handed over when the method is constructed, so the object is dropped rather than
    // updated. Several changes in a row then cost one rebuild, at the next cast.
    if (matchingMethod == Matching_Method::SqrDTWMatchingMemoryCostMethod ||
        matchingMethod == Matching_Method::SqrMemoryMatchingMethod)
        method.reset();
}

void GlyphDrawCore::SetSobolevFactor(float value)
{
    sf = value <= 0.0f ? 0.0f : value;
    if (matchingMethod == Matching_Method::LegendreMatchingMethod &&
        generator == Series_Generator::LegendreSobolevSeries)
        method.reset();
}

} // namespace Scrivio::InkMatch
