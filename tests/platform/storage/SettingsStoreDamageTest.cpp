// The settings store against damaged and hostile files: things that are not
// files where the store or its side files belong, a damaged write-ahead log,
// and a damaged database restored from the backup of the last start.

#include "platform/storage/SettingsBackup.h"
#include "platform/storage/SettingsStore.h"

#include "platform/log/Log.h"
#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr unsigned kWatchdogSeconds = 60; // an open that blocks on a FIFO ends the test run

/// Ends the test binary if the guarded code blocks: a hang is a failure.
class Watchdog
{
public:
    Watchdog() { ::alarm(kWatchdogSeconds); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

std::filesystem::path Beside(const std::filesystem::path& file, const char* suffix)
{
    return file.string() + suffix;
}

/// Files in `folder` whose names start with `prefix`, without the side
/// files that a database moved aside takes along.
std::vector<std::filesystem::path> Named(const std::filesystem::path& folder, const std::string& prefix)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        const std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : "";
        if (name.rfind(prefix, 0) == 0 && end != "-wal" && end != "-shm")
            found.push_back(entry.path());
    }
    return found;
}

/// Runs `write` on the store in a child process that then dies without
/// closing it, as a killed game would: the write-ahead log and its index stay.
void WriteAndDie(const std::filesystem::path& file, const std::function<void(SettingsStore&)>& write)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        SettingsStore* store = SettingsStore::Open(file).release();
        write(*store);
        ::_exit(store->IsPersistent() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

/// Opens the store, failing the run if the open blocks.
std::unique_ptr<SettingsStore> OpenWatched(const std::filesystem::path& file)
{
    Watchdog watchdog;
    return SettingsStore::Open(file);
}

std::string Key(int i)
{
    return "new" + std::to_string(i);
}
} // namespace

// ---- Things that are not regular files ------------------------------------------

TEST(SettingsStoreDamage, WhatIsNotARegularFileIsRefusedUntouched)
{
    struct Place
    {
        const char* name;
        const char* suffix; // beside settings.db; "" is the store itself
        std::function<void(const std::filesystem::path&)> make;
    };
    auto fifo = [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    auto folder = [](const std::filesystem::path& path) { std::filesystem::create_directory(path); };
    auto socket = [](const std::filesystem::path& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    auto linkToFifo = [&](const std::filesystem::path& path) {
        fifo(path.string() + ".target");
        std::filesystem::create_symlink(path.string() + ".target", path);
    };
    const Place places[] = {
        {"a FIFO as the store", "", fifo},
        {"a socket as the store", "", socket},
        {"a link to a FIFO as the store", "", linkToFifo},
        {"a FIFO as the write-ahead log", "-wal", fifo},
        {"a folder as the write-ahead log", "-wal", folder},
        {"a FIFO as the log index", "-shm", fifo},
        {"a FIFO as the rollback journal", "-journal", fifo},
    };
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.name);
        TempFolder temp;
        const std::filesystem::path file = temp / "settings.db";
        if (place.suffix[0] != '\0')
            SettingsStore::Open(file)->SetInt("stars", 7); // a sound store beside the odd thing
        const std::string storeBytes = ReadFile(file);
        const std::filesystem::path odd = Beside(file, place.suffix);
        place.make(odd);
        const std::filesystem::file_type kind = std::filesystem::symlink_status(odd).type();

        LogCapture log;
        std::unique_ptr<SettingsStore> store = OpenWatched(file);
        EXPECT_FALSE(store->IsPersistent());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines().front().rfind("ERROR: settings " + file.string() + ": cannot open (", 0), 0u)
            << log.Lines().front();
        EXPECT_TRUE(log.Contains("not a regular file"));
        EXPECT_TRUE(log.Contains("settings.db" + std::string(place.suffix) + " is a"));
        EXPECT_TRUE(log.Contains("in-memory store"));
        store->SetInt("still", 1);
        EXPECT_EQ(store->GetInt("still", 0), 1);

        EXPECT_EQ(std::filesystem::symlink_status(odd).type(), kind);
        if (place.suffix[0] != '\0')
        {
            EXPECT_EQ(ReadFile(file), storeBytes);
        }
        EXPECT_TRUE(Named(temp.Path(), "settings.db.corrupt-").empty());
    }
}

// ---- A damaged write-ahead log --------------------------------------------------

namespace
{
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kFrameBytes = 24 + 4096; // frame header and one page of the default size
constexpr int kNewWrites = 30;                 // small transactions of two frames each

/// A store whose main file holds "old" = 1 and whose write-ahead log holds
/// kNewWrites later writes, left as a killed run leaves it.
void MakeStoreWithLog(const std::filesystem::path& file)
{
    {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        store->SetInt("old", 1);
    } // closed: the value is in the main file, the log is gone
    WriteAndDie(file, [](SettingsStore& store) {
        for (int i = 0; i < kNewWrites; ++i)
            store.SetInt(Key(i), i);
    });
    ASSERT_GE(std::filesystem::file_size(Beside(file, "-wal")), kWalHeaderBytes + kNewWrites * kFrameBytes);
    ASSERT_TRUE(std::filesystem::exists(Beside(file, "-shm")));
}

void FlipByte(const std::filesystem::path& path, std::size_t at)
{
    std::string bytes = ReadFile(path);
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    WriteFile(path, bytes);
}

void CutTo(const std::filesystem::path& path, std::size_t size)
{
    std::filesystem::resize_file(path, size);
}

std::size_t Frame(int n) // offset of frame n, counted from 1
{
    return kWalHeaderBytes + static_cast<std::size_t>(n - 1) * kFrameBytes;
}
} // namespace

