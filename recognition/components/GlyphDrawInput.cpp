/*
 * Turns primary-button pointer events into points of the field frame and feeds them to the core,
 * which holds the strokes and does the casting. A drag passes through begin, move and end handlers
 * that share RectEventPoint for the mapping. The ink bounds are applied here, around the core:
 * moves are dropped once the points run out, and the end of a drag may force a cast.
 */
#include "recognition/components/GlyphDrawInput.h"

#include "platform/ui/RectTransformUtility.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

GlyphDrawInput::GlyphDrawInput(const GlyphDrawInput& other) : ComponentOf<GlyphDrawInput>(other)
{
    // The values are copied one by one so that the running state stays behind. An authored value
    // added to the core must be added here too, or copies get its default.
    const GlyphDrawCore& from = other.core;
    core.targetGlyphSet = from.targetGlyphSet;
    core.normalizedGlyphSize = from.normalizedGlyphSize;
    core.sampleDistance = from.sampleDistance;
    core.castOnTap = from.castOnTap;
    core.overrideThreshold = from.overrideThreshold;
    core.threshold = from.threshold;
    core.matchingMethod = from.matchingMethod;
    core.generator = from.generator;
    core.alpha = from.alpha;
    core.sf = from.sf;
}

void GlyphDrawInput::Start()
{
    core.objectName = name();
    core.Start();
}

bool GlyphDrawInput::RectEventPoint(Vector2 screenPosition, const void* camera, Vec2& framePoint) const
{
    const RectTransform& rt = transform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPosition, camera, local))
        return false; // a collapsed field (zero scale) takes no points
    // The local point scaled back by the field's own scale is where it lies in the field at
    // rest; the rectangle is the same in both.
    const Vector3 own = rt.localScale;
    const ::Rect r = rt.rect();
    // With width 200 and size 0.8, a finger 100 units right of the centre at rest gives x = 100 /
    // 160 = 0.625. At scale 1.15 the local x is about 87, and multiplying by 1.15 restores the
    // 100.
    const Vec2 fromCentre(local.x * own.x - (r.x + r.width * 0.5f), local.y * own.y - (r.y + r.height * 0.5f));
    framePoint = GlyphDrawCore::MapToFrame(fromCentre, r.width, r.height, core.normalizedGlyphSize);
    return RectTransformUtility::RectangleContainsScreenPoint(rt, screenPosition, camera);
}

void GlyphDrawInput::HoldAtRestScale(RectTransform& ink) const
{
    const Vector3 own = transform().localScale;
    // A zero on either axis has no inverse; otherwise a scale of 1.15 gives the ink about 0.87.
    if (own.x == 0.0f || own.y == 0.0f)
        return;
    ink.localScale = Vector3(1.0f / own.x, 1.0f / own.y, ink.localScale.z);
}

void GlyphDrawInput::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary)
        return;
    Vec2 point;
    // The stroke starts where the press landed, not where the pointer is when the drag begins.
    const bool inside = RectEventPoint(eventData.pressPosition, eventData.pressEventCamera, point);
    core.BeginDrag(point, inside);
}

void GlyphDrawInput::OnDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary)
        return;
    if (InkPoints() >= kMaxInkPoints)
        return; // the ink stops where the bound was reached
    Vec2 point;
    const bool inside = RectEventPoint(eventData.position, eventData.pressEventCamera, point);
    core.Drag(point, inside);
}

void GlyphDrawInput::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary)
        return;
    Vec2 point;
    const bool inside = RectEventPoint(eventData.position, eventData.pressEventCamera, point);
    core.EndDrag(point, inside);
    // The pending strokes are read after EndDrag so that the stroke just finished counts towards
    // both bounds.
    const StrokeArray* pending = core.PendingStrokes();
    if (pending && (static_cast<int>(pending->size()) >= kMaxPendingStrokes || InkPoints() >= kMaxInkPoints))
        core.Cast();
}

int GlyphDrawInput::InkPoints() const
{
    // Counted afresh on each call, so there is no running total to keep in step when strokes are
    // cast or cleared.
    std::size_t points = 0;
    if (const StrokeArray* pending = core.PendingStrokes())
        for (const StrokePtr& stroke : *pending)
            if (stroke)
                points += stroke->points.size();
    if (const std::vector<Vec2>* inProgress = core.StrokeInProgress())
        points += inProgress->size();
    return static_cast<int>(points);
}

void GlyphDrawInput::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary)
        return;
    // Whether a tap casts is left to the core.
    core.Click();
}

} // namespace Scrivio::InkMatch
