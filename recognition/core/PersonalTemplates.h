#pragma once
/// Templates of one writer's own digits: drawings read right become templates of their digit,
/// matched beside a shipped set. Bounded per digit and stroke count; the oldest is replaced.

#include <memory>
#include <vector>

#include "recognition/core/Forward.h"
#include "recognition/core/GlyphSet.h"

namespace Scrivio::InkMatch
{

class PersonalTemplates
{
public:
    /// Templates kept of one digit written with one stroke count.
    static constexpr int kPerDigitAndStrokes = 6;
    /// Most strokes a learned drawing may have (a digit is written with one to four).
    static constexpr int kMaxStrokes = 4;

    /// Learns a cast drawing (normalised and resampled, as a field casts it) as a template of
    /// `digit`: a copy of its points, so later changes to the drawing do not reach it. Once a
    /// digit has kPerDigitAndStrokes templates of the drawing's stroke count, the oldest of them
    /// is replaced. False, with nothing learned, for a digit outside 0–9, an absent drawing, one
    /// without strokes, with more than kMaxStrokes strokes, a stroke of fewer than two points,
    /// or a point that is not finite.
    bool Learn(const GlyphPtr& drawing, int digit);
    /// The drawing as it is learned from its reading: mirrored back when it was read as written
    /// the wrong way round (GlyphMatch::readMirrored), so that the template is upright.
    static GlyphPtr AsRead(const GlyphPtr& drawing, const GlyphMatchPtr& reading);
    /// Forgets every learned template.
    void Forget();

    /// The learned templates, oldest first (number glyphs named "personal_<digit>").
    const GlyphArray& Templates() const { return learned; }
    bool Empty() const { return learned.empty(); }

    /// The shipped set's slots followed by the learned templates, as one set's slots.
    GlyphArray CombinedWith(const GlyphSet* shipped) const;
    /// Stores CombinedWith(shipped) in `combined` (a field holding `combined` sees the change
    /// at its next cast).
    void UpdateCombined(const GlyphSet* shipped, GlyphSet& combined) const;

private:
    GlyphArray learned;
};

} // namespace Scrivio::InkMatch
