#pragma once
/// The engine-independent half of a drawing field: samples finger drags (already mapped into
/// the field's frame) into strokes, collects the strokes of one symbol, and casts them against
/// a glyph set with the selected matching method.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "recognition/core/Forward.h"
#include "recognition/core/GlyphSet.h"
#include "recognition/core/MatchingMethod.h"

namespace Scrivio::InkMatch
{

/// The matching method a drawing field builds (the value is stored with the content).
enum class Matching_Method : int
{
    None = -1,
    SqrDistanceDTWMatchingMethod = 0,
    SqrDTWMatchingMemoryCostMethod = 1,
    SqrDistanceMatchingMethod = 2,
    SqrMemoryMatchingMethod = 3,
    LegendreMatchingMethod = 4,
    /// The squared distance, rejecting drawings that another number (or the drawing mirrored)
    /// nearly fits as well (MarginMatchingMethod).
    SqrDistanceMarginMatchingMethod = 5,
    /// Warping with the same margin test (MarginMatchingMethod over SqrDistanceDTWMatchingMethod).
    SqrDistanceDTWMarginMatchingMethod = 6,
};

/// The series generator of the Legendre method.
enum class Series_Generator : int
{
    None = -1,
    LegendreSeries = 0,
    LegendreSobolevSeries = 1,
};

class GlyphDrawCore
{
public:
    /// Threshold of methods 0 to 3, and degree and threshold of method 4.
    static constexpr float kPointMethodThreshold = 0.09f;
    static constexpr int kLegendreDegree = 12;
    static constexpr float kLegendreThreshold = 1.6f;
    /// Lead of the best number over its rivals below which method 5 raises the cost.
    static constexpr float kDefaultMargin = 0.1f;
    /// Most samples one drag event adds. A finger crosses a field in a few dozen samples; the
    /// bound only stops a broken configuration (a tiny sample distance or glyph size) from
    /// stalling the frame.
    static constexpr int kMaxSamplesPerDrag = 100000;
    /// A cast glyph with more points than this many times the longest template of the set (all
    /// strokes together) is not matched: it gets the no-match verdict (-1, nullptr). Written
    /// digits at the game's spacing reach at most 1.1 times the longest digit template; the
    /// bound keeps a scribble from costing more than a few real casts.
    static constexpr long long kMaxCastLengthFactor = 3;

    /// Maps a point given relative to the field rectangle's centre into the field frame:
    /// x / (width * normalizedGlyphSize), y / (height * normalizedGlyphSize).
    static Vec2 MapToFrame(Vec2 localFromCentre, float rectWidth, float rectHeight, float normalizedGlyphSize);

    /// First frame: builds the method object from matchingMethod.
    void Start();

    // Pointer steps. Points are in the field frame; `inside` tells whether the pointer is over
    // the field. The owner filters out secondary buttons before calling these.
    /// Starts a stroke at the press point (left empty when the press is outside).
    void BeginDrag(Vec2 pressPoint, bool inside);
    /// Samples toward the point at sampleDistance spacing, then reports the stroke in progress.
    void Drag(Vec2 point, bool inside);
    /// Records the stroke (discarded below 2 points) and reports the pending strokes.
    void EndDrag(Vec2 point, bool inside);
    /// A tap: casts when castOnTap is set and no stroke is in progress.
    void Click();

    /// Casts the pending strokes; false, with no other effect, when none are pending.
    bool Cast();
    /// Matches the given glyph and raises OnGlyphCast; false only for an absent glyph. A glyph
    /// far longer than every template is not matched (see kMaxCastLengthFactor).
    bool Cast(GlyphPtr glyph);
    /// Cast(); when that had nothing to cast and `recast` is set, matches castedGlyph again.
    void PerformCast(bool recast);
    /// Forgets the stroke in progress and the pending strokes; raises nothing.
    void ClearInput();

    /// The overriding threshold, else the method's, else the default of matchingMethod.
    float Threshold() const;
    /// Ignored unless overrideThreshold; then threshold = max(value, 0), also given to the method.
    void SetThreshold(float value);
    Matching_Method Method() const { return matchingMethod; }
    /// Builds a new method object for the value (none for None, unknown values, or the Legendre
    /// method without a generator) and stores the value.
    void SetMethod(Matching_Method value);
    Series_Generator SeriesGenerator() const { return generator; }
    /// Stores the value; rebuilds the method at once when it is the Legendre method.
    void SetSeriesGenerator(Series_Generator value);
    float Alpha() const { return alpha; }
    /// Stores the value clamped to [0, 1]; drops a memory-cost method (rebuilt at the next cast).
    void SetAlpha(float value);
    float SobolevFactor() const { return sf; }
    /// Stores the value (0 when <= 0); drops a Legendre-Sobolev method.
    void SetSobolevFactor(float value);

    /// The current method object (nullptr when none is built). Owned by this object.
    const MatchingMethod* CurrentMethod() const { return method.get(); }
    /// The stroke in progress, or nullptr between strokes.
    const std::vector<Vec2>* StrokeInProgress() const { return stroke ? &*stroke : nullptr; }
    /// The finished strokes waiting for a cast, or nullptr before the first one.
    const StrokeArray* PendingStrokes() const { return strokeList ? &*strokeList : nullptr; }
    /// Last sampled point of the stroke in progress.
    Vec2 PrevPos() const { return prevPos; }

    // Authored values (set with the content, before Start()).
    std::shared_ptr<GlyphSet> targetGlyphSet; ///< templates to match against
    float normalizedGlyphSize = 0.8f;         ///< fraction of the field that maps to one glyph unit
    float sampleDistance = 0.05f;             ///< sample spacing while drawing and at cast, frame units
    bool castOnTap = true;                    ///< a tap casts the pending strokes
    bool overrideThreshold = false;           ///< use threshold instead of the method's default
    float threshold = kPointMethodThreshold;  ///< the overriding threshold
    Matching_Method matchingMethod = Matching_Method::None; ///< selected method
    Series_Generator generator = Series_Generator::None;    ///< series of the Legendre method
    float alpha = 0.5f;                       ///< memory factor of methods 1 and 3
    float sf = 1.0f;                          ///< Sobolev factor of the Legendre-Sobolev series
    float margin = kDefaultMargin;            ///< lead over rival numbers of methods 5 and 6
    bool readReversed = false;                ///< methods 5 and 6 read digits written mirrored
    std::string objectName;                   ///< names the cast glyph "NewGlyph [objectName]"

    /// Raised after every matched cast: the best slot and its match, or (-1, nullptr).
    Event<int, GlyphMatchPtr> OnGlyphCast;
    /// Told when a stroke is finished (all pending strokes); nullptr = drop what is shown.
    Event<const StrokeArray*> OnStrokeDraw;
    /// Told while a stroke is drawn (its points plus the finger); nullptr = drop what is shown.
    Event<const std::vector<Vec2>*> OnPointDraw;

    GlyphPtr castedGlyph;       ///< glyph of the last cast
    GlyphMatchPtr currentMatch; ///< best match of the last cast, nullptr when nothing matched

private:
    /// The set's slots as an array for the method: the last one made while it still holds the
    /// same glyphs in the same order, else a new copy (saves copying every template per cast).
    const GlyphArrayPtr& CastTargets();

    std::optional<std::vector<Vec2>> stroke;
    std::optional<StrokeArray> strokeList;
    std::unique_ptr<MatchingMethod> method;
    Vec2 prevPos;
    GlyphArrayPtr castTargets;
    long long longestTemplatePoints = 0; ///< points of the longest glyph of castTargets
};

} // namespace Scrivio::InkMatch
