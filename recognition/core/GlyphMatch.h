#pragma once
/// The result of matching one glyph against one template, with its stroke pairings.

#include <memory>
#include <vector>

#include "recognition/core/Forward.h"

namespace Scrivio::InkMatch
{

class GlyphMatch
{
public:
    /// Pairing of one source stroke with one target stroke: a path of point index pairs.
    class StrokeMatch
    {
    public:
        /// Checks that both index arrays have one length and lie inside their strokes
        /// (an absent stroke has no points); throws ArgumentError otherwise.
        StrokeMatch(float c, float w, StrokePtr a, StrokePtr b, std::vector<int> aIndices,
                    std::vector<int> bIndices);

        /// Number of index pairs.
        int Length() const { return static_cast<int>(aIndices.size()); }
        /// Point `index` of the pairing interpolated from a to b at t (clamped to [0, 1]).
        Vec2 operator()(int index, float t) const;
        /// A new stroke of Length() points, point i = (*this)(i, t).
        StrokePtr Lerp(float t) const;

        float cost = 0.0f;   ///< accumulated cost of the pairing
        float weight = 0.0f; ///< its weight in the glyph cost
        StrokePtr a;         ///< source stroke
        StrokePtr b;         ///< target stroke
        std::vector<int> aIndices; ///< point indices into a, in path order
        std::vector<int> bIndices; ///< point indices into b, same length
    };

    GlyphMatch(GlyphPtr src, GlyphPtr tgt, std::vector<StrokeMatch> matches, float cost, float threshold);

    /// Glyph cost, lower is closer.
    float Cost() const { return cost; }
    /// The method's threshold when the match was made.
    float Threshold() const { return threshold; }
    /// cost <= threshold; a cost that is not a number is never valid.
    bool Valid() const { return cost <= threshold; }
    /// One pairing per source stroke, in source stroke order.
    const std::vector<StrokeMatch>& StrokeMatches() const { return strokeMatches; }

    /// Morphing: sets the strokes of `strokesArray` to the pairings interpolated at t.
    /// An array with one stroke per pairing is reused (the same Stroke objects); an absent
    /// array or one of another length is replaced by a new one.
    void SetLerpStrokes(float t, std::shared_ptr<StrokeArray>& strokesArray) const;
    [[deprecated("Use SetLerpStrokes instead since it reuses stroke arrays when posible.")]]
    StrokeArray GetLerpStrokes(float t) const;

    GlyphPtr source; ///< the drawn glyph
    GlyphPtr target; ///< the template (one of the set's objects)
    /// The drawing was read as written the wrong way round: the pairings were found for its
    /// mirror image, and the target is the upright template.
    bool readMirrored = false;

private:
    float cost = 0.0f;
    float threshold = 0.0f;
    std::vector<StrokeMatch> strokeMatches;
};

} // namespace Scrivio::InkMatch
