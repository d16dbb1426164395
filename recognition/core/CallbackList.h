#pragma once
/// A multicast callback list: handlers run synchronously, in the order they were added.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Scrivio::InkMatch
{

template <typename... Args>
class CallbackList
{
public:
    using Handler = std::function<void(Args...)>;
    /// Identifies an added handler for Remove(); 0 is never a valid id.
    using HandlerId = std::size_t;

    /// Adds a handler; an empty function is not added (returns 0).
    HandlerId Add(Handler handler)
    {
        if (!handler)
            return 0;
        _handlers.push_back({++_lastId, std::move(handler)});
        return _lastId;
    }
    /// Removes the handler; returns false when it is not in the list.
    bool Remove(HandlerId id)
    {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
        {
            if (it->id == id)
            {
                _handlers.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { _handlers.clear(); }
    std::size_t HandlerCount() const { return _handlers.size(); }
    bool HasHandlers() const { return !_handlers.empty(); }

    /// Calls every handler. Runs over a snapshot, so handlers may add or remove handlers
    /// (the change takes effect at the next Invoke). Without handlers nothing happens.
    void Invoke(Args... args) const
    {
        if (_handlers.empty())
            return;
        const std::vector<Entry> snapshot = _handlers;
        for (const Entry& entry : snapshot)
            entry.handler(args...);
    }

private:
    struct Entry
    {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    HandlerId _lastId = 0;
};

} // namespace Scrivio::InkMatch
