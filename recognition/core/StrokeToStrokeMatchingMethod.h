#pragma once
/// Methods that pair the points of each source stroke with those of each target stroke.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "recognition/core/MatchingMethod.h"
#include "recognition/core/Vec2.h"

namespace Scrivio::InkMatch
{

class StrokeToStrokeMatchingMethod : public MatchingMethod
{
public:
    /// Threshold the drawing input gives these methods: an RMS deviation of 9 % of the glyph.
    static constexpr float defaultThreshold = 0.09f;

    /// nullptr for different stroke counts or a stroke pair that cannot be paired; otherwise
    /// cost = sqrt(sum of pairing costs / sum of their weights).
    GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) override;
    /// Pairs every source stroke with every target stroke, then solves the assignment:
    /// result[i] is the target stroke of source stroke i, or nullopt.
    virtual std::optional<std::vector<int>> MatchStrokes(const Glyph& src, const Glyph& tgt);
    /// The base choice (first of the strictly lowest costs). A method that bounds its stroke
    /// pairings (BoundsStrokeMatches) visits the templates closest-looking first and passes
    /// over those whose cost bounds prove they cannot beat the best so far; the index and the
    /// match are still exactly those of matching every template in turn.
    int MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targets, GlyphMatchPtr& bestMatch) override;
    /// MultiMatch among the templates that cost strictly less than `ceiling`: -1 (bestMatch
    /// nullptr) when none does. A bounding method passes over every template its bounds prove
    /// to cost at least the ceiling, so a low ceiling makes the search cheap; with a ceiling of
    /// +infinity this is MultiMatch.
    int MultiMatchBelow(const GlyphPtr& src, const GlyphArrayPtr& targets, float ceiling, GlyphMatchPtr& bestMatch);

    /// The least cost of the templates of each number 0 to 9, found by MultiMatchByNumber.
    struct NumberCosts
    {
        static constexpr int kNumbers = 10;
        /// In: by slot, the number its template stands for (-1: none, or not counted).
        std::vector<int> numberOfSlot;
        /// In: the lead over the best cost within which every number's least cost is wanted (> 0).
        float margin = 0.0f;
        /// Out: by number, the least cost of its templates; exact when it is below the best
        /// cost times (1 + margin), and otherwise at least that (+infinity when none was matched).
        std::array<float, kNumbers> least{};

        /// Notes a template's cost.
        void Record(std::size_t slot, float cost);
        /// The least of the other numbers' costs when it is below `ceiling`, else +infinity.
        float LeastOtherThan(int number, float ceiling) const;
    };
    /// MultiMatchBelow that also fills numbers.least: the same index and match, with every
    /// template matched that could cost less than the best cost times (1 + numbers.margin). When
    /// nothing is below the ceiling, numbers.least says nothing.
    int MultiMatchByNumber(const GlyphPtr& src, const GlyphArrayPtr& targets, float ceiling, NumberCosts& numbers,
                           GlyphMatchPtr& bestMatch);

    /// Most strokes for which MultiMatch bounds the stroke assignments (all k! of them);
    /// glyphs with more strokes are always matched in full.
    static constexpr int kMaxBoundedStrokes = 4;

    /// What LeastEndsCost and MostEndsWeight see of a stroke: its end points and point count.
    struct StrokeEnds
    {
        Vec2 first;
        Vec2 last;
        int length = -1; ///< -1 for an absent stroke; the points are (0, 0) below 1 point
    };

