#pragma once
/// UIEvent<Args...>: the event type of the widgets (Button::onClick,
/// Toggle::onValueChanged, ...). It is a multicast Event whose copy is an
/// empty event, so a widget copied by Object::Instantiate does not call the
/// listeners added to the original at run time.

#include "platform/engine/util/Event.h"

template <class... Args>
class UIEvent : public Event<Args...>
{
public:
    UIEvent() = default;
    /// Listeners belong to the original: the copy starts without any.
    UIEvent(const UIEvent&) : Event<Args...>() {}
    UIEvent& operator=(const UIEvent&)
    {
        this->RemoveAllListeners();
        return *this;
    }
    UIEvent(UIEvent&&) noexcept = default;
    UIEvent& operator=(UIEvent&&) noexcept = default;
    ~UIEvent() = default;
};
