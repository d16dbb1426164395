#pragma once
/// Methods that pair the points of each source stroke with those of each target stroke.

#include <optional>
#include <vector>

#include "recognition/core/MatchingMethod.h"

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

protected:
    /// Pairs srcStroke with tgtStroke (set by MatchStrokes), or nullopt.
    virtual std::optional<StrokeMatch> GetStrokeMatch() = 0;

    Matrix<float> error;                            ///< working: stroke-pair costs
    Matrix<std::optional<StrokeMatch>> matchMatrix; ///< working: stroke-pair pairings
    StrokePtr srcStroke;                            ///< working: source of the pair compared
    StrokePtr tgtStroke;                            ///< working: target of the pair compared
};

} // namespace Scrivio::InkMatch