protected:
    /// Bounds on the stroke pairs and assignments of one template (working state of MultiMatch).
    struct AssignmentBounds;

    /// What is known of the pairing of srcStroke with tgtStroke before it is built, in the
    /// float arithmetic of Match: its cost is at least `cost` (equal when the bound is exact)
    /// and its weight at most `weight`.
    struct StrokeCostBound
    {
        float cost = 0.0f;
        float weight = 0.0f;
    };

    /// Tells a bounding method when its bound is high enough: once the pair's cost is known
    /// to be at least `cost` (its weight at most `weight`), every stroke assignment through
    /// the pair costs at least the best template so far.
    class CostLimit
    {
    public:
        bool Reached(float cost, float weight) const;

    private:
        friend class StrokeToStrokeMatchingMethod;
        const AssignmentBounds* bounds = nullptr;
        int row = 0;
        int col = 0;
    };

    /// Whether srcStroke and tgtStroke can be paired at all: both present, of 2 points or more.
    bool StrokesPairable() const;
    /// Pairs srcStroke with tgtStroke (set by MatchStrokes): nullopt when they are not
    /// pairable, else GetStrokeMatch.
    std::optional<StrokeMatch> PairStrokes();

    /// Pairs srcStroke with tgtStroke, both of 2 points or more, or nullopt.
    virtual std::optional<StrokeMatch> GetStrokeMatch() = 0;
    /// Bounds the pairing of srcStroke with tgtStroke (both of 2 points or more; MultiMatch asks
    /// for no other) without building it; may
    /// stop refining as soon as `limit.Reached` holds for its bound. When the pairing can still
    /// turn out one of a few ways (two walks, say), it may also stop once `limit.Reached` holds
    /// for a bound of each, and return any one of those bounds: every stroke assignment through
    /// the pair is then hopeless whichever way it turns out. nullopt when nothing is known (the
    /// default): the template is then matched in full. A method that provides bounds must keep
    /// them true for its GetStrokeMatch.
    virtual std::optional<StrokeCostBound> BoundStrokeMatch(const CostLimit& limit);
    /// The least cost a pairing of strokes a and b can have, used for the pairs not bounded
    /// yet: -infinity (the default) when there is no such floor.
    virtual float LeastStrokeCost(const Stroke& a, const Stroke& b) const;
    /// The most weight a pairing of strokes a and b can have, used for the pairs not bounded
    /// yet: +infinity (the default) when there is no such ceiling.
    virtual float MostStrokeWeight(const Stroke& a, const Stroke& b) const;
    /// Whether BoundStrokeMatch gives bounds (false by default: MultiMatch then matches every
    /// template in slot order).
    virtual bool BoundsStrokeMatches() const;
    /// Whether LeastStrokeCost and MostStrokeWeight depend only on the strokes' ends and point
    /// counts and equal LeastEndsCost and MostEndsWeight (false by default): the search then
    /// reads them from a compact copy of the templates' ends.
    virtual bool BoundsFromEnds() const;
    /// LeastStrokeCost of strokes with these ends (only asked when BoundsFromEnds).
    virtual float LeastEndsCost(const StrokeEnds& a, const StrokeEnds& b) const;
    /// MostStrokeWeight of strokes with these ends (only asked when BoundsFromEnds).
    virtual float MostEndsWeight(const StrokeEnds& a, const StrokeEnds& b) const;

    Matrix<float> error;                            ///< working: stroke-pair costs
    Matrix<std::optional<StrokeMatch>> matchMatrix; ///< working: stroke-pair pairings
    StrokePtr srcStroke;                            ///< working: source of the pair compared
    StrokePtr tgtStroke;                            ///< working: target of the pair compared

private:
    /// Working storage of MultiMatch: the templates of the source's stroke count as sort keys
    /// (guess bits, then slot), and the slots of the others.
    std::vector<std::uint64_t> searchOrder;
    std::vector<int> otherSlots;
    std::vector<float> floorCost; ///< by slot: FloorCost of the template, NaN if none

    /// The ends of every stroke of the templates of one array, contiguous: the searches of a
    /// cast read these instead of following each template's pointers to its points.
    struct TemplateEnds
    {
        GlyphArrayPtr targets;      ///< the array described (held, so its address stays its own)
        std::vector<int> first;   ///< by slot: index of its first stroke in `ends`
        std::vector<int> strokes; ///< by slot: stroke count, -1 for an empty slot
        std::vector<StrokeEnds> ends; ///< an absent stroke has length -1
    };
    /// The ends of the templates of `targets`, made at the array's first search and kept for
    /// the last few arrays searched (a template array's glyphs are not changed once searched).
    const TemplateEnds& EndsOf(const GlyphArrayPtr& targets);
    std::vector<TemplateEnds> endsCache;
    static constexpr std::size_t kCachedArrays = 16;

    /// How many of the closest guesses are visited in order; the rest follow unordered.
    static constexpr std::size_t kSortedGuesses = 32;

    /// The least cost the first bounds (LeastStrokeCost, MostStrokeWeight) allow src matched
    /// with tgt: CannotBeat(src, tgt, b) holds whenever this is >= b.
    float FloorCost(const Glyph& src, const Glyph& tgt) const;
    /// FloorCost from the ends of the source's strokes and of a template's (BoundsFromEnds).
    float FloorCostOfEnds(const StrokeEnds* src, const StrokeEnds* tgt, int k) const;

    /// The bounded search of MultiMatchBelow; with `numbers`, also that of MultiMatchByNumber.
    int Search(const GlyphPtr& src, const GlyphArrayPtr& targets, float ceiling, NumberCosts* numbers,
               GlyphMatchPtr& bestMatch);

    /// True when the bounds prove that src matched with tgt costs at least bestCost.
    bool CannotBeat(const Glyph& src, const Glyph& tgt, float bestCost);
};

} // namespace Scrivio::InkMatch
