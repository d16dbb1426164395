#pragma once
/// GlyphDrawer: a plain ink display of one drawing field, without brushes, bounds or fades.
/// After every matched cast it morphs the drawing into the template in the glyph frame, then
/// shows the template and, when no new ink is on the field, the cast glyph beside it.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "recognition/components/GlyphDrawInput.h"
#include "recognition/components/StrokeGraphic.h"
#include "recognition/components/internal/DrawerSubscription.h"

class GlyphDrawer : public ComponentOf<GlyphDrawer>
{
public:
    /// Morph parameter added per frame; one frame lasts this many seconds of scaled time.
    static constexpr float step = 0.04f;

    Ref<Scrivio::InkMatch::GlyphDrawInput> glyphInput;          ///< the field it mirrors
    Ref<Scrivio::InkMatch::StrokeGraphic> targetGlyphGraphic;   ///< the morph, then the template
    Ref<Scrivio::InkMatch::StrokeGraphic> castedGlyphGraphic;   ///< the cast glyph after the morph
    Ref<Scrivio::InkMatch::StrokeGraphic> currentGlyphGraphic;  ///< finished strokes not yet cast
    Ref<Scrivio::InkMatch::StrokeGraphic> currentStrokeGraphic; ///< the stroke in progress

    GlyphDrawer() = default;
    GlyphDrawer(const GlyphDrawer& other);
    GlyphDrawer& operator=(const GlyphDrawer&) = delete;

    void OnPointDraw(const std::vector<Scrivio::InkMatch::Vec2>* points);
    void OnStrokeDraw(const Scrivio::InkMatch::StrokeArray* strokes);
    /// Morphs any match (its validity is not looked at); without one clears the results.
    void OnGlyphCast(int index, Scrivio::InkMatch::GlyphMatchPtr match);

protected:
    void Start() override;

private:
    Routine MorphRoutine(Scrivio::InkMatch::GlyphMatchPtr match);

    DrawerSubscription<GlyphDrawer> _subscription;
};
