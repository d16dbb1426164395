#include "platform/sdk/DynamicLinks.h"

#include "platform/sdk/SdkOptions.h"

#include <memory>

namespace Sdk
{
namespace
{
// Kept alive by the posted delivery, so a link never reaches a listener
// whose event was torn down.
std::shared_ptr<Event<const std::string&>>& Received()
{
    static auto event = std::make_shared<Event<const std::string&>>();
    return event;
}
} // namespace

EventSubscription DynamicLinks::SubscribeLinkReceived(std::function<void(const std::string&)> listener)
{
    EventSubscription subscription = Received()->Subscribe(std::move(listener));
    if (std::string link = SdkOptions::TakePendingLink(); !link.empty())
        SdkOptions::PostToMainThread([event = Received(), link] { event->Invoke(link); });
    return subscription;
}

} // namespace Sdk
