#pragma once
/// The raw pointer input queue: the backend pushes mouse and touch events in
/// window pixels (y up) and the UI event system drains them once per frame.

#include <cstddef>
#include <vector>

enum class PointerEventType
{
    Down,
    Move,
    Up
};

/// Touch and the left mouse button are primary; the right button secondary.
enum class PointerButton
{
    Primary = 0,
    Secondary = 1
};

struct PointerEvent
{
    PointerEventType type = PointerEventType::Move;
    PointerButton button = PointerButton::Primary;
    /// Position in window pixels, y up (origin bottom-left).
    float x = 0.0f;
    float y = 0.0f;
    /// Real time in seconds when the event happened (the backend's clock).
    double timestamp = 0.0;
};

class PointerQueue
{
public:
    /// The process-wide queue that the backend fills and the UI drains.
    static PointerQueue& Main();

    /// Appends an event (oldest first).
    void Push(const PointerEvent& event);
    /// Returns every queued event in arrival order and empties the queue.
    std::vector<PointerEvent> Drain();
    /// Forgets the queued events.
    void Clear();

    bool empty() const { return _events.empty(); }
    std::size_t size() const { return _events.size(); }

private:
    std::vector<PointerEvent> _events;
};
