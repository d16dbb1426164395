/*
 * Turns queued pointer events into handler calls on UI objects. Enabling the system installs it as
 * the engine's input stage; each run drains the queue, refreshes canvas layout and feeds the
 * events in order through the hover, press, drag and release steps. Primary and secondary buttons
 * keep separate gesture state from down to up, while hover is shared. The object under the pointer
 * comes from a raycast that goes through canvases and graphics in reverse draw order.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace
{
EventSystem*& CurrentSystem()
{
    static EventSystem* system = nullptr;
    return system;
}

// A null object has no ancestors and gives false, so UpdateHover walks to the root when the
// pointer moves onto or off empty space.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object)
{
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}
} // namespace

// Copies only the drag threshold; a gesture or hover in progress stays with the original.
EventSystem::EventSystem(const EventSystem& other)
    : ComponentOf<EventSystem>(other), pixelDragThreshold(other.pixelDragThreshold)
{
}

EventSystem* EventSystem::current()
{
    return CurrentSystem();
}

void EventSystem::OnEnable()
{
    // The system enabled last becomes the current one and replaces the input stage of an earlier
    // one.
    CurrentSystem() = this;
    Input::Reset();
    if (Engine* engine = Engine::Current())
        engine->SetInputStage([this] { Process(); });
}

void EventSystem::OnDisable()
{
    // A system that has been replaced must not clear the stage its successor installed.
    if (CurrentSystem() != this)
        return;
    CurrentSystem() = nullptr;
    if (Engine* engine = Engine::Current())
        engine->SetInputStage({});
}

void EventSystem::UpdateCanvases() const
{
    const Vector2 window = CurrentWindowSize();
    for (Canvas* canvas : Canvas::ActiveCanvases())
        canvas->UpdateCanvas(window);
}

void EventSystem::Process()
{
    std::vector<PointerEvent> events = PointerQueue::Main().Drain();
    if (events.empty())
        return;
    // Hit tests see this frame's layout, as the last frame drew it.
    UpdateCanvases();
    for (const PointerEvent& event : events)
        ProcessEvent(event);
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const
{
    std::vector<GameObject*> hits;
    const auto canvases = Canvas::ActiveCanvases();
    // Canvases arrive in ascending sorting order, so walking backwards puts the topmost canvas's
    // hits first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        std::vector<GameObject*> inCanvas;
        (*it)->ForEachGraphic([&](Graphic& graphic, const std::optional<PixelRect>& clip) {
            if (!graphic.raycastTarget)
                return;
            // A graphic cannot be hit where its masks hide it. Both edges count as inside: a clip
            // at x 10 with width 20 accepts 10 through 30.
            if (clip && !(screenPoint.x >= static_cast<float>(clip->x) &&
                          screenPoint.x <= static_cast<float>(clip->x + clip->width) &&
                          screenPoint.y >= static_cast<float>(clip->y) &&
                          screenPoint.y <= static_cast<float>(clip->y + clip->height)))
                return;
            if (graphic.Raycast(screenPoint))
                inCanvas.push_back(graphic.gameObject());
        });
        // Drawn last is on top.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

GameObject* EventSystem::RaycastTopmost(Vector2 screenPoint) const
{
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject() const
{
    return RaycastTopmost(_lastPosition) != nullptr;
}

EventSystem::PointerState& EventSystem::StateFor(PointerButton button)
{
    // Any button other than Secondary uses the first slot.
    return _pointers[button == PointerButton::Secondary ? 1 : 0];
}

// Refreshes the raw pointers that handlers see from the references held in the state, and clears
// the used mark. It is called again before later handler calls because press and drag can change
// between them.
void EventSystem::Sync(PointerState& state, GameObject* current)
{
    state.data.pointerCurrentRaycast = current;
    state.data.pointerPress = state.press.get();
    state.data.rawPointerPress = state.rawPress.get();
    state.data.pointerDrag = state.drag.get();
    state.data.ResetUsed();
}

void EventSystem::ProcessEvent(const PointerEvent& event)
{
    Input::Record(event);
    const Vector2 position{event.x, event.y};
    PointerState& state = StateFor(event.button);
    switch (event.type)
    {
    case PointerEventType::Down:
        // Hover goes first, so an object receives its enter before its pointer-down.
        UpdateHover(position, event.timestamp);
        HandleDown(state, position, event.timestamp);
        break;
    case PointerEventType::Move:
        UpdateHover(position, event.timestamp);
        // A move drives every button that is held, whichever button the event names.
        for (PointerState& s : _pointers)
            if (s.pressed)
                HandleMove(s, position, event.timestamp);
        break;
    case PointerEventType::Up:
        // The final movement is applied before the release, so it can still start or continue a
        // drag.
        HandleMove(state, position, event.timestamp);
        HandleUp(state, position, event.timestamp);
        UpdateHover(position, event.timestamp);
        break;
    }
    _lastPosition = position;
}

void EventSystem::HandleDown(PointerState& state, Vector2 position, double time)
{
    if (state.pressed)
        HandleUp(state, state.data.position, time); // a lost release: end the old gesture first
    state = PointerState{};
    // The reset above wiped the button, so it is derived again from the slot this state occupies.
    state.data.button = &state == &_pointers[1] ? PointerButton::Secondary : PointerButton::Primary;
    state.pressed = true;
    state.data.position = position;
    state.data.pressPosition = position;
    state.data.delta = {};
    state.data.time = time;
    state.data.eligibleForClick = true;
    state.data.dragging = false;

    GameObject* target = RaycastTopmost(position);
    Sync(state, target);
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(state.data); });
    // If nothing handles pointer-down, the nearest click handler becomes the press, so objects
    // that handle only clicks still work.
    if (!press)
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    state.press = press;
    state.rawPress = target;
    // The drag target is looked up separately and may be a different object from the press, such
    // as a draggable parent around a clickable child.
    state.drag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    Sync(state, target);
    if (GameObject* drag = state.drag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(state.data); });
}

void EventSystem::HandleMove(PointerState& state, Vector2 position, double time)
{
    if (!state.pressed)
        return;
    // The delta must be taken before the stored position is overwritten.
    state.data.delta = position - state.data.position;
    state.data.position = position;
    state.data.time = time;
    ProcessDrag(state, nullptr);
}

void EventSystem::ProcessDrag(PointerState& state, GameObject* current)
{
    // Without a drag handler the gesture remains a possible click however far the pointer travels.
    if (!state.drag)
        return;
    const bool moving = state.data.delta.sqrMagnitude() > 0.0f;
    if (!state.data.dragging)
    {
        // Squared lengths avoid a square root. With a threshold of 10, a total offset of (6, 8)
        // gives 100, which is not below 100, so the drag starts. The offset is measured from the
        // press position, so slow movement adds up.
        const float threshold = std::max(0.0f, pixelDragThreshold);
        if ((state.data.position - state.data.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        Sync(state, current ? current : RaycastTopmost(state.data.position));
        ExecuteEvents::Execute<IBeginDragHandler>(state.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(state.data); });
        state.data.dragging = true;
        // The drag takes the gesture: the press ends here and can no longer click.
        if (state.press && state.press != state.drag)
        {
            Sync(state, state.data.pointerCurrentRaycast);
            ExecuteEvents::Execute<IPointerUpHandler>(state.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
            state.data.eligibleForClick = false;
            // With the press cleared, HandleUp cannot send this object a second pointer-up.
            state.press.Reset();
            state.rawPress.Reset();
        }
    }
    // The move that crosses the threshold sends both begin-drag and the first drag.
    if (state.data.dragging && moving)
    {
        Sync(state, current ? current : state.data.pointerCurrentRaycast);
        ExecuteEvents::Execute<IDragHandler>(state.drag.get(), [&](IDragHandler& h) { h.OnDrag(state.data); });
    }
}

void EventSystem::HandleUp(PointerState& state, Vector2 position, double time)
{
    if (!state.pressed)
        return;
    state.data.position = position;
    state.data.time = time;
    GameObject* current = RaycastTopmost(position);
    Sync(state, current);
    if (GameObject* press = state.press.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
    // A click needs the release to resolve to the same handler as the press, so pressing one child
    // of a handler and releasing over another can still click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (state.press && state.press.get() == clickHandler && state.data.eligibleForClick)
    {
        Sync(state, current);
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(state.data); });
    }
    // End-drag follows pointer-up and click, and is sent only if the drag actually began.
    if (state.drag && state.data.dragging)
    {
        Sync(state, current);
        ExecuteEvents::Execute<IEndDragHandler>(state.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(state.data); });
    }
    state.pressed = false;
    state.data.dragging = false;
    state.data.eligibleForClick = false;
    state.press.Reset();
    state.rawPress.Reset();
    state.drag.Reset();
    state.data.pointerPress = state.data.rawPointerPress = state.data.pointerDrag = nullptr;
}

void EventSystem::UpdateHover(Vector2 position, double time)
{
    GameObject* target = RaycastTopmost(position);
    GameObject* old = _hovered.get();
    if (target == old)
        return;
    PointerEventData data;
    data.position = position;
    data.time = time;
    data.pointerCurrentRaycast = target;
    // Leave the old object and its parents up to the first common ancestor, then enter on the new side.
    std::vector<Ref<GameObject>> exits, enters;
    // Moving from A/B/C to A/D exits C, then B, and enters D; the shared ancestor A hears nothing.
    // Both lists are complete before any handler runs, so a handler that changes the hierarchy
    // cannot disturb these walks.
    for (GameObject* o = old; o && !IsAncestorOrSelf(o, target); o = o->parent())
        exits.emplace_back(o);
    for (GameObject* o = target; o && !IsAncestorOrSelf(o, old); o = o->parent())
        enters.emplace_back(o);
    _hovered = target;
    for (const Ref<GameObject>& o : exits)
        ExecuteEvents::Execute<IPointerExitHandler>(o.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Enters were collected from the inside out, so reversing them notifies parents before
    // children.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        ExecuteEvents::Execute<IPointerEnterHandler>(it->get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}
