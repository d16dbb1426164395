/*
 * Writes a cast's outcome into the label, which may be unset, then marks its vertices dirty.
 */
#include "recognition/components/SampleListener.h"

#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphMatch.h"

void SampleListener::GlyphCastResult(int index, Scrivio::InkMatch::GlyphMatchPtr match)
{
    (void)index;
    Text* label = result.get();
    if (!label)
        return;
    // Equality passes: cost 0.5 at threshold 0.5 shows the name.
    if (!match || match->Cost() > match->Threshold())
        label->text = kNotFoundText;
    else
        label->text = match->target ? match->target->name : std::string();
    label->SetVerticesDirty();
}
