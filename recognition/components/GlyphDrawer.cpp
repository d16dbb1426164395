/*
 * Mirrors the ink of a field on up to four optional graphics. Points go to the current stroke
 * graphic, finished strokes move to the current glyph graphic, and a cast clears those and starts
 * a coroutine that morphs the drawing into the template. Start must find a field for the callbacks
 * to be subscribed.
 */
#include "recognition/components/GlyphDrawer.h"

#include "recognition/core/GlyphMatch.h"
#include "recognition/core/Stroke.h"

using namespace Scrivio::InkMatch;

// The subscription is not copied; the copy makes its own in Start, to the field its copied
// reference names.
GlyphDrawer::GlyphDrawer(const GlyphDrawer& other)
    : ComponentOf<GlyphDrawer>(other), glyphInput(other.glyphInput), targetGlyphGraphic(other.targetGlyphGraphic),
      castedGlyphGraphic(other.castedGlyphGraphic), currentGlyphGraphic(other.currentGlyphGraphic),
      currentStrokeGraphic(other.currentStrokeGraphic)
{
}

void GlyphDrawer::Start()
{
    GlyphDrawInput* input = glyphInput.get();
    if (!input)
        return;
    _subscription.Subscribe(*input, *this);
}

void GlyphDrawer::OnPointDraw(const std::vector<Vec2>* points)
{
    // New ink, or a clear, takes away the glyph left from the last cast.
    if (castedGlyphGraphic)
        castedGlyphGraphic->ClearStrokes();
    StrokeGraphic* graphic = currentStrokeGraphic.get();
    if (!graphic)
        return;
    if (!points)
        graphic->ClearStrokes();
    else
        graphic->SetStrokes(std::make_shared<const StrokeArray>(StrokeArray{std::make_shared<Stroke>(*points)}));
}

void GlyphDrawer::OnStrokeDraw(const StrokeArray* strokes)
{
    // The finished stroke is part of the list shown below, so leaving it here would draw it twice.
    if (currentStrokeGraphic)
        currentStrokeGraphic->ClearStrokes();
    if (currentGlyphGraphic)
        currentGlyphGraphic->SetStrokes(strokes);
}

void GlyphDrawer::OnGlyphCast(int index, GlyphMatchPtr match)
{
    (void)index;
    if (match)
    {
        // The coroutine owns the match pointer, which must outlive this call across its waits.
        StartCoroutine(MorphRoutine(std::move(match)));
    }
    else
    {
        if (targetGlyphGraphic)
            targetGlyphGraphic->ClearStrokes();
        if (castedGlyphGraphic)
            castedGlyphGraphic->ClearStrokes();
    }
    if (currentGlyphGraphic)
        currentGlyphGraphic->ClearStrokes();
}

Routine GlyphDrawer::MorphRoutine(GlyphMatchPtr match)
{
    if (castedGlyphGraphic)
        castedGlyphGraphic->ClearStrokes();
    std::shared_ptr<StrokeArray> strokes;
    // About 25 steps of 0.04, roughly a second in all. t stays below 1 here, so the exact template
    // is set after the loop.
    for (float t = 0.0f; t < 1.0f; t += step)
    {
        match->SetLerpStrokes(t, strokes);
        if (targetGlyphGraphic)
            targetGlyphGraphic->SetStrokes(std::shared_ptr<const StrokeArray>(strokes));
        co_await WaitForSeconds(step);
    }
    if (targetGlyphGraphic)
        targetGlyphGraphic->SetStrokes(match->target);
    // A missing graphic counts as clear.
    const bool inkGone = (!currentStrokeGraphic || currentStrokeGraphic->IsClear())
        && (!currentGlyphGraphic || currentGlyphGraphic->IsClear());
    if (inkGone && castedGlyphGraphic)
        castedGlyphGraphic->SetStrokes(match->source);
}
