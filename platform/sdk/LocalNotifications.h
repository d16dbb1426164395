#pragma once
/// The device's local-notification service as the reminder component uses
/// it: channels, notifications scheduled for a time with explicit ids, their
/// status, cancellation, the notification that launched the app, and a
/// callback for notifications that fire while the app runs.
///
/// On this platform a scheduler kept in the data folder stands in for the
/// system's: "notifications.json" holds the channels and every notification
/// (channel, id, fire time, title, text, status), rewritten whole and
/// atomically after each change. While the game runs, Poll() delivers the
/// notifications that fell due: each is marked delivered, reported to the
/// received-notification listeners and, when a desktop notification
/// service is available (`notify-send` on the PATH, and the run is not
/// headless), shown through it. Main thread only.

#include "platform/engine/util/Event.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Sdk
{

struct NotificationChannel
{
    std::string id;
    std::string name;
    std::string description;
    /// The platform's scale: 3 is the default importance.
    int importance = 3;
};

struct LocalNotification
{
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// When it fires, as Unix seconds (UTC).
    std::int64_t fireTime = 0;
};

enum class NotificationStatus
{
    /// The scheduler cannot tell (its file cannot be read or written).
    Unavailable,
    /// No notification with this id is kept.
    Unknown,
    Scheduled,
    /// Fired and shown; it stays until cancelled.
    Delivered,
};

/// A notification as the scheduler keeps it.
struct KeptNotification
{
    int id = 0;
    std::string channel;
    LocalNotification notification;
    NotificationStatus status = NotificationStatus::Scheduled;
};

class LocalNotifications
{
public:
    static constexpr const char* kFileName = "notifications.json";

    static void RegisterChannel(const NotificationChannel& channel);
    /// Schedules `notification` under a new id and answers it (-1 when the
    /// scheduler cannot keep it).
    static int SendNotification(const LocalNotification& notification, const std::string& channel);
    /// Schedules `notification` under `id`, replacing what that id held.
    static void SendNotificationWithExplicitID(const LocalNotification& notification, const std::string& channel, int id);
    /// The status of `id`; a scheduled notification whose time has come is
    /// delivered first.
    static NotificationStatus CheckScheduledNotificationStatus(int id);
    static void CancelNotification(int id);
    /// Removes every notification, scheduled and delivered.
    static void CancelAllNotifications();

    /// The notification whose tap launched the app, once (`--launched-from-notification`).
    static std::optional<KeptNotification> GetLastNotificationIntent();
    static void SetLaunchNotification(std::optional<int> id);

    /// Delivers the notifications that are due. Call once per frame.
    static void Poll();
    /// Whether due notifications are shown on the desktop (not in headless runs).
    static void SetDesktopDisplay(bool enabled);

    /// Everything kept now (tests, tools).
    static std::vector<KeptNotification> Kept();
    static std::filesystem::path FilePath();
    /// Forgets the run's state and listeners; the file stays (tests).
    static void Reset();

    static inline Event<const KeptNotification&> onNotificationReceived;
};

} // namespace Sdk
