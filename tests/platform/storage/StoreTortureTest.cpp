#include "tools/store-torture/StoreTorture.h"

#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

// A writer killed with SIGKILL at random moments keeps every write it
// acknowledged, and the database stays intact.
TEST(SettingsStoreDurability, KilledWriterLosesNoAcknowledgedWrite)
{
    TempFolder folder;
    const std::uint32_t seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const StoreTortureReport report = RunStoreTorture(folder.Path(), 10, seed);
    for (const std::string& failure : report.failures)
        ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 10);
    EXPECT_GT(report.acknowledged, 10);
}
