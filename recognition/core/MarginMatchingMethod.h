#pragma once
/// A method that turns doubt into a rejection: it matches with another method, then also asks
/// how well the drawing fits the best template of any other number, and how well the drawing
/// mirrored left to right does (a child who reverses a 3 has not written the 8 it resembles).
/// When such a rival comes close to the best match, the cost rises so that the drawing is
/// rejected and written again rather than read as the wrong number.

#include <array>
#include <memory>

#include "recognition/core/MatchingMethod.h"
#include "recognition/core/StrokeToStrokeMatchingMethod.h"

namespace Scrivio::InkMatch
{

class MarginMatchingMethod : public MatchingMethod
{
public:
    /// Matches with `base` (owned; its threshold is replaced by this method's). `margin` > 0 is
    /// the lead the best number must keep: a rival costing r against a best cost c, r < c (1 +
    /// margin), raises the cost to c · margin / (r / c − 1) (without bound as r reaches c).
    /// With `readReversed`, a drawing that would be rejected is read as a digit written the
    /// wrong way round when its mirror image reads as an asymmetric digit (2, 3, 4, 5, 6, 7, 9)
    /// of another number, valid and clear of rivals by the margin, at less than
    /// 1 / kReversedLead of the drawing's own best cost: the match pairs the drawing's strokes
    /// with the upright template (so the ink morphs into the right shape) and is marked
    /// readMirrored.
    MarginMatchingMethod(std::unique_ptr<MatchingMethod> base, float margin, float matchThreshold,
                         bool readReversed = false);

    /// How many times better the mirror image must fit than the drawing itself.
    static constexpr float kReversedLead = 2.0f;
    /// The glyph mirrored left to right (x → −x), new strokes in the same order.
    static GlyphPtr MirroredLeftToRight(const Glyph& glyph);

    /// The base method's match of src with tgt (no rival is considered).
    GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) override;
    /// The base method's best template, its cost raised by the closest rival: the best template
    /// of another number for the drawing, or for the drawing mirrored left to right. A best
    /// template without a number, or one no rival can be found for, keeps its cost.
    int MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targets, GlyphMatchPtr& bestMatch) override;
    /// "Margin(<base name>)".
    std::string Name() const override;

    float Margin() const { return margin; }
    /// The cost a best cost c keeps against a rival costing r (see the constructor).
    static float RaisedCost(float best, float rival, float margin);

private:
    /// The targets of every number but one (index = the number left out), and those without a
    /// number, made again when the field hands over another array.
    void SplitTargets(const GlyphArrayPtr& targets);
    /// The least cost, below bestCost (1 + margin), of a template of another number than
    /// `digit` for the drawing or for its mirror image; +infinity when there is none.
    float RivalCost(const GlyphPtr& drawing, const GlyphPtr& mirrored, int digit, float bestCost);
    /// The least cost, below `ceiling`, of a template of another number than `digit` for the
    /// glyph; +infinity when there is none.
    float ClosestBelow(const GlyphPtr& glyph, int digit, float ceiling);

    std::unique_ptr<MatchingMethod> base;
    float margin;
    bool readReversed;
    GlyphArrayPtr splitFrom;
    std::array<GlyphArrayPtr, 10> othersThan{};
    /// The numbers of splitFrom's slots, and the drawing's least cost of each number.
    StrokeToStrokeMatchingMethod::NumberCosts byNumber;
};

} // namespace Scrivio::InkMatch