TEST(SettingsStoreDamage, DamagedLogIsReportedAndTheOlderValuesKept)
{
    struct Damage
    {
        const char* name;
        std::function<void(const std::filesystem::path& wal, const std::filesystem::path& shm)> make;
    };
    const Damage damages[] = {
        {"a page in the middle garbled",
         [](const std::filesystem::path& wal, const std::filesystem::path&) { FlipByte(wal, Frame(10) + 24 + 100); }},
        {"a page in the middle garbled, the index gone",
         [](const std::filesystem::path& wal, const std::filesystem::path& shm) {
             FlipByte(wal, Frame(10) + 24 + 100);
             std::filesystem::remove(shm);
         }},
        {"cut short in the middle",
         [](const std::filesystem::path& wal, const std::filesystem::path&) { CutTo(wal, Frame(12) + 50); }},
        {"cut to nothing", [](const std::filesystem::path& wal, const std::filesystem::path&) { CutTo(wal, 0); }},
        {"header garbled",
         [](const std::filesystem::path& wal, const std::filesystem::path&) { FlipByte(wal, 17); }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "settings.db";
        MakeStoreWithLog(file);
        damage.make(Beside(file, "-wal"), Beside(file, "-shm"));
        const std::string damagedLog = ReadFile(Beside(file, "-wal"));

        LogCapture log;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines().front().rfind("WARNING: settings " + file.string()
                                                + ": the write-ahead log is damaged (", 0),
                  0u)
            << log.Lines().front();
        EXPECT_EQ(store->GetInt("old", 0), 1);
        EXPECT_FALSE(store->HasKey(Key(kNewWrites - 1)));

        // The damaged log is kept as it was found, and named in the line.
        const std::vector<std::filesystem::path> copies = Named(folder.Path(), "settings.db-wal.corrupt-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies.front()), damagedLog);
        EXPECT_TRUE(log.Contains(copies.front().string()));

        // Said once: the next start finds a sound store.
        store->SetInt("after", 2);
        store.reset();
        log.Clear();
        store = SettingsStore::Open(file);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_EQ(store->GetInt("old", 0), 1);
        EXPECT_EQ(store->GetInt("after", 0), 2);
    }
}

// What a killed run leaves is no damage: the whole log, or one torn at its
// last write, opens without a word.
TEST(SettingsStoreDamage, LogOfAKilledRunIsNoDamage)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path& wal, const std::filesystem::path& shm)> make;
        int lastKept; // the highest write that must be read back
    };
    const Case cases[] = {
        {"whole log and index", [](const std::filesystem::path&, const std::filesystem::path&) {}, kNewWrites - 1},
        {"the last write torn before its index was updated",
         [](const std::filesystem::path& wal, const std::filesystem::path& shm) {
             CutTo(wal, std::filesystem::file_size(wal) - 1000);
             std::filesystem::remove(shm);
         },
         kNewWrites - 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "settings.db";
        MakeStoreWithLog(file);
        c.make(Beside(file, "-wal"), Beside(file, "-shm"));

        LogCapture log;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        for (int i = 0; i <= c.lastKept; ++i)
            EXPECT_EQ(store->GetInt(Key(i), -1), i) << Key(i);
        EXPECT_TRUE(Named(folder.Path(), "settings.db-wal.corrupt-").empty());
    }
}

// ---- Backup and restore ---------------------------------------------------------

namespace
{
/// Two starts: the first saves "stars" = 7 and a name, the second (whose
/// start takes the backup) raises the stars to 9 and is the run that a
/// damage afterwards may cost.
void MakeTwoRuns(const std::filesystem::path& file)
{
    {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        store->SetInt("stars", 7);
        store->SetString("name", "Mia");
        store->SetFloat("progress", 0.25f);
    }
    SettingsStore::Open(file)->SetInt("stars", 9);
}

void Overwrite(const std::filesystem::path& path, std::size_t at, std::string_view bytes)
{
    std::string content = ReadFile(path);
    ASSERT_LE(at + bytes.size(), content.size());
    content.replace(at, bytes.size(), bytes);
    WriteFile(path, content);
}
} // namespace

