/*
 * Shows a field's ink with a chosen brush and plays the outcome of a cast. OnEnable prepares the
 * materials, Start subscribes to the field, and finished strokes update drawingBounds, which the
 * morph later uses to start on top of the ink. A match below its threshold morphs into the
 * template and fades out; anything else fades the ink out in red. Both outcomes run as coroutines
 * over several frames, so new ink can arrive meanwhile.
 */
#include "recognition/components/SampleGlyphDrawer.h"

#include <algorithm>

#include "recognition/core/GlyphMatch.h"
#include "recognition/core/Stroke.h"

using namespace Scrivio::InkMatch;

namespace
{

/// The smallest rectangle holding both.
Scrivio::InkMatch::Rect Union(const Scrivio::InkMatch::Rect& a, const Scrivio::InkMatch::Rect& b)
{
    // Positions and sizes {0, 0, 2, 1} and {1, -1, 3, 1} give {0, -1, 4, 2}: the far edges are
    // compared first, then turned back into a size.
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

float Lerp(float a, float b, float t)
{
    // Clamped so that a morph curve running outside 0 to 1 cannot push the scale past its end
    // values.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

} // namespace

SampleGlyphDrawer::SampleGlyphDrawer(const SampleGlyphDrawer& other)
    : ComponentOf<SampleGlyphDrawer>(other), glyphInput(other.glyphInput), targetGlyphGraphic(other.targetGlyphGraphic),
      currentGlyphGraphic(other.currentGlyphGraphic), currentStrokeGraphic(other.currentStrokeGraphic),
      morph(other.morph), morphDuration(other.morphDuration), fadeOutDuration(other.fadeOutDuration),
      panelBrush(other.panelBrush), defaultBrush(other.defaultBrush), drawingBounds(other.drawingBounds)
{
    // A copy makes its own material copies when it becomes active; subscriptions are its own too.
}

// Shared by all drawers; a drawer's own panelBrush goes before it.
SampleGlyphDrawer::BrushSource SampleGlyphDrawer::sceneBrush;

const Material* SampleGlyphDrawer::ChosenBrush() const
{
    // The source is picked before it is asked. A panelBrush that returns null therefore leads to
    // defaultBrush, not to sceneBrush.
    const BrushSource& source = panelBrush ? panelBrush : sceneBrush;
    return source ? source() : nullptr;
}

Material SampleGlyphDrawer::ActiveBrush() const
{
    if (const Material* brush = ChosenBrush())
        return *brush;
    return defaultBrush;
}

void SampleGlyphDrawer::OnEnable()
{
    // The previous copies go first, so a brush chosen meanwhile shows from now on.
    drawMaterial.reset();
    morphMaterial.reset();
    // The brush is read here and not again until the next enable. Ink and morph get separate
    // copies, so a change to one leaves the other alone.
    const Material brush = ActiveBrush();
    drawMaterial = brush;
    morphMaterial = brush;
    // With only defaultBrush in use the graphics keep the colours they have.
    if (ChosenBrush())
        for (StrokeGraphic* graphic : {targetGlyphGraphic.get(), currentGlyphGraphic.get(), currentStrokeGraphic.get()})
            if (graphic)
                graphic->color = Color::white();
    if (targetGlyphGraphic)
        targetGlyphGraphic->material = *morphMaterial;
    if (currentGlyphGraphic)
        currentGlyphGraphic->material = *drawMaterial;
    if (currentStrokeGraphic)
        currentStrokeGraphic->material = *drawMaterial;
}

void SampleGlyphDrawer::Start()
{
    GlyphDrawInput* input = glyphInput.get();
    if (!input)
        return;
    _subscription.Subscribe(*input, *this);
}

void SampleGlyphDrawer::LateUpdate()
{
    const GlyphDrawInput* input = glyphInput.get();
    if (!input)
        return;
    for (StrokeGraphic* graphic : {targetGlyphGraphic.get(), currentGlyphGraphic.get(), currentStrokeGraphic.get()})
        if (graphic && graphic->gameObject()->parent() == input->gameObject())
            input->HoldAtRestScale(graphic->transform());
}

void SampleGlyphDrawer::OnPointDraw(const std::vector<Vec2>* points)
{
    StrokeGraphic* graphic = currentStrokeGraphic.get();
    if (!graphic)
        return;
    if (!points)
    {
        graphic->ClearStrokes();
        return;
    }
    graphic->SetStrokes(std::make_shared<const StrokeArray>(StrokeArray{std::make_shared<Stroke>(*points)}));
}

void SampleGlyphDrawer::OnStrokeDraw(const StrokeArray* strokes)
{
    // A null or empty list leaves drawingBounds alone, so the bounds of the last drawing are still
    // there after the ink is cleared.
    if (strokes && !strokes->empty())
    {
        bool first = true;
        for (const StrokePtr& s : *strokes)
        {
            if (!s)
                continue;
            // The first stroke present replaces the old bounds and later ones widen them, so
            // nothing remains of an earlier drawing.
            drawingBounds = first ? s->Bounds() : Union(drawingBounds, s->Bounds());
            first = false;
        }
    }
    if (currentStrokeGraphic)
        currentStrokeGraphic->ClearStrokes();
    if (currentGlyphGraphic)
        currentGlyphGraphic->SetStrokes(strokes);
}

void SampleGlyphDrawer::OnGlyphCast(int index, GlyphMatchPtr match)
{
    (void)index;
    // Strictly below: a cost equal to the threshold fades out red here, although the number
    // recogniser accepts it.
    if (match && match->Cost() < match->Threshold())
    {
        StartCoroutine(MorphRoutine(std::move(match)));
        if (currentGlyphGraphic)
            currentGlyphGraphic->ClearStrokes();
    }
    else
    {
        // Removes what an earlier cast may still show. The ink itself stays until the fade has
        // ended.
        if (targetGlyphGraphic)
            targetGlyphGraphic->ClearStrokes();
        StartCoroutine(FadeRoutine(currentGlyphGraphic, Color::red()));
    }
}

Routine SampleGlyphDrawer::MorphRoutine(GlyphMatchPtr match)
{
    float time = 0.0f;
    std::shared_ptr<StrokeArray> strokes;
    // A copy, because strokes finished during the waits overwrite drawingBounds.
    const Scrivio::InkMatch::Rect bounds = drawingBounds;
    // One scale from the longer side keeps the proportions. Bounds {0.1, 0.2, 0.4, 0.6} give scale
    // 0.6 and centre (0.3, 0.5); at a = 0.5 the strokes are scaled by 0.8 and moved by (0.15,
    // 0.25).
    const float startScale = std::max(bounds.height, bounds.width);
    const Vec2 startCentre(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f);
    // A duration of zero skips the loop, and with it the division, and goes straight to the
    // template.
    while (time < morphDuration)
    {
        const float a = morph.Evaluate(time / morphDuration);
        match->SetLerpStrokes(a, strokes);
        // From the glyph frame back onto the ink: at a = 0 the normalised drawing lands on the
        // strokes as drawn, at a = 1 the template sits at its normalised size around the origin.
        const float s = Lerp(startScale, 1.0f, a);
        const Vec2 offset = Vec2::Lerp(startCentre, Vec2(), a);
        for (const StrokePtr& stroke : *strokes)
        {
            if (!stroke)
                continue;
            // Changes the points in place, which relies on SetLerpStrokes writing them afresh in
            // each pass; otherwise the scales would pile up. Scaling comes first so that the
            // offset is not scaled.
            stroke->Scale(Vec2(s, s));
            stroke->Translate(offset);
        }
        if (targetGlyphGraphic)
            targetGlyphGraphic->SetStrokes(std::shared_ptr<const StrokeArray>(strokes));
        co_await WaitForSeconds(step);
        time += step;
    }
    if (targetGlyphGraphic)
        targetGlyphGraphic->SetStrokes(match->target);
    co_await FadeRoutine(targetGlyphGraphic, Color::white());
}

Routine SampleGlyphDrawer::FadeRoutine(Ref<StrokeGraphic> graphic, Color targetColor)
{
    // Zero alpha makes this a fade to nothing, with the given colour as the tint on the way.
    targetColor.a = 0.0f;
    if (graphic)
        graphic->CrossFadeColor(targetColor, fadeOutDuration, true, true);
    // Waits half as long again as the fade, so 0.4 seconds of fading gives a wait of 0.6 and the
    // strokes are gone from view before they are cleared.
    co_await WaitForSeconds(fadeOutDuration * 1.5f);
    // Tested again because the graphic may have been destroyed during the wait.
    if (graphic)
    {
        graphic->ClearStrokes();
        // Without this the next strokes would be drawn with the faded, transparent tint.
        graphic->SetTint(Color::white());
    }
}
