// A due reminder reaches the desktop through `notify-send` when that service is on the PATH
// and the run shows a window; otherwise it is only kept. The service here is a script of the
// test that records its arguments, one per NUL-terminated entry.

#include "platform/sdk/LocalNotifications.h"

#include "platform/engine/util/Clock.h"
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using Sdk::LocalNotification;
using Sdk::LocalNotifications;
using Sdk::NotificationStatus;

namespace
{
namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1767603600; // 2026-01-05 09:00 UTC

class LocalNotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device seed;
        root = fs::temp_directory_path() / ("inkfish-notify-" + std::to_string(seed()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "empty");
        DataFolder::SetOverride(root / "data");
        record = root / "args.bin";
        // Each argument as it arrived, NUL-terminated: a shell would have split or run them.
        const fs::path script = root / "bin" / "notify-send";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << record.string()
                              << ".part'\nmv '" << record.string() << ".part' '" << record.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        LocalNotifications::Reset();
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        LocalNotifications::SetDesktopDisplay(false);
        LocalNotifications::Reset();
        DataFolder::SetOverride({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    /// Keeps a reminder due a minute ago and lets the scheduler look at it.
    void DeliverADueReminder(const std::string& title, const std::string& text)
    {
        LocalNotification reminder;
        reminder.title = title;
        reminder.text = text;
        reminder.fireTime = kNow - 60;
        LocalNotifications::SendNotificationWithExplicitID(reminder, "default", 7);
        ASSERT_EQ(LocalNotifications::CheckScheduledNotificationStatus(7), NotificationStatus::Delivered);
    }

    /// The recorded arguments, waiting a few seconds for the script to finish.
    std::optional<std::vector<std::string>> Recorded(double seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < until)
        {
            LocalNotifications::Poll(); // reaps the finished service
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!fs::exists(record))
            return std::nullopt;
        std::ifstream in(record, std::ios::binary);
        std::vector<std::string> args;
        for (std::string arg; std::getline(in, arg, '\0');)
            args.push_back(arg);
        return args;
    }

    fs::path root;
    fs::path record;
    std::string savedPath;
    FixedClock clock{DateTime::FromUnixSeconds(kNow)};
    ScopedClock clockInstall{clock};
};

TEST_F(LocalNotificationsTest, ADueReminderIsShownWithItsTextAsPlainArguments)
{
    ::setenv("PATH", ((root / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    LocalNotifications::SetDesktopDisplay(true);
    // Text from the configuration that a shell would interpret.
    const std::string title = "Time to \"play\"; touch '" + (root / "ran-title").string() + "'";
    const std::string text = "$(touch " + (root / "ran-text").string() + ") `id` it's; exit 1";
    DeliverADueReminder(title, text);

    const auto args = Recorded(5.0);
    ASSERT_TRUE(args) << "notify-send was not started";
    EXPECT_EQ(*args, (std::vector<std::string>{"--app-name=Inkfish Math", "--", title, text}));
    EXPECT_FALSE(fs::exists(root / "ran-title"));
    EXPECT_FALSE(fs::exists(root / "ran-text"));
    // Shown once: a later look finds it delivered and starts nothing.
    fs::remove(record);
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(7), NotificationStatus::Delivered);
    EXPECT_FALSE(Recorded(0.5));
}

TEST_F(LocalNotificationsTest, WithoutTheServiceOrAWindowTheReminderIsOnlyKept)
{
    struct Row
    {
        const char* name;
        bool serviceOnPath;
        bool desktop;
    };
    for (const Row& row : {Row{"no notify-send on the PATH", false, true}, Row{"headless run", true, false}})
    {
        SCOPED_TRACE(row.name);
        LocalNotifications::Reset();
        LocalNotifications::CancelAllNotifications();
        ::setenv("PATH", (root / (row.serviceOnPath ? "bin" : "empty")).c_str(), 1);
        LocalNotifications::SetDesktopDisplay(row.desktop);
        DeliverADueReminder("Inkfish misses you", "Come and count with us");

        EXPECT_FALSE(Recorded(0.5)) << "shown on the desktop";
        const std::vector<Sdk::KeptNotification> kept = LocalNotifications::Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].status, NotificationStatus::Delivered);
        EXPECT_EQ(kept[0].notification.text, "Come and count with us");
    }
}
} // namespace
