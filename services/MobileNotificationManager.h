#pragma once
/// HyperCasual::MobileNotificationManager: keeps one reminder scheduled a
/// fixed time after the player was last active. Every level start, home
/// screen and pause or resume pushes it back to the full delay; a reminder
/// already shown is taken out of the shade instead. A launch by tapping the
/// reminder is reported to analytics ("notification_clicked"). Title, text
/// and delay are GameInterface's (the remote configuration may change them).
/// A component of the services object; main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/util/Event.h"
#include "platform/sdk/LocalNotifications.h"
#include "services/ServiceInterfaces.h"

#include <memory>

namespace HyperCasual
{

class MobileNotificationManager : public ComponentOf<MobileNotificationManager>, public NotificationService
{
public:
    static constexpr const char* kChannelId = "default_channel";

    /// Schedules, moves or clears the reminder as its status asks.
    void ScheduleNotification();
    void ReScheduleNotification() override { ScheduleNotification(); }

    /// The id of this run's reminder; -1 before the first one.
    int notificationId() const { return identifier; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    Sdk::LocalNotification BuildReminder() const;
    void SendNew();

    int identifier = -1;
    Sdk::NotificationChannel defaultNotificationChannel;
    std::shared_ptr<EventSubscription> _received;
};

} // namespace HyperCasual
