#pragma once
/// Multicast events: an ordered list of listeners called one after another by
/// Invoke. Listeners may add or remove listeners (themselves included), invoke
/// the same event again, or destroy the event while it is being invoked.
/// Standard library only: the engine and the recognition library both raise
/// their events with it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/// Identifies one listener of one event; returned by AddListener. The value 0
/// never names a listener, so a default token is "no listener".
struct EventListenerToken
{
    std::uint64_t id = 0;

    /// True when the token names a listener (it may have been removed since).
    explicit operator bool() const { return id != 0; }
    friend bool operator==(EventListenerToken, EventListenerToken) = default;
};

namespace EventInternal
{
/// The part of an event's state a subscription needs to remove its listener
/// without knowing the event's argument types.
class StateBase
{
public:
    virtual ~StateBase() = default;
    virtual bool Remove(std::uint64_t id) = 0;
};
} // namespace EventInternal

/// Removes its listener when it is destroyed or reset; does nothing if the
/// event is already gone. Move-only. Keep one as a member of the object whose
/// method the listener calls, so the listener ends with that object.
class EventSubscription
{
public:
    EventSubscription() = default;
    EventSubscription(std::weak_ptr<EventInternal::StateBase> state, EventListenerToken token)
        : _state(std::move(state)), _token(token)
    {
    }
    ~EventSubscription() { Reset(); }
    EventSubscription(EventSubscription&& other) noexcept
        : _state(std::move(other._state)), _token(std::exchange(other._token, {}))
    {
    }
    EventSubscription& operator=(EventSubscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _state = std::move(other._state);
            _token = std::exchange(other._token, {});
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    /// Removes the listener now (if the event still exists) and forgets it.
    void Reset()
    {
        if (auto state = _state.lock())
            state->Remove(_token.id);
        _state.reset();
        _token = {};
    }
    /// The token of the listener this subscription owns (0 after Reset).
    EventListenerToken Token() const { return _token; }

private:
    std::weak_ptr<EventInternal::StateBase> _state;
    EventListenerToken _token;
};

/// A multicast event with arguments `Args...`, called in the order listeners
/// were added. Rules while an Invoke is running:
/// - a listener added during Invoke is first called by the next Invoke;
/// - a listener removed during Invoke (by itself or another listener) is not
///   called again, not even later in the running Invoke;
/// - a listener's callable stays alive until its own call returns, so a
///   listener may remove itself;
/// - destroying the event stops the running Invoke after the current call.
/// Arguments are passed to every listener as lvalues; rvalue-reference
/// arguments are not allowed because one value cannot be moved to several
/// listeners. Single-threaded, like everything that raises one.
template <typename... Args>
class Event
{
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
        "Event arguments are passed to several listeners: use values or lvalue references");

public:
    using Listener = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    // Marks every listener removed, so an Invoke running further up the stack
    // calls nothing more.
    ~Event() { _state->RemoveAll(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    /// Moving takes the listeners along; the moved-from event is empty and usable.
    Event(Event&& other) noexcept : _state(std::exchange(other._state, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept
    {
        if (this != &other)
        {
            _state->RemoveAll();
            _state = std::exchange(other._state, std::make_shared<State>());
        }
        return *this;
    }

    /// Appends a listener and returns its token. An empty callable is ignored
    /// and gives an empty token.
    EventListenerToken AddListener(Listener listener)
    {
        if (!listener)
            return {};
        return _state->Add(std::move(listener));
    }

    /// Appends a listener that is removed when the returned subscription ends.
    [[nodiscard]] EventSubscription Subscribe(Listener listener)
    {
        EventListenerToken token = AddListener(std::move(listener));
        if (!token)
            return {};
        return EventSubscription(std::weak_ptr<EventInternal::StateBase>(_state), token);
    }

    /// Removes the listener with this token. Returns false if it is not (or no
    /// longer) a listener of this event.
    bool RemoveListener(EventListenerToken token) { return _state->Remove(token.id); }

    /// Removes every listener.
    void RemoveAllListeners() { _state->RemoveAll(); }

    /// Number of listeners that would be called by an Invoke now.
    std::size_t ListenerCount() const { return _state->liveCount; }

    /// Calls every listener present when the call starts, in order.
    void Invoke(Args... args)
    {
        // Holding the state keeps it alive even if a listener destroys the event.
        std::shared_ptr<State> state = _state;
        const std::size_t count = state->entries.size();
        ++state->invokeDepth;
        for (std::size_t i = 0; i < count; ++i)
        {
            // Copying the entry's pointer keeps the callable alive during its
            // own call even if it removes itself and the list is compacted.
            std::shared_ptr<Entry> entry = state->entries[i];
            if (entry->alive)
                entry->listener(args...);
        }
        --state->invokeDepth;
        state->CompactIfIdle();
    }

private:
    struct Entry
    {
        std::uint64_t id;
        Listener listener;
        bool alive = true;
    };

    struct State final : EventInternal::StateBase
    {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        std::size_t liveCount = 0;
        int invokeDepth = 0;
        bool needsCompaction = false;

        EventListenerToken Add(Listener listener)
        {
            auto entry = std::make_shared<Entry>(Entry{nextId++, std::move(listener)});
            entries.push_back(std::move(entry));
            ++liveCount;
            return EventListenerToken{entries.back()->id};
        }

        bool Remove(std::uint64_t id) override
        {
            if (id == 0)
                return false;
            for (auto& entry : entries)
            {
                if (entry->id == id && entry->alive)
                {
                    entry->alive = false;
                    --liveCount;
                    needsCompaction = true;
                    CompactIfIdle();
                    return true;
                }
            }
            return false;
        }

        void RemoveAll()
        {
            for (auto& entry : entries)
                entry->alive = false;
            liveCount = 0;
            needsCompaction = true;
            CompactIfIdle();
        }

        // Entries are only erased when no Invoke is walking the list, so the
        // indices a running Invoke uses stay valid.
        void CompactIfIdle()
        {
            if (invokeDepth > 0 || !needsCompaction)
                return;
            std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
            needsCompaction = false;
        }
    };

    std::shared_ptr<State> _state;
};
