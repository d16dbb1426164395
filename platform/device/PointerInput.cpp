/*
 * Buffers pointer events in one vector, which Drain hands over whole by swapping it with an empty
 * one.
 */
#include "platform/device/PointerInput.h"

PointerQueue& PointerQueue::Main()
{
    static PointerQueue queue;
    return queue;
}

void PointerQueue::Push(const PointerEvent& event)
{
    _events.push_back(event);
}

std::vector<PointerEvent> PointerQueue::Drain()
{
    std::vector<PointerEvent> drained;
    drained.swap(_events);
    return drained;
}

void PointerQueue::Clear()
{
    _events.clear();
}
