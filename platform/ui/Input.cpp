/*
 * Holds one shared state for two buttons and the pointer position, written by Record and read by
 * the queries. Presses and releases are stored as frame numbers and compared with the current
 * frame, so they expire on their own when the frame advances. Events must therefore be recorded
 * before same-frame code asks about them.
 */
#include "platform/ui/Input.h"

#include "platform/engine/Time.h"

namespace
{
constexpr int kButtonCount = 2;

struct ButtonState
{
    bool held = false;
    int downFrame = -1; // frame number of the last press
    int upFrame = -1;   // frame number of the last release
};

struct InputState
{
    ButtonState buttons[kButtonCount];
    Vector2 position;
};

InputState& State()
{
    static InputState state;
    return state;
}

bool Valid(int button)
{
    return button >= 0 && button < kButtonCount;
}
} // namespace

bool Input::GetMouseButtonDown(int button)
{
    return Valid(button) && State().buttons[button].downFrame == Time::frameCount();
}

bool Input::GetMouseButtonUp(int button)
{
    return Valid(button) && State().buttons[button].upFrame == Time::frameCount();
}

bool Input::GetMouseButton(int button)
{
    return Valid(button) && State().buttons[button].held;
}

Vector2 Input::mousePosition()
{
    return State().position;
}

void Input::Record(const PointerEvent& event)
{
    InputState& state = State();
    // Stored before the button check, so an event with an unknown button still moves the pointer.
    state.position = {event.x, event.y};
    const int b = static_cast<int>(event.button);
    if (!Valid(b))
        return;
    ButtonState& button = state.buttons[b];
    if (event.type == PointerEventType::Down)
    {
        button.held = true;
        button.downFrame = Time::frameCount();
    }
    else if (event.type == PointerEventType::Up)
    {
        button.held = false;
        // A press and release within one frame make both the down and up queries true, though the
        // button no longer counts as held.
        button.upFrame = Time::frameCount();
    }
}

void Input::Reset()
{
    State() = InputState{};
}
