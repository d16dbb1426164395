// The real program against a local server that serves the configuration and
// the promotion: the reminder follows the served delay, the promotion and its
// icon land in the data folder, and a delay changed on the server is the next reminder's.

#include "platform/json/JsonCache.h"
#include "platform/storage/Files.h"
#include "services/CrossPromo.h"
#include "tests/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace
{
std::int64_t UnixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string RunInkfish(const std::string& arguments)
{
    const std::string command = std::string("'") + INKFISH_EXECUTABLE + "' " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ServicesExecutable, TheServedDelayAndPromotionReachTheDataFolder)
{
    const std::filesystem::path unipen = std::filesystem::path(INKFISH_SHARED_DATA_DIR) / "pendigits-train.unipen";
    if (!std::filesystem::exists(unipen))
        GTEST_SKIP() << "no handwriting file at " << unipen << ": the robot that accepts the privacy popup needs it";
    std::random_device seed;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("inkfish-served-" + std::to_string(seed()));

    LocalDatabaseServer server;
    const std::string base = server.BaseUrl();
    server.Set("/config/data_version.json", 200, "20");
    server.Set("/config.json", 200,
        R"({"data_version": 20, "notification_time": 77, "crosspromo_url": ")" + base + R"(/promo/version.json"})");
    server.Set("/promo/version.json", 200, R"({"data_version": "4", "data_pool": ")" + base + R"(/promo/doc.json"})");
    server.Set("/promo/doc.json", 200,
        R"({"data_version": 4, "org.example.reef": {"enabled_android": 1, "icon_filename": "reef.png", "icon_link": ")"
            + base + R"(/promo/icon.png", "dynamic_link": "https://apps.example.org/reef"}})");
    // Kept byte for byte; only the PNG signature is looked at before it is.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x7f');
    server.Set("/promo/icon.png", 200, png);

    // First start: the robot accepts the privacy popup; the served configuration is kept.
    const std::int64_t before = UnixNow();
    const std::string first = RunInkfish("--headless --frames 600 --seed 6 --ads fill=0 --autoplay '" + unipen.string()
        + "' --database-url " + base + " --data-dir '" + data.string() + "'");
    const std::int64_t after = UnixNow();
    ASSERT_NE(first.find("services config version=20 source=server"), std::string::npos) << first;
    const Expected<std::string> kept = Files::ReadAll(data / "notifications.json");
    ASSERT_TRUE(kept) << first;
    const JsonValue reminders = JsonValue::parse(kept.Value());
    ASSERT_EQ(reminders["notifications"].size(), 1u) << kept.Value();
    const std::int64_t fire = reminders["notifications"][0]["fire_time"].get<std::int64_t>();
    EXPECT_GE(fire, before + 77 * 60);
    EXPECT_LE(fire, after + 77 * 60);

    // The grown-ups behind the server change the delay: the next start downloads the newer
    // document, and the start after it schedules with the new value.
    server.Set("/config/data_version.json", 200, "21");
    server.Set("/config.json", 200,
        R"({"data_version": 21, "notification_time": 15, "crosspromo_url": ")" + base + R"(/promo/version.json"})");

    // Second start: the saved promotion address is read and the promotion downloaded.
    const std::string second = RunInkfish("--headless --scene game --frames 240 --ads fill=0 --database-url " + base
        + " --data-dir '" + data.string() + "'");
    EXPECT_NE(second.find("CrossPromo: File [reef.png] loaded from http!"), std::string::npos) << second;
    const Expected<JsonValue> cached = JsonCache::Load(data / HyperCasual::CrossPromo::kCacheFileName);
    ASSERT_TRUE(cached) << second;
    EXPECT_TRUE(cached.Value().contains("org.example.reef"));
    EXPECT_EQ(ReadFile(data / HyperCasual::CrossPromo::IconFileName("org.example.reef")), png);

    const std::int64_t thirdBefore = UnixNow();
    const std::string third = RunInkfish("--headless --scene game --frames 120 --ads fill=0 --database-url " + base
        + " --data-dir '" + data.string() + "'");
    const std::int64_t thirdAfter = UnixNow();
    ASSERT_NE(third.find("services config version=21 source=cache"), std::string::npos) << second << third;
    const Expected<std::string> rescheduled = Files::ReadAll(data / "notifications.json");
    ASSERT_TRUE(rescheduled) << third;
    const JsonValue later = JsonValue::parse(rescheduled.Value());
    ASSERT_EQ(later["notifications"].size(), 1u) << rescheduled.Value();
    const std::int64_t laterFire = later["notifications"][0]["fire_time"].get<std::int64_t>();
    EXPECT_GE(laterFire, thirdBefore + 15 * 60) << third;
    EXPECT_LE(laterFire, thirdAfter + 15 * 60) << third;

    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
} // namespace