TEST(SettingsStoreDamage, DamagedStoreIsRestoredFromTheBackupOfTheLastStart)
{
    struct Damage
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Damage damages[] = {
        {"two bytes of the header text", [](const std::filesystem::path& f) { Overwrite(f, 0, "XQ"); }},
        {"the two page-size bytes", [](const std::filesystem::path& f) { Overwrite(f, 16, "\x10\x01"); }},
        {"the table page overwritten",
         [](const std::filesystem::path& f) { Overwrite(f, 4096, std::string(4096, '\xA5')); }},
        {"cut to half a page", [](const std::filesystem::path& f) { CutTo(f, 2048); }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "settings.db";
        MakeTwoRuns(file);
        damage.make(file);
        const std::string damagedBytes = ReadFile(file);

        LogCapture log;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines().front();
        EXPECT_EQ(line.rfind("ERROR: settings " + file.string() + " is damaged (", 0), 0u) << line;
        EXPECT_NE(line.find("restored 3 values from the backup taken "), std::string::npos) << line;
        EXPECT_NE(line.find(" UTC"), std::string::npos) << line;

        // The state of the last start; the damaged file is kept byte for byte.
        EXPECT_EQ(store->GetInt("stars", 0), 7);
        EXPECT_EQ(store->GetString("name", ""), "Mia");
        EXPECT_EQ(store->GetFloat("progress", 0.0f), 0.25f);
        const std::vector<std::filesystem::path> copies = Named(folder.Path(), "settings.db.corrupt-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies.front()), damagedBytes);
        EXPECT_NE(line.find(copies.front().string()), std::string::npos) << line;

        // The restored values are in the file, not only in this store.
        store.reset();
        store = SettingsStore::Open(file);
        EXPECT_EQ(store->GetInt("stars", 0), 7);
    }
}

TEST(SettingsStoreDamage, DamagedBackupIsNeverRestored)
{
    struct Damage
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool movedAside; // false: not a file, left where it is
    };
    const Damage damages[] = {
        {"one letter of a stored value changed",
         [](const std::filesystem::path& backup) {
             const std::string bytes = ReadFile(backup);
             const std::size_t at = bytes.find("Mia");
             ASSERT_NE(at, std::string::npos);
             Overwrite(backup, at, "Mio");
         },
         true},
        {"cut in half",
         [](const std::filesystem::path& backup) { CutTo(backup, std::filesystem::file_size(backup) / 2); },
         true},
        {"not a database", [](const std::filesystem::path& backup) { WriteFile(backup, "nonsense"); }, true},
        {"a FIFO",
         [](const std::filesystem::path& backup) {
             std::filesystem::remove(backup);
             ASSERT_EQ(::mkfifo(backup.c_str(), 0600), 0);
         },
         false},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "settings.db";
        MakeTwoRuns(file);
        const std::filesystem::path backup = SettingsBackup::PathFor(file);
        damage.make(backup);
        const std::string damagedBackup = damage.movedAside ? ReadFile(backup) : "";
        Overwrite(file, 0, "XQ");

        LogCapture log;
        std::unique_ptr<SettingsStore> store = OpenWatched(file);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines().front();
        EXPECT_EQ(line.rfind("ERROR: settings " + file.string() + " is damaged (", 0), 0u) << line;
        EXPECT_NE(line.find("started a fresh store; the backup "), std::string::npos) << line;
        EXPECT_FALSE(store->HasKey("stars"));
        EXPECT_FALSE(store->HasKey("name"));

        const std::vector<std::filesystem::path> asides = Named(folder.Path(), "settings.db.backup.corrupt-");
        if (damage.movedAside)
        {
            ASSERT_EQ(asides.size(), 1u);
            EXPECT_EQ(ReadFile(asides.front()), damagedBackup);
            EXPECT_NE(line.find(asides.front().string()), std::string::npos) << line;
        }
        else
        {
            EXPECT_TRUE(asides.empty());
            EXPECT_EQ(std::filesystem::symlink_status(backup).type(), std::filesystem::file_type::fifo);
        }
    }
}

// Each start that finds the store sound replaces the backup with what the
// store holds then; a place that cannot hold it costs a warning, not the store.
TEST(SettingsStoreDamage, BackupHoldsTheStoreAsItWasAtTheLastStart)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    const std::filesystem::path backup = SettingsBackup::PathFor(file);
    EXPECT_EQ(backup, folder / "settings.db.backup");
    {
        LogCapture log;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        store->SetInt("stars", 3);
    }
    {
        Expected<SettingsBackup> first = SettingsBackup::Read(backup);
        ASSERT_TRUE(first) << first.Error();
        EXPECT_EQ(first->Values(), 0); // taken when the new store was still empty
    }
    SettingsStore::Open(file)->SetInt("stars", 4);
    Expected<SettingsBackup> second = SettingsBackup::Read(backup);
    ASSERT_TRUE(second) << second.Error();
    EXPECT_EQ(second->Values(), 1);
    EXPECT_NE(second->Taken().find(" UTC"), std::string::npos) << second->Taken();
    // Written by renaming a finished file into place: no side files remain.
    EXPECT_TRUE(Named(folder.Path(), ".settings.db.backup").empty());
    EXPECT_FALSE(std::filesystem::exists(Beside(backup, "-journal")));

    std::filesystem::remove(backup);
    std::filesystem::create_directory(backup);
    LogCapture log;
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.Count("WARNING: settings " + file.string() + ": cannot keep a backup ("), 1);
    EXPECT_EQ(store->GetInt("stars", 0), 4);
    EXPECT_TRUE(std::filesystem::is_directory(backup));
}
