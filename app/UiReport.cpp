#include "app/UiReport.h"

#include <array>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/storage/Files.h"
#include "recognition/components/GlyphDrawInput.h"

namespace
{
/// The root canvas the component draws on, when it is active; else null.
const Canvas* RootCanvas(const Component& component)
{
    const Canvas* canvas = component.GetComponentInParent<Canvas>();
    while (canvas && !canvas->isRootCanvas())
    {
        const RectTransform* parent = canvas->transform().parent();
        canvas = parent ? parent->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    }
    return canvas && canvas->isActiveAndEnabled() ? canvas : nullptr;
}

const GameObject* Parent(const GameObject& object)
{
    const RectTransform* parent = object.transform().parent();
    return parent ? parent->gameObject() : nullptr;
}

/// The window-pixel rectangle (y up) of `component`'s rectangle, cut by every mask above it.
/// The canvas places its objects in window pixels, so world corners are pixels already.
std::optional<Rect> VisibleRect(const Component& component, bool& clipped)
{
    const std::array<Vector2, 4> corners = component.transform().GetWorldCorners();
    Vector2 low = corners[0];
    Vector2 high = low;
    for (const Vector2& p : corners)
    {
        low = Vector2{std::min(low.x, p.x), std::min(low.y, p.y)};
        high = Vector2{std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const Vector2 fullLow = low;
    const Vector2 fullHigh = high;
    for (const GameObject* o = component.gameObject(); o; o = Parent(*o))
        if (const RectMask2D* mask = o->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled())
        {
            const PixelRect clip = mask->ClipRect();
            low = Vector2{std::max(low.x, static_cast<float>(clip.x)), std::max(low.y, static_cast<float>(clip.y))};
            high = Vector2{std::min(high.x, static_cast<float>(clip.x + clip.width)),
                std::min(high.y, static_cast<float>(clip.y + clip.height))};
        }
    if (high.x <= low.x || high.y <= low.y)
        return std::nullopt;
    // Masks round to whole pixels: less than a pixel cut away is no cut.
    constexpr float kTolerance = 1.0f;
    clipped = low.x - fullLow.x > kTolerance || low.y - fullLow.y > kTolerance || fullHigh.x - high.x > kTolerance
        || fullHigh.y - high.y > kTolerance;
    return Rect::MinMax(low, high);
}

/// True when a tap at the middle of `rect` (window pixels, y up) reaches `object`: the topmost
/// pointer target there is the object or lies inside it. An element under a popup is not.
bool ReachedAtCentre(const GameObject& object, const Rect& rect)
{
    const EventSystem* events = EventSystem::current();
    if (!events)
        return true;
    for (const GameObject* hit = events->RaycastTopmost(Vector2{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
         hit; hit = Parent(*hit))
        if (hit == &object)
            return true;
    return false;
}

template <class T, class Interactable>
void Collect(std::vector<UiElement>& out, int height, const char* kind, Interactable interactable)
{
    for (const T* component : Object::FindObjectsOfType<T>())
    {
        if (!component->isActiveAndEnabled())
            continue;
        if (!RootCanvas(*component))
            continue;
        bool clipped = false;
        const std::optional<Rect> rect = VisibleRect(*component, clipped);
        if (!rect)
            continue;
        // Window pixels with y down: the top edge measured from the window's top.
        const Rect down{rect->x, static_cast<float>(height) - rect->yMax(), rect->width, rect->height};
        const bool reached = ReachedAtCentre(*component->gameObject(), *rect);
        out.push_back(UiElement{component->gameObject()->name, kind, down, interactable(*component) && reached, clipped});
    }
}
} // namespace

std::vector<UiElement> CollectUiElements(int windowHeight)
{
    std::vector<UiElement> elements;
    const auto selectable = [](const Selectable& s) { return s.IsInteractable(); };
    const auto always = [](const Component&) { return true; };
    Collect<Button>(elements, windowHeight, "button", selectable);
    Collect<Toggle>(elements, windowHeight, "toggle", selectable);
    Collect<Scrivio::InkMatch::GlyphDrawInput>(elements, windowHeight, "field", always);
    Collect<ScrollRect>(elements, windowHeight, "scroll", always);
    return elements;
}

std::string UiReportJson(int width, int height, const std::vector<UiElement>& elements)
{
    nlohmann::json list = nlohmann::json::array();
    const auto round = [](float value) { return std::round(value * 10.0f) / 10.0f; };
    for (const UiElement& e : elements)
        list.push_back({{"name", e.name}, {"kind", e.kind},
            {"rect", {round(e.rect.x), round(e.rect.y), round(e.rect.width), round(e.rect.height)}},
            {"interactable", e.interactable}, {"clipped", e.clipped}});
    const nlohmann::json report = {{"window", {width, height}}, {"elements", list}};
    return report.dump(1) + "\n";
}

bool WriteUiReport(const std::filesystem::path& file, int width, int height, std::string& error)
{
    const Status written = Files::WriteAtomic(file, UiReportJson(width, height, CollectUiElements(height)));
    if (!written)
        error = "cannot write the UI report " + file.string() + ": " + written.Error();
    return written.IsOk();
}
