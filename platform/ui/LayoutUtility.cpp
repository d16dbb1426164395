/*
 * Answers what size an object asks for by polling its components. One selection routine serves
 * minimum, preferred and flexible sizes on both axes, with a getter choosing the property, so each
 * property is decided separately and may come from a different component.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutInterfaces.h"

#include <algorithm>

namespace
{
template <class Getter>
float GetLayoutProperty(const RectTransform& rect, Getter getter, float defaultValue)
{
    const GameObject* object = rect.gameObject();
    if (!object)
        return defaultValue;
    float best = defaultValue;
    int bestPriority = -2147483647;
    bool found = false;
    for (int i = 0; i < object->componentCount(); ++i)
    {
        Component* component = object->GetComponentAt(i);
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (!element || !component->enabled())
            continue;
        const float value = getter(*element);
        // Zero counts as an opinion, so a high-priority element can force a size to 0.
        if (value < 0.0f)
            continue; // no opinion
        const int priority = element->layoutPriority();
        // `found` lets the first opinion replace the default whatever its priority. If priority 0
        // reports 120 and priority 1 reports 50, the result is 50; a second priority 1 element
        // reporting 80 raises it to 80.
        if (!found || priority > bestPriority)
        {
            best = value;
            bestPriority = priority;
            found = true;
        }
        else if (priority == bestPriority)
            best = std::max(best, value);
    }
    return best;
}
} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    const float preferred = axis == 0
        ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
        : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    // Minimum and preferred may come from different components and contradict each other: minimum
    // 100 with preferred 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}
