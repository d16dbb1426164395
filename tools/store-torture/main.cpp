// store-torture KILLS DATA_DIR: kills a settings-store writer KILLS times
// with SIGKILL at random moments and checks that no acknowledged write is lost.

#include "tools/store-torture/StoreTorture.h"

#include <charconv>
#include <cstdio>
#include <random>
#include <string_view>
#include <system_error>

int main(int argc, char** argv)
{
    int kills = 0;
    // Left empty when the argument count is wrong, so argv[1] is not touched; parsing an empty
    // text then fails as well.
    const std::string_view count = argc == 3 ? argv[1] : "";
    const auto parsed = std::from_chars(count.data(), count.data() + count.size(), kills);
    // The pointer test demands that the whole text is a number: "10x" parses as 10 but stops at
    // the x and is refused.
    if (argc != 3 || parsed.ec != std::errc() || parsed.ptr != count.data() + count.size()
        || kills < 1)
    {
        std::fprintf(stderr, "usage: store-torture KILLS DATA_DIR\n"
                             "  KILLS     number of writers to kill (1 or more)\n"
                             "  DATA_DIR  folder for settings.db (created if missing)\n");
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "store-torture: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }

    // Printed before the run, so the seed behind the chosen kill moments is known even if the run
    // is cut short.
    const std::uint32_t seed = std::random_device{}();
    std::printf("store-torture: %d kills in %s (seed %u)\n", kills, folder.c_str(), seed);
    const StoreTortureReport report = RunStoreTorture(folder, kills, seed);
    for (const std::string& failure : report.failures)
        std::printf("FAILED: %s\n", failure.c_str());
    // Can be below the number asked for, since the rounds stop after the first failure.
    std::printf("store-torture: %d kills, %lld acknowledged steps of 3 writes, %s\n", report.kills,
                static_cast<long long>(report.acknowledged),
                report.failures.empty() ? "none lost, database intact" : "FAILED");
    // 1 stands for a failed check or folder, 2 for bad usage.
    return report.failures.empty() ? 0 : 1;
}
