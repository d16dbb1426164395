#pragma once
/// Received dynamic links. A desktop has no link handler of the system, so
/// the only link is the one given with `--link URL`: it is delivered once,
/// on the main thread, to the first listener that subscribes.

#include "platform/engine/util/Event.h"

#include <functional>
#include <string>

namespace Sdk
{

class DynamicLinks
{
public:
    /// Calls `listener` with each received link's address until the
    /// subscription ends.
    [[nodiscard]] static EventSubscription SubscribeLinkReceived(std::function<void(const std::string&)> listener);
};

} // namespace Sdk
