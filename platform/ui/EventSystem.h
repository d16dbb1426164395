#pragma once
/// EventSystem: delivers pointer events to the UI. While enabled it is the
/// engine's input stage: every frame it drains the device's raw pointer
/// queue (PointerQueue::Main()), updates Input, and for each event finds the
/// topmost raycast target under the pointer (highest canvas first, then the
/// last-drawn graphic, honouring masks) and calls the nearest handler of
/// the event's kind on that object or its parents:
///
///   down    IPointerDownHandler (the press goes to it, or to the nearest
///           click handler when nothing handles down); the nearest
///           IDragHandler becomes the drag target and gets
///           IInitializePotentialDragHandler
///   move    once the pointer is kDragThresholdPixels from the press:
///           IBeginDragHandler, then IDragHandler on every move; when the
///           drag target is another object than the press, the press loses
///           its click (it gets IPointerUpHandler at once)
///   up      IPointerUpHandler on the press; then IPointerClickHandler when
///           the release is over the same click handler and the click was not
///           lost (so an object that is its own drag target gets a click
///           after its drag, before end-drag); then IEndDragHandler when dragging
///   hover   IPointerEnterHandler / IPointerExitHandler as the object under
///           the pointer changes (its parents included)
///
/// Only one EventSystem is current; enabling another one takes over.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEventData.h"

#include <vector>

class EventSystem : public ComponentOf<EventSystem>
{
public:
    /// Distance in window pixels the pointer must move from its press before
    /// a drag begins (below it a press and release is a click).
    static constexpr float kDragThresholdPixels = 10.0f;

    /// The drag threshold of this event system (window pixels).
    float pixelDragThreshold = kDragThresholdPixels;

    EventSystem() = default;
    EventSystem(const EventSystem& other);
    EventSystem& operator=(const EventSystem&) = delete;

    /// The enabled event system, or null.
    static EventSystem* current();

    /// Drains PointerQueue::Main() and delivers the events (the input stage).
    void Process();
    /// Delivers one raw event (window pixels, y up).
    void ProcessEvent(const PointerEvent& event);

    /// The topmost raycast target at the window point, or null.
    GameObject* RaycastTopmost(Vector2 screenPoint) const;
    /// Every raycast target at the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    /// True when the pointer is over a raycast target now.
    bool IsPointerOverGameObject() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState
    {
        PointerEventData data;
        bool pressed = false;
        Ref<GameObject> press;
        Ref<GameObject> rawPress;
        Ref<GameObject> drag;
    };

    PointerState& StateFor(PointerButton button);
    /// Refreshes the raw pointers of the event data from the live Refs.
    void Sync(PointerState& state, GameObject* current);
    void HandleDown(PointerState& state, Vector2 position, double time);
    void HandleMove(PointerState& state, Vector2 position, double time);
    void HandleUp(PointerState& state, Vector2 position, double time);
    void ProcessDrag(PointerState& state, GameObject* current);
    void UpdateHover(Vector2 position, double time);
    void UpdateCanvases() const;

    PointerState _pointers[2];
    Ref<GameObject> _hovered;
    Vector2 _lastPosition;
};
