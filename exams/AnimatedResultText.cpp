/*
 * Runs a label's flight as a coroutine: StartAnimation stores both ends, sizes and colours in the
 * fields and makes the label look like the start text, and Flight reads those fields each frame
 * until it lands. After landing it swaps the scaled text for the target's real font size, calls
 * back, waits and destroys the object.
 */
#include "exams/AnimatedResultText.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace
{
Vector3 Lerp(Vector3 a, Vector3 b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
} // namespace

void AnimatedResultText::StartAnimation(Text& fromLabel, Text& toLabel, float flightSeconds, float destroySeconds,
    std::function<void()> onArrived)
{
    Text* label = resultText.get();
    if (!label)
        label = GetComponent<Text>();
    // Stored back so that Flight finds the fallback label too.
    resultText = label;

    from = fromLabel.transform().position();
    to = toLabel.transform().position();
    colorFrom = fromLabel.color;
    colorTo = toLabel.color;
    if (label)
    {
        label->text = fromLabel.text;
        label->color = colorFrom;
        label->fontSize = fromLabel.fontSize;
        label->SetVerticesDirty();
    }
    transform().SetPosition(from);
    transform().localScale = Vector3::one();
    // At least 1, so the division below is defined; a flight from font size 40 to 20 gets scale
    // 0.5.
    const float fromSize = static_cast<float>(std::max(1, fromLabel.fontSize));
    targetScale = Vector3::one() * (static_cast<float>(toLabel.fontSize) / fromSize);
    targetFontSize = toLabel.fontSize;

    time = flightSeconds;
    destroyTime = destroySeconds;
    onComplete = std::move(onArrived);
    _flying = true;
    StartCoroutine(Flight());
}

Routine AnimatedResultText::Flight()
{
    float t = 0.0f;
    do
    {
        // A zero flight time arrives in the first frame.
        t += time > 0.0f ? Time::deltaTime() / time : 1.0f;
        transform().SetPosition(Vector2::Lerp(from, to, std::min(t, 1.0f)));
        // Each step starts from the current scale, so the steps compound: from 1 to 2 on the
        // linear curve, t = 0.25 gives 1.25 and t = 0.5 then gives 1.625, not 1.5.
        transform().localScale = Lerp(transform().localScale, targetScale, ScaleCurve.Evaluate(std::min(t, 1.0f)));
        if (Text* label = resultText.get())
        {
            label->color = Color::Lerp(colorFrom, colorTo, std::min(t, 1.0f));
            label->SetVerticesDirty();
        }
        co_await WaitForFrame();
    } while (t < 1.0f);

    // The same visible size at the target's own font size, so the text is drawn crisp.
    if (Text* label = resultText.get())
    {
        label->fontSize = targetFontSize;
        label->SetVerticesDirty();
    }
    transform().localScale = Vector3::one();
    _flying = false;
    if (onComplete)
    {
        // The callback may deactivate this object; keep it alive for the call.
        const std::function<void()> arrived = std::move(onComplete);
        // Emptied before the call, so a callback that starts another flight keeps the one it sets.
        onComplete = nullptr;
        arrived();
    }
    co_await WaitForSeconds(destroyTime);
    Object::Destroy(gameObject());
}

void AnimatedResultText::OnDisable()
{
    if (!gameObject()->IsDestroyPending())
        Object::Destroy(gameObject());
}
