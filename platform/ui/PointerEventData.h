#pragma once
/// PointerEventData: what a pointer event handler is told. Positions are
/// window pixels, y up (origin at the bottom-left of the window), the same
/// space the screen-space canvases draw in.

#include "platform/engine/Vector2.h"
#include "platform/device/PointerInput.h"

class GameObject;

class PointerEventData
{
public:
    /// Touch and the left mouse button are Primary; the right button Secondary.
    PointerButton button = PointerButton::Primary;
    /// Where the pointer is now.
    Vector2 position;
    /// Where the button went down (the press of the current gesture).
    Vector2 pressPosition;
    /// Movement since the previous event of this pointer.
    Vector2 delta;
    /// Screen-space canvases draw without a camera; kept for handlers that
    /// ask which camera saw the press (always none here).
    const void* pressEventCamera = nullptr;

    /// The raycast target under the pointer now (or null).
    GameObject* pointerCurrentRaycast = nullptr;
    /// The raycast target under the pointer when it went down.
    GameObject* rawPointerPress = nullptr;
    /// The object that handled the press (pointer down or, failing that, click).
    GameObject* pointerPress = nullptr;
    /// The object that receives the drag events of this gesture.
    GameObject* pointerDrag = nullptr;
    /// True between begin-drag and end-drag.
    bool dragging = false;
    /// True while a release would still count as a click.
    bool eligibleForClick = false;
    /// Real time of the event (seconds, the backend's clock).
    double time = 0.0;

    /// Marks the event as used; handlers may check it.
    void Use() { _used = true; }
    bool used() const { return _used; }
    void ResetUsed() { _used = false; }

private:
    bool _used = false;
};
