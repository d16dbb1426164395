/*
 * Drives a settings store through a shared table of operations, first in memory and then across a
 * close and reopen, and afterwards through bit patterns, on-disk layout, damaged files, unusable
 * places, refused writes and the process-wide current store. Opening falls back to memory when a
 * file cannot be used, so tests that depend on the disk assert that the store is persistent before
 * trusting a read. Values are proven to be on disk by destroying one store and reading through
 * another. Log capture begins before the call whose messages are checked, and temporary folders
 * keep the file tests apart.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/log/Log.h"
#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// A database set aside together with its log and index leaves three names with the same start;
// skipping the two side files makes one damage count as one copy. Directory order is unspecified,
// so callers that compare several copies must sort first.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos
            && name.find("-shm") == std::string::npos)
            copies.push_back(entry.path());
    }
    return copies;
}

// Writing and checking are separate so that the same check can run on the writing store and again
// on a reopened one. The check gets a const store and so cannot repair what it finds missing.
struct Case
{
    const char* name;
    std::function<void(SettingsStore&)> write;
    std::function<void(const SettingsStore&)> check;
};

// Pasted into SQL text, this key would close the literal and the value list and then drop the
// table.
const char kSqlKey[] = "x'); DROP TABLE settings; --";
// The explicit length 3 keeps the NUL and the "b"; built from the pointer alone, the string would
// end after "a".
const std::string kTextWithNul("a\0b", 3);

// Every operation with its defaults, and reads of another kind than stored.
std::vector<Case> OperationCases()
{
    return {
        {"absent keys give the given defaults or zero values", [](SettingsStore&) {},
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetInt("absent", 7), 7);
             EXPECT_EQ(s.GetInt("absent"), 0);
             EXPECT_EQ(s.GetFloat("absent", 2.5f), 2.5f);
             EXPECT_EQ(s.GetFloat("absent"), 0.0f);
             EXPECT_EQ(s.GetString("absent", "dflt"), "dflt");
             EXPECT_EQ(s.GetString("absent"), "");
             EXPECT_FALSE(s.HasKey("absent"));
         }},
        {"int reads back, other kinds give their default", [](SettingsStore& s) { s.SetInt("i", 5); },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetInt("i", 1), 5);
             // The defaults differ from what a conversion would give: a stored 5 read as a float
             // must yield 2.5, not 5.0.
             EXPECT_EQ(s.GetFloat("i", 2.5f), 2.5f);
             EXPECT_EQ(s.GetString("i", "d"), "d");
             EXPECT_TRUE(s.HasKey("i"));
         }},
        {"int extremes", [](SettingsStore& s) {
             s.SetInt("min", std::numeric_limits<int>::min());
             s.SetInt("max", std::numeric_limits<int>::max());
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetInt("min", 0), std::numeric_limits<int>::min());
             EXPECT_EQ(s.GetInt("max", 0), std::numeric_limits<int>::max());
         }},
        {"float reads back, other kinds give their default", [](SettingsStore& s) { s.SetFloat("f", 1.5f); },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetFloat("f", 0.0f), 1.5f);
             // A silent conversion of 1.5 would give 1 here, not the default 9.
             EXPECT_EQ(s.GetInt("f", 9), 9);
             EXPECT_EQ(s.GetString("f", "d"), "d");
         }},
        {"\"007\" stays a string", [](SettingsStore& s) { s.SetString("code", "007"); },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetString("code", ""), "007");
             // Text that looks like a number must not be parsed: a conversion would return 7
             // instead of 3, and the leading zeros would be lost if the column stored a number.
             EXPECT_EQ(s.GetInt("code", 3), 3);
             EXPECT_EQ(s.GetFloat("code", 0.5f), 0.5f);
         }},
        {"an integral float stays a float", [](SettingsStore& s) { s.SetFloat("one", 1.0f); },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetFloat("one", 0.0f), 1.0f);
             // A store that kept 1.0 as the integer 1 would return 1 here and lose the kind.
             EXPECT_EQ(s.GetInt("one", -1), -1);
         }},
        {"an empty string is a stored value, not an absent key", [](SettingsStore& s) { s.SetString("e", ""); },
         [](const SettingsStore& s) {
             // Presence and value are checked apart, since an empty result alone could also come
             // from a missing key read without a default.
             EXPECT_TRUE(s.HasKey("e"));
             EXPECT_EQ(s.GetString("e", "dflt"), "");
         }},
        {"a later write of another kind replaces the value", [](SettingsStore& s) {
             s.SetInt("k", 1);
             s.SetString("k", "x");
         },
         [](const SettingsStore& s) {
             // The default shows that the int is gone, not merely hidden behind a second entry of
             // the other kind.
             EXPECT_EQ(s.GetInt("k", -1), -1);
             EXPECT_EQ(s.GetString("k", ""), "x");
         }},
        {"overwrite keeps the latest value", [](SettingsStore& s) {
             s.SetInt("n", 1);
             s.SetInt("n", 2);
         },
         [](const SettingsStore& s) { EXPECT_EQ(s.GetInt("n", 0), 2); }},
        {"keys are case-sensitive", [](SettingsStore& s) {
             s.SetInt("Key", 1);
             s.SetInt("KEY", 2);
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetInt("Key", 0), 1);
             EXPECT_EQ(s.GetInt("KEY", 0), 2);
             EXPECT_FALSE(s.HasKey("key"));
         }},
        {"keys and values are data, never SQL", [](SettingsStore& s) {
             s.SetString(kSqlKey, "'; DELETE FROM settings; --");
             // This write comes after the hostile text, so reading it back shows that the table is
             // still there and usable.
             s.SetInt("after", 1);
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetString(kSqlKey, ""), "'; DELETE FROM settings; --");
             EXPECT_EQ(s.GetInt("after", 0), 1);
         }},
        {"the empty key and empty views are ordinary", [](SettingsStore& s) {
             s.SetInt("", 4);
             // A default-made view has a null data pointer, which SQLite's text binding takes as
             // NULL. The check wants a present key with empty text instead.
             s.SetString("view", std::string_view());
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetInt("", 0), 4);
             // The null view must find the entry written under the "" literal.
             EXPECT_EQ(s.GetInt(std::string_view(), 0), 4);
             EXPECT_TRUE(s.HasKey("view"));
             EXPECT_EQ(s.GetString("view", "dflt"), "");
         }},
        {"strings keep every byte", [](SettingsStore& s) {
             s.SetString("nul", kTextWithNul);
             // The space ends the last hex escape; an "f" directly after it would be read as
             // another hex digit.
             s.SetString("utf8", "\xF0\x9F\x90\x9F fish");
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.GetString("nul", ""), kTextWithNul);
             EXPECT_EQ(s.GetString("utf8", ""), "\xF0\x9F\x90\x9F fish");
         }},
    };
}
} // namespace

TEST(SettingsStore, OperationsInMemory)
{
    for (const Case& c : OperationCases())
    {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps keys of an earlier case from satisfying a later check.
        std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
        EXPECT_FALSE(store->IsPersistent());
        c.write(*store);
        c.check(*store);
    }
}

TEST(SettingsStore, OperationsPersistAcrossReopen)
{
    for (const Case& c : OperationCases())
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        {
            std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder / "settings.db");
            // Without this, a fallback to memory would pass the first check and fail only after
            // the reopen, hiding the real cause.
            ASSERT_TRUE(store->IsPersistent());
            c.write(*store);
            // Checking before the close as well tells a wrong write from a value lost on the way
            // to the file.
            c.check(*store);
        } // closed without Save(): every write must already be in the file
        std::unique_ptr<SettingsStore> reopened = SettingsStore::Open(folder / "settings.db");
        ASSERT_TRUE(reopened->IsPersistent());
        c.check(*reopened);
    }
}

// Bits are compared, not floats: a NaN is unequal to itself, and -0.0 equals 0.0, so a float
// comparison would reject a correct NaN and miss a lost sign.
TEST(SettingsStore, FloatsReadBackBitExact)
{
    // SQLite turns a NaN bound as a double into NULL, so the two NaN patterns test more than an
    // ordinary real column can hold.
    const std::uint32_t patterns[] = {
        std::bit_cast<std::uint32_t>(0.1f),
        std::bit_cast<std::uint32_t>(1.0f / 3.0f),
        std::bit_cast<std::uint32_t>(-0.0f),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
        std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
        0x7fc12345u, // a quiet NaN with a payload
        0xffffffffu, // a negative NaN, every bit set
    };
    TempFolder folder;
    {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder / "settings.db");
        for (std::size_t i = 0; i < std::size(patterns); ++i)
            store->SetFloat("f" + std::to_string(i), std::bit_cast<float>(patterns[i]));
    }
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder / "settings.db");
    for (std::size_t i = 0; i < std::size(patterns); ++i)
    {
        SCOPED_TRACE("pattern " + std::to_string(patterns[i]));
        // The default 7.0 is not among the patterns, so a missing key fails too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("f" + std::to_string(i), 7.0f)),
                  patterns[i]);
    }
}

TEST(SettingsStore, StoresInWalModeWithStrictTable)
{
    TempFolder folder;
    // The temporary store is destroyed at the end of this statement, so the raw connection below
    // looks at a closed store's file.
    SettingsStore::Open(folder / "settings.db")->SetString("code", "007");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "settings.db").c_str(), &db), SQLITE_OK);
    // Returns the first column of the first row, or an empty string if the query fails or has no
    // row, so a failure shows up as a mismatch below. The text is copied before the statement is
    // finalized, because SQLite's pointer dies with it.
    auto text = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return result;
    };
    // WAL mode is recorded in the database file, so a new connection reports it without setting
    // it.
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(text("SELECT typeof(value) FROM settings WHERE key = 'code'"), "text");
    EXPECT_EQ(text("SELECT strict FROM pragma_table_list WHERE name = 'settings'"), "1");
    sqlite3_close(db);
}

// A settings file that is not a database, or a damaged one, is reported,
// kept aside byte for byte, and replaced by a working store.
TEST(SettingsStore, DamagedFileIsMovedAsideAndReplaced)
{
    struct Damage
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Damage damages[] = {
        {"text, not a database",
         [](const std::filesystem::path& file) { WriteFile(file, "this is not a database\n"); }},
        {"random bytes",
         [](const std::filesystem::path& file) {
             std::string bytes(8192, '\0');
             // The bytes are computed, not drawn at random, so a failure repeats exactly: index 0
             // gives 0, index 1 gives 187 and index 2 gives 119.
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             WriteFile(file, bytes);
         }},
        {"a database with its table pages overwritten",
         [](const std::filesystem::path& file) {
             {
                 std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
                 // The values alone take 500 * 40 = 20000 bytes, more than the 12288 that the size
                 // check below needs.
                 for (int i = 0; i < 500; ++i)
                     store->SetString("key" + std::to_string(i), std::string(40, 'v'));
                 store->Save();
             }
             // Read only after the store has closed, when the pages have moved from the
             // write-ahead log into the main file.
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Bytes 4096 to 12287 are overwritten. The SQLite header at the start stays intact,
             // so the file still looks like a database and the damage must be found further in.
             for (std::size_t i = 4096; i < 3 * 4096; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             WriteFile(file, bytes);
         }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "settings.db";
        damage.make(file);
        // Taken before the open, which moves the file away.
        const std::string damagedBytes = ReadFile(file);

        LogCapture log;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);

        EXPECT_TRUE(log.Contains("ERROR: settings " + file.string() + " is damaged"))
            << (log.Lines().empty() ? "" : log.Lines().front());
        const std::vector<std::filesystem::path> copies = CorruptCopies(folder.Path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies.front()), damagedBytes);
        EXPECT_TRUE(log.Contains(copies.front().string()));

        ASSERT_TRUE(store->IsPersistent());
        // In the third case a backup may exist, but it dates from the first start, before the 500
        // keys were written, so none of them can return.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("fresh", 1);
        // Closing first makes the next line read the value from the file.
        store.reset();
        EXPECT_EQ(SettingsStore::Open(file)->GetInt("fresh", 0), 1);
    }
}

// The write-ahead log of a damaged database goes aside with it: left in
// place it would be replayed into the fresh database.
TEST(SettingsStore, DamagedFileTakesItsLogAlong)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    WriteFile(file, "garbage");
    WriteFile(folder / "settings.db-wal", "old log");
    WriteFile(folder / "settings.db-shm", "old index");
    LogCapture log;
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());

    const std::vector<std::filesystem::path> copies = CorruptCopies(folder.Path());
    ASSERT_EQ(copies.size(), 1u);
    // The side files must keep the copy's full name plus their suffix, since SQLite finds a log
    // only by that name.
    EXPECT_EQ(ReadFile(copies.front().string() + "-wal"), "old log");
    EXPECT_TRUE(std::filesystem::exists(copies.front().string() + "-shm"));
    store->SetInt("fresh", 1);
    EXPECT_EQ(store->GetInt("fresh", 0), 1);
}

TEST(SettingsStore, RepeatedDamageNeverOverwritesAnEarlierCopy)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    LogCapture log;
    WriteFile(file, "first garbage");
    SettingsStore::Open(file);
    // The store from the line before is already closed, so this replaces the fresh database it
    // left and damages the same path again.
    WriteFile(file, "second garbage");
    SettingsStore::Open(file);

    std::vector<std::string> contents;
    for (const std::filesystem::path& copy : CorruptCopies(folder.Path()))
        contents.push_back(ReadFile(copy));
    std::sort(contents.begin(), contents.end());
    // Comparing the whole list checks the number of copies as well as their contents.
    EXPECT_EQ(contents, (std::vector<std::string> {"first garbage", "second garbage"}));
}

TEST(SettingsStore, UnusableFolderFallsBackToMemory)
{
    struct Place
    {
        const char* name;
        std::filesystem::path file;
    };
    TempFolder folder;
    std::filesystem::create_directory(folder / "settings.db"); // a folder where the file should be
    // On Linux, /proc refuses new files even to root, so that case does not depend on who runs the
    // tests.
    const Place places[] = {
        {"missing folder", folder / "no-such-folder" / "settings.db"},
        {"folder that cannot be written", "/proc/settings.db"},
        {"a folder in the file's place", folder / "settings.db"},
    };
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.name);
        LogCapture log;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(place.file);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains("ERROR: settings " + place.file.string()));
        EXPECT_TRUE(log.Contains("in-memory store"));
        store->SetString("still", "works");
        EXPECT_EQ(store->GetString("still", ""), "works");
    }
    // A failed open must leave the place as it was: the folder is neither moved aside nor
    // replaced, and the missing one is not created.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "settings.db"));
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
}

// A write the database refuses (here: another connection holds the write
// lock) is still seen by readers and is written by the next Save().
TEST(SettingsStore, RefusedWriteIsKeptAndSavedLater)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
    store->SetInt("score", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In WAL mode this blocks other writers but not readers, so the store could still read the old
    // score of 1 from the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->SetInt("score", 2); // waits for the busy time-out, then fails
        store->SetInt("level", 5);
        // Said once, however many writes fail.
        EXPECT_EQ(log.Count("ERROR: settings " + file.string() + ": cannot write \"score\""), 1);
        // Together with the count above, this shows that the failed write of "level" added no
        // second message.
        EXPECT_EQ(log.Count("cannot write"), 1);
        EXPECT_TRUE(log.Contains("the game goes on with the values in memory"));
    }
    EXPECT_EQ(store->GetInt("level", 0), 5);
    // The refused 2 must win over the 1 that the file still holds.
    EXPECT_EQ(store->GetInt("score", 0), 2);
    // The lock has to go before Save(), which would otherwise be refused like the writes.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store->Save();
    store.reset();
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("score", 0), 2);
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("level", 0), 5);
}

TEST(SettingsStore, CurrentFallsBackToMemoryWithOneWarning)
{
    // Install hands back the store it replaces; it is held here so that the last line can restore
    // it for later tests.
    std::unique_ptr<SettingsStore> saved = SettingsStore::Install(nullptr);
    {
        LogCapture log;
        SettingsStore::Current().SetInt("a", 1);
        EXPECT_EQ(SettingsStore::Current().GetInt("a", 0), 1);
        EXPECT_FALSE(SettingsStore::Current().IsPersistent());
        // Three calls to Current() came before this, yet only one warning is expected, so they
        // must share one fallback store.
        EXPECT_EQ(log.Count("WARNING: settings: read before a store was installed"), 1);
    }

    TempFolder folder;
    // The fallback comes back to the caller with its values. Its "a" is not carried over into the
    // installed store, as the last check shows.
    std::unique_ptr<SettingsStore> fallback =
        SettingsStore::Install(SettingsStore::Open(folder / "settings.db"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetInt("a", 0), 1);
    EXPECT_EQ(SettingsStore::Current().File(), folder / "settings.db");
    EXPECT_FALSE(SettingsStore::Current().HasKey("a"));

    SettingsStore::Install(std::move(saved));
}
