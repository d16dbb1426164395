#include "platform/storage/SettingsStore.h"

#include "tests/platform/storage/KillHarness.h"
#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

// A second connection sees nothing of a batch until the outermost batch
// ends, and then all of it; the writing store reads its own batch at once.
TEST(SettingsStoreBatch, CommitsNestedGroupAtOutermostEnd)
{
    TempFolder folder;
    const auto file = folder / "settings.db";
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
    std::unique_ptr<SettingsStore> other = SettingsStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    ASSERT_TRUE(other->IsPersistent());
    {
        SettingsStore::Batch outer(*store);
        store->SetInt("a", 1);
        {
            SettingsStore::Batch inner(*store);
            store->SetString("b", "two");
        }
        store->SetFloat("c", 3.5f);
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_EQ(store->GetString("b"), "two");
        EXPECT_FALSE(other->HasKey("a"));
        EXPECT_FALSE(other->HasKey("b"));
    }
    EXPECT_EQ(other->GetInt("a"), 1);
    EXPECT_EQ(other->GetString("b"), "two");
    EXPECT_EQ(other->GetFloat("c"), 3.5f);

    // Writes after the batch are single commits again.
    store->SetInt("d", 4);
    EXPECT_EQ(other->GetInt("d"), 4);
}

TEST(SettingsStoreBatch, InMemoryStoreReadsItsBatch)
{
    std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
    {
        SettingsStore::Batch batch(*store);
        store->SetInt("x", 7);
        store->Save(); // inside a batch: does not end it
        store->SetInt("y", 8);
    }
    EXPECT_EQ(store->GetInt("x"), 7);
    EXPECT_EQ(store->GetInt("y"), 8);
}

// A writer killed at random moments never leaves part of a batch: the three
// keys of every group always agree, and no acknowledged group is lost.
TEST(SettingsStoreBatch, KilledWriterKeepsWholeGroupsOnly)
{
    TempFolder folder;
    const auto file = folder / "settings.db";
    const std::uint32_t seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runFor(0, 20000);

    std::int64_t next = 0;
    constexpr int kKills = 8;
    for (int round = 0; round < kKills; ++round)
    {
        const KilledWriter writer = RunAndKill(
            [&](int ackFd) {
                std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
                if (!store->IsPersistent())
                    _exit(3);
                for (std::int64_t i = next;; ++i)
                {
                    {
                        SettingsStore::Batch batch(*store);
                        store->SetInt("first", static_cast<int>(i));
                        store->SetString("middle", std::to_string(i));
                        store->SetInt("last", static_cast<int>(i));
                    }
                    AckStep(ackFd, i);
                }
            },
            runFor(random));
        ASSERT_TRUE(writer.started) << "round " << round;
        ASSERT_TRUE(writer.killed) << "round " << round;

        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        const int first = store->GetInt("first", -1);
        EXPECT_EQ(store->GetString("middle"), std::to_string(first)) << "round " << round;
        EXPECT_EQ(store->GetInt("last", -1), first) << "round " << round;
        EXPECT_GE(first, writer.lastAck) << "round " << round;
        EXPECT_LE(first, writer.lastAck + 1) << "round " << round;
        next = first + 1;
    }
}
