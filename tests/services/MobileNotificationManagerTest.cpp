/*
 * Runs the real MobileNotificationManager against the local notification scheduler and checks
 * which reminders remain. Triggers come through GameInterface, by entering the home screen or
 * starting a level, and LocalNotifications::Kept() shows the result. The scheduler's state is
 * static and also saved to a file, so it outlives both a run and a test unless it is reset.
 * Start() steps past the first frames, which clear the app's notifications; only triggers after
 * that leave a reminder.
 */
#include "services/MobileNotificationManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/LocalNotifications.h"
#include "services/GameInterface.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

#include <fstream>

using HyperCasual::GameInterface;
using HyperCasual::MobileNotificationManager;
using Sdk::KeptNotification;
using Sdk::LocalNotifications;

namespace
{
class MobileNotificationManagerTest : public ServicesFixture
{
protected:
    // The reset follows the base set-up, so what an earlier test left in memory is dropped before
    // this one starts.
    void SetUp() override
    {
        ServicesFixture::SetUp();
        LocalNotifications::Reset();
    }
    void TearDown() override
    {
        ServicesFixture::TearDown();
        LocalNotifications::Reset();
        // Reset() is not relied on for this value; left in place, it would make the next test look
        // like a launch from a reminder.
        LocalNotifications::SetLaunchNotification(std::nullopt);
    }

    void Start(const std::string& config = R"({"data_version": 1, "notification_time": 90})")
    {
        WriteBuiltIn(config);
        StartServices();
        run->StepFrames(2);
    }

    // The manager sits on the same object as GameInterface, so this needs a started scene.
    MobileNotificationManager& Manager()
    {
        return *GameInterface::Instance()->gameObject()->GetComponent<MobileNotificationManager>();
    }

    std::int64_t Now() const { return run->clock.UtcNow().ToUnixSeconds(); }

    /// Moves the wall clock on by `seconds` and runs a second of frames.
    void Wait(std::int64_t seconds)
    {
        // Reminders fall due by the wall clock, so that jumps in one go; the frames after it give
        // the scheduler time to deliver.
        run->clock.SetUtcNow(run->clock.UtcNow().AddSeconds(seconds));
        run->StepSeconds(1.2f);
    }
};

TEST_F(MobileNotificationManagerTest, EachTriggerPushesTheReminderBackUnderTheSameId)
{
    Start();
    // The first frame scheduled one and then cleared every notification of the app.
    EXPECT_TRUE(LocalNotifications::Kept().empty());
    GameInterface::Instance()->HomeScreenEnter();
    const std::vector<KeptNotification> first = LocalNotifications::Kept();
    ASSERT_EQ(first.size(), 1u);
    // 90 minutes from the configuration are 5400 seconds from the trigger.
    EXPECT_EQ(first[0].notification.fireTime, Now() + 90 * 60) << "not the configuration's delay";
    EXPECT_EQ(first[0].channel, "default_channel");
    EXPECT_EQ(first[0].notification.title, "Inkfish Math");

    // Only 30 of the 90 minutes pass, so the reminder is still waiting. The next trigger moves it
    // to 90 minutes from then, about 120 after the first one, and must not add a second.
    Wait(30 * 60);
    GameInterface::Instance()->LevelStarted(3);
    const std::vector<KeptNotification> moved = LocalNotifications::Kept();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].id, first[0].id);
    EXPECT_EQ(moved[0].notification.fireTime, Now() + 90 * 60);
}

TEST_F(MobileNotificationManagerTest, AShownReminderIsClearedAndTheNextTriggerSchedulesANewOne)
{
    Start();
    GameInterface::Instance()->HomeScreenEnter();
    const int id = Manager().notificationId();
    std::vector<int> received;
    auto subscription = LocalNotifications::onNotificationReceived.Subscribe(
        [&](const KeptNotification& n) { received.push_back(n.id); });
    // One minute past the delay of 90, so the reminder is delivered once.
    Wait(91 * 60);
    EXPECT_THAT(received, ::testing::ElementsAre(id));
    ASSERT_EQ(LocalNotifications::Kept().at(0).status, Sdk::NotificationStatus::Delivered);

    // The first trigger after a delivery only clears the shown reminder. The second one schedules,
    // under a new id.
    GameInterface::Instance()->HomeScreenEnter();
    EXPECT_TRUE(LocalNotifications::Kept().empty()) << "the shown reminder stayed, or a new one came at once";
    GameInterface::Instance()->HomeScreenEnter();
    ASSERT_EQ(LocalNotifications::Kept().size(), 1u);
    EXPECT_NE(LocalNotifications::Kept()[0].id, id);
}

TEST_F(MobileNotificationManagerTest, ALaunchFromTheReminderIsReportedOnceAndClearsTheShade)
{
    Start();
    GameInterface::Instance()->HomeScreenEnter();
    const int id = Manager().notificationId();
    StopServices();
    ASSERT_EQ(LocalNotifications::Kept().size(), 1u) << "the reminder must outlive the run";

    // Drops the state in memory as a new process would; the file stays.
    LocalNotifications::Reset();
    // Has to be set before Start(), because the launch is examined in the first frames.
    LocalNotifications::SetLaunchNotification(id);
    Start();
    run->StepFrames(3);
    // Several frames have run by now, so a count of one shows that the click is not reported again
    // in each frame.
    EXPECT_EQ(Events("notification_clicked").size(), 1u);
    EXPECT_TRUE(run->log.Contains("App was opened with notification"));
    EXPECT_TRUE(LocalNotifications::Kept().empty());
}

TEST_F(MobileNotificationManagerTest, TheConfigurationDecidesTitleAndSwitch)
{
    // "[GAME NAME]" in the text is replaced by the game's title, here "Inkfish Math".
    Start(R"({"data_version": 1, "notification_title": "Come back to the sea", "notification_text": "[GAME NAME] misses you"})");
    GameInterface::Instance()->HomeScreenEnter();
    ASSERT_EQ(LocalNotifications::Kept().size(), 1u);
    EXPECT_EQ(LocalNotifications::Kept()[0].notification.title, "Come back to the sea");
    EXPECT_EQ(LocalNotifications::Kept()[0].notification.text, "Inkfish Math misses you");
    StopServices();

    LocalNotifications::Reset();
    // Reset() forgets only the state in memory; without removing the file the reminder of the
    // first half would be read back.
    std::filesystem::remove(LocalNotifications::FilePath());
    Start(R"({"data_version": 1, "notification_disable": 1})");
    GameInterface::Instance()->HomeScreenEnter();
    GameInterface::Instance()->LevelStarted(2);
    EXPECT_TRUE(LocalNotifications::Kept().empty());
    // -1 means that no reminder has been scheduled.
    EXPECT_EQ(Manager().notificationId(), -1);
}

TEST_F(MobileNotificationManagerTest, ADamagedSchedulerFileIsReplaced)
{
    // Breaks off in the middle of an entry, so it can not be parsed. It is written before the
    // start, so the scheduler finds it on its first read.
    std::ofstream(dataDir / LocalNotifications::kFileName) << "{\"notifications\": [ {\"id\": ";
    Start();
    GameInterface::Instance()->HomeScreenEnter();
    EXPECT_TRUE(run->log.Contains("WARNING: Notifications: the scheduler's file is unreadable"));
    ASSERT_EQ(LocalNotifications::Kept().size(), 1u);
    LocalNotifications::Reset(); // read back from the file
    EXPECT_EQ(LocalNotifications::Kept().size(), 1u);
}
} // namespace
