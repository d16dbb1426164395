#pragma once
/// GlyphDrawInput: the drawing field component. It takes the pointer events of its rectangle
/// (primary button only), maps screen points into the field frame, and hands them to its
/// GlyphDrawCore, which samples strokes, collects the strokes of one symbol and casts them.
///
/// Field frame: the point relative to the rectangle's centre, x divided by
/// (width * normalizedGlyphSize) and y by (height * normalizedGlyphSize); with the default
/// 0.8 the rectangle's edges lie at ±0.625. The frame is that of the field at its rest scale:
/// the field's own localScale is left out (its parents' is not), so a field that swells while
/// the finger is down (the exam fields grow to 1.15 and ease back) keeps one frame for the
/// whole drawing, and the matcher sees the shape the finger drew. Ink displays inside the
/// field show that frame under the finger when held with HoldAtRestScale. Whether a point lies
/// on the field is judged on the rectangle as it is now. The object needs a raycast-target
/// graphic (a transparent Image will do) to receive pointer events.

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"
#include "recognition/core/GlyphDrawCore.h"

namespace Scrivio::InkMatch
{

class GlyphDrawInput : public ComponentOf<GlyphDrawInput>,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerClickHandler
{
public:
    using CastEvent = Event<int, GlyphMatchPtr>;
    using StrokeDraw = Event<const StrokeArray*>;
    using PointDraw = Event<const std::vector<Vec2>*>;

    // The ink a field keeps is bounded, so a child scribbling on without a pause long enough
    // for a cast neither slows the frame (drawing the ink costs in proportion to it) nor fills
    // the memory. A written digit takes one to four strokes and 20 to 85 points at the game's
    // sample distance (written to fill the glyph box); going over it again a few times stays
    // below both bounds.
    /// Most finished strokes waiting for a cast: the stroke that reaches it is cast at once
    /// with the others (judged and cleared like any cast).
    static constexpr int kMaxPendingStrokes = 24;
    /// Most points of ink, finished strokes and the stroke in progress together: past it the
    /// stroke in progress stops growing, and the strokes are cast when the finger lifts.
    static constexpr int kMaxInkPoints = 400;

    /// The drawing logic and every authored value (targetGlyphSet, normalizedGlyphSize,
    /// sampleDistance, castOnTap, overrideThreshold, threshold, matchingMethod, generator,
    /// alpha, sf). Set the values before the first frame.
    GlyphDrawCore core;

    GlyphDrawInput() = default;
    /// A copy (Object::Instantiate) takes the authored values; its strokes, method object,
    /// last cast and listeners start empty, as the listeners belong to the original.
    GlyphDrawInput(const GlyphDrawInput& other);
    GlyphDrawInput& operator=(const GlyphDrawInput&) = delete;

    // The events of the field (see GlyphDrawCore).
    /// Raised after every matched cast: (best slot, its match) or (-1, nullptr).
    CastEvent& OnGlyphCast() { return core.OnGlyphCast; }
    /// Told when a stroke is finished; invoked with null to clear the displays.
    StrokeDraw& OnStrokeDraw() { return core.OnStrokeDraw; }
    /// Told while a stroke is drawn; invoked with null to clear the displays.
    PointDraw& OnPointDraw() { return core.OnPointDraw; }

    /// Maps a window point (pixels, y up) into the field frame; returns whether the point lies
    /// inside the field's rectangle (as scaled now). The point is computed in both cases.
    bool RectEventPoint(Vector2 screenPosition, const void* camera, Vec2& framePoint) const;

    /// Gives `ink`, a child of this field centred on it, the inverse of the field's own scale,
    /// so the points of the field frame it shows stay where the finger drew them however the
    /// field is scaled. A field of zero scale leaves it as it is. Drawers call it every frame
    /// after the updates (the swell is eased in Update).
    void HoldAtRestScale(RectTransform& ink) const;

    bool Cast() { return core.Cast(); }
    bool Cast(GlyphPtr glyph) { return core.Cast(std::move(glyph)); }
    void PerformCast(bool recast) { core.PerformCast(recast); }
    void ClearInput() { core.ClearInput(); }

    float Threshold() const { return core.Threshold(); }
    void SetThreshold(float value) { core.SetThreshold(value); }
    Matching_Method Method() const { return core.Method(); }
    void SetMethod(Matching_Method value) { core.SetMethod(value); }
    Series_Generator SeriesGenerator() const { return core.SeriesGenerator(); }
    void SetSeriesGenerator(Series_Generator value) { core.SetSeriesGenerator(value); }
    float Alpha() const { return core.Alpha(); }
    void SetAlpha(float value) { core.SetAlpha(value); }
    float SobolevFactor() const { return core.SobolevFactor(); }
    void SetSobolevFactor(float value) { core.SetSobolevFactor(value); }

    const GlyphPtr& castedGlyph() const { return core.castedGlyph; }
    const GlyphMatchPtr& currentMatch() const { return core.currentMatch; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    /// Points of ink the field keeps now: the pending strokes' and the stroke in progress'.
    int InkPoints() const;

protected:
    /// Names the cast glyphs after the object and builds the method from matchingMethod.
    void Start() override;
};

} // namespace Scrivio::InkMatch
