#pragma once
/// Compares strokes by the squared distance of their Legendre coefficients, as drawn and
/// reversed; template coefficients are cached per template array and glyph object.

#include <memory>
#include <optional>
#include <vector>

#include "recognition/core/LegendreSeries.h"
#include "recognition/core/MatchingMethod.h"

namespace Scrivio::InkMatch
{

class LegendreMatchingMethod : public MatchingMethod
{
public:
    /// Coefficients of one stroke (d + 1 values) and of one glyph (one entry per stroke).
    using StrokeCoefficients = std::vector<Vec2>;
    using GlyphCoefficients = std::vector<StrokeCoefficients>;

    /// Threshold the drawing input gives this method.
    static constexpr float defaultThreshold = 1.6f;

    /// Uses the given generator (Init() is called on it); a null generator leaves a method that
    /// matches nothing and is named "[NullGenerator]".
    LegendreMatchingMethod(std::shared_ptr<LegendreSeries> generator, float matchThreshold);
    /// Builds a plain LegendreSeries of the degree (throws ArgumentError outside [2, 20]).
    LegendreMatchingMethod(int seriesDegree, float matchThreshold);

    GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) override;
    /// Calls SetTargets first unless `targets` is the cached array object, then MultiMatch(src).
    int MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targets, GlyphMatchPtr& bestMatch) override;
    /// The generator's ToString(), or "[NullGenerator]".
    std::string Name() const override;

    /// Caches template coefficients; slots holding the same glyph object as the cached array
    /// at that index reuse their coefficients, others are computed.
    virtual void SetTargets(const GlyphArrayPtr& targets);
    /// Best template of the cached array, or -1 with bestMatch = nullptr.
    virtual int MultiMatch(const GlyphPtr& src, GlyphMatchPtr& bestMatch);

    const std::shared_ptr<LegendreSeries>& Generator() const { return legendreGenerator; }

protected:
    /// legendreGenerator = a new LegendreSeries(degree), initialised.
    virtual void InitCoefficientsGenerator();
    /// Assignment of source strokes to target strokes by coefficient distance; fills error and
    /// directMatch. nullopt for different stroke counts.
    virtual std::optional<std::vector<int>> MatchStrokes(const GlyphCoefficients& src,
                                                         const GlyphCoefficients& tgt);
    /// The glyph match of a pairing, or nullptr.
    virtual GlyphMatchPtr FinalizeMatch(const GlyphPtr& src, const GlyphPtr& tgt,
                                        const std::optional<std::vector<int>>& indexMatch);
    /// Pairing of srcStroke with tgtStroke for morphing, priced by error; nullopt when either
    /// stroke has fewer than 2 points.
    std::optional<StrokeMatch> GetStrokeMatch(float pairError, bool direct);
    /// Sum over i of |a_i - b_i|^2 (over the length of a).
    virtual float StrokeCoeffDiff(const StrokeCoefficients& a, const StrokeCoefficients& b);
    /// Sum over i of |(-1)^i a_i - b_i|^2: the distance with stroke a reversed.
    virtual float InvStrokeCoeffDiff(const StrokeCoefficients& a, const StrokeCoefficients& b);

    /// Coefficients of every stroke of a glyph (an absent stroke counts as empty).
    GlyphCoefficients ComputeGlyph(const Glyph& glyph);

    std::shared_ptr<LegendreSeries> legendreGenerator;
    int degree = 0;
    Matrix<float> error;      ///< working: stroke-pair errors
    Matrix<bool> directMatch; ///< working: whether each pair matched better unreversed
    StrokePtr srcStroke;      ///< working: the pair being finalised
    StrokePtr tgtStroke;

private:
    GlyphArrayPtr targets;
    std::vector<std::optional<GlyphCoefficients>> targetGlyphCoefficients;
};

} // namespace Scrivio::InkMatch
