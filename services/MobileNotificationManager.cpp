/*
 * Tracks one reminder by the id in identifier and chooses the next step from its delivery status.
 * Start, pause changes and ReScheduleNotification all lead to ScheduleNotification, which sends,
 * replaces or cancels. BuildReminder composes the content anew for each send, from GameInterface
 * or from built-in defaults, and Update polls the notification SDK.
 */
#include "services/MobileNotificationManager.h"

#include "platform/engine/util/Clock.h"
#include "platform/log/Log.h"
#include "platform/system/Application.h"
#include "services/FirebaseSystem.h"
#include "services/GameInterface.h"

namespace HyperCasual
{
namespace
{
constexpr const char* kPlaceholder = "[GAME NAME]";

std::string WithProductName(std::string text)
{
    const std::string name = Application::ProductName();
    const std::string placeholder = kPlaceholder;
    // Continues behind the inserted name. With the product name "Octo", "[GAME NAME]!" becomes
    // "Octo!" and the search goes on at index 4.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + name.size()))
        text.replace(at, placeholder.size(), name);
    return text;
}
} // namespace

void MobileNotificationManager::Start()
{
    ScheduleNotification();
    // Held in a member so that the subscription outlives this call; the handler captures nothing
    // from the component.
    _received = std::make_shared<EventSubscription>(
        Sdk::LocalNotifications::onNotificationReceived.Subscribe([](const Sdk::KeptNotification& n) {
            Log::Info("Notification received :" + std::to_string(n.id));
            Log::Info("Notification received: ");
            Log::Info(".Title: " + n.notification.title);
            Log::Info(".Body: " + n.notification.text);
            Log::Info(".Channel: " + n.channel);
        }));
    if (Sdk::LocalNotifications::GetLastNotificationIntent())
    {
        Log::Info("App was opened with notification");
        if (FirebaseSystem* firebase = FirebaseSystem::Instance())
            firebase->AnalyticsLogEvent("notification_clicked");
    }
    Sdk::LocalNotifications::CancelAllNotifications();
}

void MobileNotificationManager::Update()
{
    Sdk::LocalNotifications::Poll();
}

void MobileNotificationManager::OnApplicationPause(bool paused)
{
    (void)paused; // leaving and coming back both push the reminder back
    ScheduleNotification();
}

Sdk::LocalNotification MobileNotificationManager::BuildReminder() const
{
    const GameInterface* game = GameInterface::Instance();
    Sdk::LocalNotification reminder;
    reminder.title = WithProductName(game ? game->mainNotificationTitle : std::string(kPlaceholder));
    reminder.text = WithProductName(game ? game->mainNotificationMessage : "New and exciting challenges await you");
    reminder.smallIcon = "icon_small";
    reminder.largeIcon = "icon_large";
    // Without a GameInterface the delay is 1440 minutes, one day.
    const int minutes = game ? game->notificationTimeMinutes : 1440;
    // Counted from the current time on each call, so a replaced reminder gets the full delay
    // again: built at 12:00 UTC with 1440 minutes, it is due at 12:00 the next day.
    reminder.fireTime = Clock::Current().UtcNow().AddMinutes(minutes).ToUnixSeconds();
    return reminder;
}

void MobileNotificationManager::SendNew()
{
    identifier = Sdk::LocalNotifications::SendNotification(BuildReminder(), kChannelId);
    Log::Info("Notifications: reminder " + std::to_string(identifier) + " scheduled");
}

void MobileNotificationManager::ScheduleNotification()
{
    const GameInterface* game = GameInterface::Instance();
    if (game && game->disableNotifications)
        return;
    // -1 means that nothing was sent in this run. The channel is registered first because SendNew
    // posts to it.
    if (identifier == -1)
    {
        defaultNotificationChannel = {kChannelId, "Default Channel", "For Generic notifications", 3};
        Sdk::LocalNotifications::RegisterChannel(defaultNotificationChannel);
        SendNew();
        return;
    }
    switch (Sdk::LocalNotifications::CheckScheduledNotificationStatus(identifier))
    {
    case Sdk::NotificationStatus::Scheduled:
        // Reusing the id replaces the waiting reminder instead of adding a second one.
        Sdk::LocalNotifications::SendNotificationWithExplicitID(BuildReminder(), kChannelId, identifier);
        break;
    case Sdk::NotificationStatus::Delivered:
        // Only clears the shown reminder; a new one is sent by a later call that finds the status
        // Unknown.
        Sdk::LocalNotifications::CancelNotification(identifier);
        break;
    case Sdk::NotificationStatus::Unknown:
        SendNew();
        break;
    case Sdk::NotificationStatus::Unavailable:
        break;
    }
}

} // namespace HyperCasual
