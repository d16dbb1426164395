#pragma once
/// GlyphDisplay: shows one glyph through the StrokeGraphic on the same object.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "recognition/components/StrokeGraphic.h"
#include "recognition/core/Forward.h"

namespace Scrivio::InkMatch
{

class GlyphDisplay : public ComponentOf<GlyphDisplay>
{
public:
    /// The error logged when the object has no stroke graphic.
    static constexpr const char* kMissingGraphicMessage = "A stroke graphic component is required to display the glyph.";

    const GlyphPtr& glyph() const { return _glyph; }
    /// Stores the glyph and shows it at once.
    void SetGlyph(GlyphPtr value);
    /// Shows the glyph on the object's stroke graphic (looked up on first use), or clears the
    /// graphic when no glyph is set. Without a stroke graphic logs an error and shows nothing.
    void RebuildGlyph();

    /// The glyph shown (authored).
    GlyphPtr _glyph;

protected:
    void OnEnable() override { RebuildGlyph(); }

private:
    Ref<StrokeGraphic> strokeGraphic;
};

} // namespace Scrivio::InkMatch
