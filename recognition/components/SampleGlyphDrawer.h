#pragma once
/// SampleGlyphDrawer: the game's ink display of one drawing field. It mirrors the field's
/// GlyphDrawInput on three stroke graphics: the stroke in progress, the finished strokes, and
/// after a cast the recognised template. A recognised drawing (cost strictly below the
/// threshold) morphs into the template's shape and place on the easing curve `morph`, then fades
/// out toward white; anything else fades out in red. Draws with copies of the active brush.
/// Graphics placed inside the field, centred on it, show the ink where the finger drew it even
/// while the field is scaled (see LateUpdate).

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/ui/Material.h"
#include "recognition/components/GlyphDrawInput.h"
#include "recognition/components/StrokeGraphic.h"
#include "recognition/components/internal/DrawerSubscription.h"
#include "recognition/core/StrokeRect.h"

class SampleGlyphDrawer : public ComponentOf<SampleGlyphDrawer>
{
public:
    /// Asks the brush screen for the material of the selected brush; null when it has none.
    using BrushSource = std::function<const Material*()>;

    /// Seconds per morph frame.
    static constexpr float step = 0.05f;

    Ref<Scrivio::InkMatch::GlyphDrawInput> glyphInput;          ///< the field it mirrors
    Ref<Scrivio::InkMatch::StrokeGraphic> targetGlyphGraphic;   ///< the morph, then the template
    Ref<Scrivio::InkMatch::StrokeGraphic> currentGlyphGraphic;  ///< finished strokes not yet cast
    Ref<Scrivio::InkMatch::StrokeGraphic> currentStrokeGraphic; ///< the stroke in progress
    /// Maps normalised morph time (0 to 1) to the interpolation amount.
    AnimationCurve morph = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float morphDuration = 1.0f;   ///< seconds of scaled time
    float fadeOutDuration = 0.5f; ///< seconds of the tint fade (real time)
    /// The brush screen, when the scene has one; otherwise `defaultBrush` is used.
    BrushSource panelBrush;
    /// The brush source of every drawer that has no `panelBrush` of its own (the game installs
    /// one that finds its brushes screen). A brush from either source carries its own colours,
    /// so the ink graphics are drawn untinted (white) with it.
    static BrushSource sceneBrush;
    /// The brush drawn with when there is no brush screen.
    Material defaultBrush;

    /// This drawer's copies of the active brush, made each time it becomes active.
    std::optional<Material> drawMaterial;
    std::optional<Material> morphMaterial;
    /// Bounds of the last finished strokes in the input's frame.
    Scrivio::InkMatch::Rect drawingBounds;

    SampleGlyphDrawer() = default;
    SampleGlyphDrawer(const SampleGlyphDrawer& other);
    SampleGlyphDrawer& operator=(const SampleGlyphDrawer&) = delete;

    /// Shows the stroke in progress (its points plus the finger); null clears it.
    void OnPointDraw(const std::vector<Scrivio::InkMatch::Vec2>* points);
    /// Shows the finished strokes and remembers their bounds; null clears them.
    void OnStrokeDraw(const Scrivio::InkMatch::StrokeArray* strokes);
    /// Morphs a match below its threshold into its template; fades anything else out in red.
    void OnGlyphCast(int index, Scrivio::InkMatch::GlyphMatchPtr match);

    /// The brush material the drawer copies now (the brush screen's, else defaultBrush).
    Material ActiveBrush() const;

protected:
    /// The brush of `panelBrush`, else of `sceneBrush`; null when neither gives one.
    const Material* ChosenBrush() const;

    void OnEnable() override;
    void Start() override;
    /// Holds the graphics that are children of the input at the field's rest scale
    /// (GlyphDrawInput::HoldAtRestScale), so the ink stays under the finger while the field swells.
    void LateUpdate() override;

private:
    Routine MorphRoutine(Scrivio::InkMatch::GlyphMatchPtr match);
    Routine FadeRoutine(Ref<Scrivio::InkMatch::StrokeGraphic> graphic, Color targetColor);

    DrawerSubscription<SampleGlyphDrawer> _subscription;
};
