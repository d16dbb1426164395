#pragma once
/// Input: the pointer's button state per frame, as seen by the EventSystem
/// (which feeds it from the device's raw pointer queue in the input stage).
/// Buttons: 0 is the primary pointer (touch, left mouse button), 1 the
/// secondary (right mouse button).

#include "platform/engine/Vector2.h"
#include "platform/device/PointerInput.h"

class Input
{
public:
    /// True in the frame the button went down / was released.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// True while the button is held.
    static bool GetMouseButton(int button);
    /// The pointer's last position in window pixels (y up).
    static Vector2 mousePosition();

    /// Records one raw event for the current frame (the EventSystem calls it).
    static void Record(const PointerEvent& event);
    /// Forgets every state (tests, scene restarts).
    static void Reset();
};
