/*
 * Keeps reminders and their channels in one in-memory state, mirrored to a JSON file that is read
 * on first use and rewritten when either list changes. Nothing fires by itself: the per-frame
 * poll, or a status query, finds scheduled entries whose time has come, marks them delivered,
 * saves, then shows them on the desktop and raises the received event. The state has no lock, so
 * calls must not overlap across threads.
 */
#include "platform/sdk/LocalNotifications.h"

#include "platform/engine/Time.h"
#include "platform/engine/util/Clock.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Sdk
{
namespace
{
/// Seconds of real time between two looks for due notifications.
constexpr float kPollSeconds = 1.0f;

struct State
{
    bool loaded = false;
    bool broken = false; // the file could not be written
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<KeptNotification> kept;
    std::optional<int> launchId;
    bool launchTaken = false;
    bool desktop = false;
    float pollTimer = 0.0f;
    // Process ids of started notify-send children that have not been waited for yet; ReapChildren
    // empties this.
    std::vector<pid_t> children;
};

State& S()
{
    static State state;
    return state;
}

const char* StatusName(NotificationStatus status)
{
    switch (status)
    {
    case NotificationStatus::Scheduled: return "scheduled";
    case NotificationStatus::Delivered: return "delivered";
    case NotificationStatus::Unknown: return "unknown";
    case NotificationStatus::Unavailable: break;
    }
    return "unavailable";
}

// Whole UTC seconds since the Unix epoch, the unit `fireTime` is compared in.
std::int64_t Now()
{
    return Clock::Current().UtcNow().ToUnixSeconds();
}

void Load()
{
    State& s = S();
    if (s.loaded)
        return;
    // Set before the file is read, so a missing or unreadable file is not tried again on each
    // call. From here on memory is the authority and the next Save replaces the file.
    s.loaded = true;
    const std::filesystem::path path = LocalNotifications::FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    const Expected<std::string> text = Files::ReadAll(path);
    Expected<JsonValue> tree = text ? ParseJson(text.Value(), LocalNotifications::kFileName)
                                    : Expected<JsonValue>::Failure(text.Error());
    if (!tree || !tree.Value().is_object())
    {
        Log::Warning(std::string("Notifications: the scheduler's file is unreadable (")
            + (tree ? "not an object" : tree.Error()) + "); it starts empty");
        return;
    }
    const JsonValue& root = tree.Value();
    // Only a starting point: each entry read below lifts it past its own id, so "next_id" 2 with a
    // kept id of 7 ends at 8.
    s.nextId = std::max(1, Json::GetInt(root, "next_id", 1));
    if (const JsonValue* list = Json::Find(root, "notifications"); list && list->is_array())
        for (const JsonValue& item : *list)
        {
            KeptNotification n;
            n.id = Json::GetInt(item, "id", -1);
            n.channel = Json::GetString(item, "channel");
            n.notification.title = Json::GetString(item, "title");
            n.notification.text = Json::GetString(item, "text");
            n.notification.smallIcon = Json::GetString(item, "small_icon");
            n.notification.largeIcon = Json::GetString(item, "large_icon");
            const JsonValue* fire = Json::Find(item, "fire_time");
            // A missing or non-integer time becomes 0, which makes a scheduled entry due at the
            // next delivery.
            n.notification.fireTime = fire && fire->is_number_integer() ? fire->get<std::int64_t>() : 0;
            n.status = Json::GetString(item, "status") == "delivered" ? NotificationStatus::Delivered
                                                                       : NotificationStatus::Scheduled;
            // A missing id reads as -1, so this drops entries without a usable id.
            if (n.id > 0)
            {
                s.kept.push_back(std::move(n));
                s.nextId = std::max(s.nextId, s.kept.back().id + 1);
            }
        }
    if (const JsonValue* list = Json::Find(root, "channels"); list && list->is_array())
        for (const JsonValue& item : *list)
            s.channels.push_back({Json::GetString(item, "id"), Json::GetString(item, "name"),
                Json::GetString(item, "description"), Json::GetInt(item, "importance", 3)});
}

// Writes the whole state each time. `broken` follows the latest attempt, so one later success
// clears it.
bool Save()
{
    State& s = S();
    JsonValue root = JsonValue::object();
    root["next_id"] = s.nextId;
    JsonValue channels = JsonValue::array();
    for (const NotificationChannel& c : s.channels)
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    root["channels"] = std::move(channels);
    JsonValue list = JsonValue::array();
    // "fire_time_utc" is not read back; Load takes the time from "fire_time" alone.
    for (const KeptNotification& n : s.kept)
        list.push_back({{"id", n.id}, {"channel", n.channel}, {"fire_time", n.notification.fireTime},
            {"fire_time_utc", DateTime::FromUnixSeconds(n.notification.fireTime).ToIsoDate()},
            {"title", n.notification.title}, {"text", n.notification.text},
            {"small_icon", n.notification.smallIcon}, {"large_icon", n.notification.largeIcon},
            {"status", StatusName(n.status)}});
    root["notifications"] = std::move(list);
    const Expected<std::filesystem::path> folder = DataFolder::Ensure();
    const Status written = folder ? Files::WriteAtomic(LocalNotifications::FilePath(), root.dump(2) + "\n")
                                  : Status::Failure(folder.Error());
    s.broken = !written;
    if (!written)
        Log::Warning("Notifications: the scheduler's file cannot be written: " + written.Error());
    return static_cast<bool>(written);
}

// The pointer goes into the vector, so it must not be held across an insertion or removal.
KeptNotification* FindKept(int id)
{
    auto& kept = S().kept;
    auto it = std::find_if(kept.begin(), kept.end(), [id](const KeptNotification& n) { return n.id == id; });
    return it == kept.end() ? nullptr : &*it;
}

// Tries each PATH entry in turn. With "/usr/bin::/bin" it tests /usr/bin, skips the empty entry,
// then tests /bin; the last entry has no colon and leaves `rest` empty, which ends the loop.
bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view rest(path);
    while (!rest.empty())
    {
        const std::size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

/// Shows `n` through the desktop's notification service, if there is one.
void ShowOnDesktop(const KeptNotification& n)
{
    State& s = S();
    if (!s.desktop || !OnPath("notify-send"))
        return;
    // An argument vector, never a shell: the title and text come from the configuration.
    std::vector<std::string> args = {"notify-send", "--app-name=Inkfish Math", "--", n.notification.title,
        n.notification.text};
    // These pointers refer to the strings in `args`, which must therefore stay unchanged and alive
    // until the spawn call returns. The closing null marks the end of the vector.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv.data(), environ) == 0)
        s.children.push_back(pid);
    else
        Log::Warning("Notifications: notify-send could not be started");
}

void ReapChildren()
{
    auto& children = S().children;
    // With WNOHANG, waitpid answers 0 while the child still runs, so only those stay. A finished
    // child is collected here, which keeps it from lingering as a zombie; an error also drops the
    // id.
    std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

/// Marks the due notifications delivered; answers whether any was.
bool DeliverDue()
{
    Load();
    const std::int64_t now = Now();
    // Copies, because a listener may schedule or cancel and so change `kept` while the events are
    // being raised.
    std::vector<KeptNotification> due;
    for (KeptNotification& n : S().kept)
        if (n.status == NotificationStatus::Scheduled && n.notification.fireTime <= now)
        {
            n.status = NotificationStatus::Delivered;
            due.push_back(n);
        }
    if (due.empty())
        return false;
    // Saved before anything is shown, so a run that ends during the loop below does not find the
    // same entries scheduled again.
    Save();
    for (const KeptNotification& n : due)
    {
        ShowOnDesktop(n);
        LocalNotifications::onNotificationReceived.Invoke(n);
    }
    return true;
}
} // namespace

std::filesystem::path LocalNotifications::FilePath()
{
    return DataFolder::Path() / kFileName;
}

// Registering a known id replaces the earlier channel instead of adding a second one.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel)
{
    Load();
    auto& channels = S().channels;
    std::erase_if(channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels.push_back(channel);
    Save();
}

int LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channel)
{
    Load();
    State& s = S();
    const int id = s.nextId++;
    s.kept.push_back({id, channel, notification, NotificationStatus::Scheduled});
    return Save() ? id : -1;
}

// A known id is overwritten whole and becomes scheduled again, even if it was already delivered. A
// new id also moves the counter: with the next id at 3, an explicit 10 makes it 11, while an
// explicit 2 leaves it at 3.
void LocalNotifications::SendNotificationWithExplicitID(const LocalNotification& notification,
    const std::string& channel, int id)
{
    Load();
    if (KeptNotification* n = FindKept(id))
        *n = {id, channel, notification, NotificationStatus::Scheduled};
    else
    {
        S().kept.push_back({id, channel, notification, NotificationStatus::Scheduled});
        S().nextId = std::max(S().nextId, id + 1);
    }
    Save();
}

// Delivers what is due first so the answer is current, which means this query can raise the
// received event. After a failed write every id answers unavailable.
NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id)
{
    DeliverDue();
    if (S().broken)
        return NotificationStatus::Unavailable;
    const KeptNotification* n = FindKept(id);
    return n ? n->status : NotificationStatus::Unknown;
}

void LocalNotifications::CancelNotification(int id)
{
    Load();
    if (std::erase_if(S().kept, [id](const KeptNotification& n) { return n.id == id; }) > 0)
        Save();
}

// The id counter is left alone, so later notifications do not reuse cancelled ids.
void LocalNotifications::CancelAllNotifications()
{
    Load();
    if (!S().kept.empty())
    {
        S().kept.clear();
        Save();
    }
}

std::optional<KeptNotification> LocalNotifications::GetLastNotificationIntent()
{
    State& s = S();
    if (!s.launchId || s.launchTaken)
        return std::nullopt;
    // Marks the launch as used, so later calls answer none until SetLaunchNotification is called
    // again.
    s.launchTaken = true;
    Load();
    if (const KeptNotification* n = FindKept(*s.launchId))
        return *n;
    // The tapped reminder may already be gone from the shade; the launch still counts.
    KeptNotification launched;
    launched.id = *s.launchId;
    launched.status = NotificationStatus::Delivered;
    return launched;
}

void LocalNotifications::SetLaunchNotification(std::optional<int> id)
{
    S().launchId = id;
    S().launchTaken = false;
}

void LocalNotifications::Poll()
{
    State& s = S();
    // Unscaled time keeps the poll running when the game's time scale is zero.
    s.pollTimer -= Time::unscaledDeltaTime();
    if (s.pollTimer > 0.0f)
        return;
    // Restarts the full interval rather than adding to it, so a long frame causes one look and no
    // catch-up.
    s.pollTimer = kPollSeconds;
    ReapChildren();
    // With nothing loaded and no file there is nothing to deliver, so the state stays unloaded.
    if (s.loaded || std::filesystem::exists(FilePath()))
        DeliverDue();
}

// Affects only the desktop display; the received event is raised either way.
void LocalNotifications::SetDesktopDisplay(bool enabled)
{
    S().desktop = enabled;
}

std::vector<KeptNotification> LocalNotifications::Kept()
{
    Load();
    return S().kept;
}

// Clears memory but not the file, which the next use reads again. The desktop setting survives;
// the listeners do not.
void LocalNotifications::Reset()
{
    const bool desktop = S().desktop;
    S() = State{};
    S().desktop = desktop;
    onNotificationReceived.RemoveAllListeners();
}

} // namespace Sdk
