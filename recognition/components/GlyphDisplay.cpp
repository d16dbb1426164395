/*
 * Keeps one glyph and pushes it, or a clear, to the StrokeGraphic whenever it is set or the
 * component is enabled; the graphic found is remembered.
 */
#include "recognition/components/GlyphDisplay.h"

#include "platform/log/Log.h"

namespace Scrivio::InkMatch
{

void GlyphDisplay::SetGlyph(GlyphPtr value)
{
    _glyph = std::move(value);
    RebuildGlyph();
}

void GlyphDisplay::RebuildGlyph()
{
    if (!strokeGraphic)
        strokeGraphic = GetComponent<StrokeGraphic>();
    if (!strokeGraphic)
    {
        Log::Error(kMissingGraphicMessage);
        return;
    }
    if (_glyph)
        strokeGraphic->SetStrokes(_glyph);
    else
        strokeGraphic->ClearStrokes();
}

} // namespace Scrivio::InkMatch
