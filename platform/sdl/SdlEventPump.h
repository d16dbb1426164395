#pragma once
/// The SDL event pump: turns mouse and touch events into the engine's raw
/// pointer queue (flipping SDL's y-down window points to y-up pixels), and
/// reports quit requests (window closed, Escape pressed) and pauses (the
/// window minimised or shown again).

#include "platform/device/PointerInput.h"

#include <optional>

union SDL_Event;
class SdlGraphicsDevice;

class SdlEventPump
{
public:
    /// `device` (non-owning) gives the window size for the flip; events go to
    /// `queue`.
    SdlEventPump(SdlGraphicsDevice& device, PointerQueue& queue = PointerQueue::Main());

    /// Handles every waiting event. Returns false once quitting was asked.
    bool Pump();
    /// Handles one event (exposed for tests that push synthetic events).
    void Handle(const SDL_Event& event);

    bool quitRequested() const { return _quit; }
    /// The pause state asked since the last call (minimised: paused; shown
    /// again: resumed), or none when it did not change.
    std::optional<bool> TakePauseChange();

private:
    void PushMouse(PointerEventType type, PointerButton button, int x, int y, unsigned timestampMs);

    SdlGraphicsDevice& _device;
    PointerQueue& _queue;
    bool _quit = false;
    std::optional<bool> _pause;
};
