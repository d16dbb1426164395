/*
 * Logs analytics calls into a temporary data folder and reads the file back as raw lines, to pin
 * down the JSON format, the move from a full file to an older one and the treatment of invalid
 * text. The fixture redirects the data folder and fixes the clock, so file paths and time stamps
 * are predictable. The last test needs none of this and checks only how database addresses are
 * built.
 */
#include "platform/sdk/FirebaseAnalytics.h"

#include "platform/json/Json.h"
#include "platform/sdk/FirebaseDatabase.h"
#include "platform/storage/DataFolder.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace
{
class FirebaseAnalyticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device seed;
        // The random number keeps test runs that happen at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("inkfish-analytics-" + std::to_string(seed()));
        DataFolder::SetOverride(folder);
    }
    void TearDown() override
    {
        // The size limit and the folder override are set through static calls and would carry over
        // into the next test, so both are reset here.
        Sdk::FirebaseAnalytics::SetMaxFileBytesForTesting(0);
        DataFolder::SetOverride({});
        std::error_code ec;
        // With an error code the removal does not throw, so a failed clean-up cannot fail the
        // test.
        std::filesystem::remove_all(folder, ec);
    }

    static std::vector<std::string> RawLines(const std::filesystem::path& path)
    {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
    FixedClock clock{DateTime::FromUnixSeconds(HeadlessScene::kDefaultUnixSeconds)};
    // Built from the clock above, so it must stay declared after it; it is then also destroyed
    // first.
    ScopedClock clockInstall{clock};
};

TEST_F(FirebaseAnalyticsTest, EachRecordIsOneTypedJsonLine)
{
    // The parameters are not in alphabetical order here, but the expected line has them sorted by
    // name. The float must be written as 0.1, not with the extra digits a conversion to double
    // brings.
    const Sdk::AnalyticsParameter parameters[] = {{"level_num", 3}, {"play_time_sec", 0.1f}, {"level_category", std::string("add")}};
    Sdk::FirebaseAnalytics::LogEvent("level_completed", parameters);
    Sdk::FirebaseAnalytics::SetCurrentScreen("home", "game");
    Sdk::FirebaseAnalytics::SetUserProperty("ab_group", "1");
    Sdk::FirebaseAnalytics::SetUserId("6c542ce4-6547-4785-b020-de2badf33593");
    Sdk::FirebaseAnalytics::LogEvent("home_screen_enter");

    const std::vector<std::string> lines = RawLines(Sdk::FirebaseAnalytics::FilePath());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"time":"2026-01-05T09:00:00Z","kind":"event","name":"level_completed",)"
                        R"("params":{"level_category":"add","level_num":3,"play_time_sec":0.1}})");
    EXPECT_EQ(lines[1], R"({"time":"2026-01-05T09:00:00Z","kind":"screen","name":"home","params":{"screen_class":"game"}})");
    EXPECT_EQ(lines[2], R"({"time":"2026-01-05T09:00:00Z","kind":"user_property","name":"ab_group","params":{"value":"1"}})");
    EXPECT_EQ(lines[3], R"({"time":"2026-01-05T09:00:00Z","kind":"user_id","name":"6c542ce4-6547-4785-b020-de2badf33593","params":{}})");
    EXPECT_EQ(lines[4], R"({"time":"2026-01-05T09:00:00Z","kind":"event","name":"home_screen_enter","params":{}})");
}

TEST_F(FirebaseAnalyticsTest, FullFileMovesToTheOlderOneAndNothingIsLost)
{
    constexpr std::uintmax_t kLimit = 400;
    // A tick line takes about 78 bytes, so 400 bytes hold five of them and 30 events fill the file
    // several times over.
    Sdk::FirebaseAnalytics::SetMaxFileBytesForTesting(kLimit);
    constexpr int kEvents = 30;
    for (int i = 0; i < kEvents; ++i)
    {
        const Sdk::AnalyticsParameter parameter{"i", i};
        Sdk::FirebaseAnalytics::LogEvent("tick", {&parameter, 1});
    }
    const std::filesystem::path current = Sdk::FirebaseAnalytics::FilePath();
    const std::filesystem::path older = folder / Sdk::FirebaseAnalytics::kOlderFileName;
    EXPECT_LE(std::filesystem::file_size(current), kLimit);
    EXPECT_LE(std::filesystem::file_size(older), kLimit);
    // The two files hold the newest events, in order, ending with the last one.
    std::vector<std::string> lines = RawLines(older);
    for (const std::string& line : RawLines(current))
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // The first index is worked out from the number of lines kept: if ten of the 30 are left, they
    // must be 20 to 29 without a gap.
    int expected = kEvents - static_cast<int>(lines.size());
    for (const std::string& line : lines)
        EXPECT_EQ(JsonValue::parse(line)["params"]["i"], expected++);
    EXPECT_EQ(expected, kEvents);
}

TEST_F(FirebaseAnalyticsTest, BadTextIsKeptAsValidJson)
{
    // The byte FF cannot occur in UTF-8 and must come back as the replacement character, EF BF BD.
    // The quotes and the newline must be escaped, or the record would not stay on one line.
    const Sdk::AnalyticsParameter parameter{"orig_url", std::string("https://x.org/\xff\"quoted\"\n")};
    Sdk::FirebaseAnalytics::LogEvent("dynamic_link_received", {&parameter, 1});
    const std::vector<std::string> lines = RawLines(Sdk::FirebaseAnalytics::FilePath());
    ASSERT_EQ(lines.size(), 1u);
    const JsonValue line = JsonValue::parse(lines[0]);
    EXPECT_EQ(line["params"]["orig_url"], "https://x.org/\xEF\xBF\xBD\"quoted\"\n");
}

TEST(FirebaseDatabaseAddress, NodesAreRestPaths)
{
    EXPECT_EQ(Sdk::FirebaseDatabase::NodeUrl("http://127.0.0.1:8080", "config/data_version"),
        "http://127.0.0.1:8080/config/data_version.json");
    EXPECT_EQ(Sdk::FirebaseDatabase::NodeUrl("https://db.example", "config"), "https://db.example/config.json");
    EXPECT_EQ(Sdk::FirebaseDatabase::NodeUrl("https://db.example", ""), "https://db.example/.json");
}
} // namespace
