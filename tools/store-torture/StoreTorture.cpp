#include "tools/store-torture/StoreTorture.h"

#include "platform/log/Log.h"
#include "platform/storage/SettingsBackup.h"
#include "platform/storage/SettingsStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int kFirstAckTimeoutMs = 30000; // a writer under a sanitizer opens slowly
constexpr std::size_t kMaxFailures = 20;  // enough to diagnose; the rest only repeats
constexpr int kOpenKillEvery = 4;           // every fourth writer is killed while it opens the store
constexpr int kFirstOpenMicroseconds = 5000; // until a writer's open was timed

std::string IntKey(std::int64_t i) { return "k" + std::to_string(i); }
std::string TextKey(std::int64_t i) { return "s" + std::to_string(i); }
// A leading zero: the text must come back as text, not as a number.
std::string TextValue(std::int64_t i) { return "0" + std::to_string(i); }
constexpr const char* kCounterKey = "counter";

/// The writer: never returns. Each index is written, then acknowledged.
[[noreturn]] void Writer(const std::filesystem::path& file, std::int64_t first, int ackFd)
{
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
    if (!store->IsPersistent())
        _exit(3);
    for (std::int64_t i = first;; ++i)
    {
        store->SetInt(IntKey(i), static_cast<int>(i));
        store->SetString(TextKey(i), TextValue(i));
        store->SetInt(kCounterKey, static_cast<int>(i));
        if (::write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
            _exit(4);
    }
}

/// Reads one acknowledgement; false at end of pipe or on time-out.
bool ReadAck(int fd, std::int64_t* index, int timeoutMs)
{
    pollfd ready {fd, POLLIN, 0};
    int rc;
    while ((rc = ::poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR)
    {
    }
    if (rc <= 0)
        return false;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(index);
    while (got < sizeof *index)
    {
        const ssize_t n = ::read(fd, bytes + got, sizeof *index - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a writer killed mid-acknowledgement leaves a partial one: not acknowledged
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string IntegrityCheck(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        verdict = std::string("cannot open: ") + sqlite3_errmsg(db);
    else
    {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK
            && sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

void Fail(StoreTortureReport& report, std::string line)
{
    if (report.failures.size() < kMaxFailures)
        report.failures.push_back(std::move(line));
}

/// Checks indices [from, to] and the counter against the last acknowledged index.
void Verify(const SettingsStore& store, std::int64_t from, std::int64_t to, std::int64_t lastAck,
            int round, StoreTortureReport& report)
{
    const std::string where = "after kill " + std::to_string(round) + ": ";
    for (std::int64_t i = from; i <= to; ++i)
    {
        if (store.GetInt(IntKey(i), -1) != i)
            Fail(report, where + "acknowledged int " + IntKey(i) + " lost (reads "
                             + std::to_string(store.GetInt(IntKey(i), -1)) + ")");
        if (store.GetString(TextKey(i), "<absent>") != TextValue(i))
            Fail(report, where + "acknowledged text " + TextKey(i) + " lost (reads \""
                             + store.GetString(TextKey(i), "<absent>") + "\")");
    }
    // The write after the last acknowledgement may or may not have landed.
    const int counter = store.GetInt(kCounterKey, -1);
    if (lastAck >= 0 && (counter < lastAck || counter > lastAck + 1))
        Fail(report, where + "counter reads " + std::to_string(counter) + ", last acknowledged "
                         + std::to_string(lastAck));
}
} // namespace

StoreTortureReport RunStoreTorture(const std::filesystem::path& folder, int kills,
                                   std::uint32_t seed, int maxRunMicroseconds)
{
    StoreTortureReport report;
    const std::filesystem::path file = folder / "settings.db";
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runFor(0, std::max(0, maxRunMicroseconds));

    std::int64_t next = 0;     // first index of the coming writer
    std::int64_t lastAck = -1; // highest index acknowledged so far
    int openMicroseconds = kFirstOpenMicroseconds; // fork to first acknowledgement, last timed
    for (int round = 1; round <= kills && report.failures.empty(); ++round)
    {
        // Some writers die inside Open(), where the backup is replaced.
        const bool killInOpen = round % kOpenKillEvery == 0;
        const auto forked = std::chrono::steady_clock::now();
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
        {
            Fail(report, "cannot create a pipe");
            break;
        }
        const pid_t child = ::fork();
        if (child < 0)
        {
            Fail(report, "cannot fork");
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            break;
        }
        if (child == 0)
        {
            ::close(pipeFds[0]);
            Writer(file, next, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        const std::int64_t roundFirst = next;
        std::int64_t index = -1;
        bool started = false;
        if (killInOpen)
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, openMicroseconds)(random)));
        else if ((started = ReadAck(pipeFds[0], &index, kFirstAckTimeoutMs)))
        {
            openMicroseconds = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                    std::chrono::steady_clock::now() - forked)
                                                    .count());
            lastAck = index;
            std::this_thread::sleep_for(std::chrono::microseconds(runFor(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
        // Acknowledgements still in the pipe were sent before the kill.
        while (ReadAck(pipeFds[0], &index, 0))
            lastAck = index;
        ::close(pipeFds[0]);

        if ((!started && !killInOpen) || !WIFSIGNALED(status))
        {
            Fail(report, "writer " + std::to_string(round) + " did not start writing (status "
                             + std::to_string(status) + ")");
            break;
        }
        ++report.kills;

        const std::string where = "after kill " + std::to_string(round) + ": ";
        // A writer killed while it replaced the backup leaves the old one or
        // the new one, never a part.
        if (std::filesystem::exists(SettingsBackup::PathFor(file)))
        {
            Expected<SettingsBackup> backup = SettingsBackup::Read(SettingsBackup::PathFor(file));
            if (!backup)
            {
                Fail(report, where + "backup damaged: " + backup.Error());
                break;
            }
        }
        {
            // Opened as the game opens it, on the files exactly as the kill
            // left them: what a kill leaves is never reported as damage.
            LogCapture log;
            std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
            for (const std::string& line : log.Lines())
                Fail(report, where + "reopening logged: " + line);
            if (!store->IsPersistent())
            {
                Fail(report, where + "store did not reopen");
                break;
            }
            Verify(*store, roundFirst, lastAck, lastAck, round, report);
            next = std::max<std::int64_t>(lastAck, store->GetInt(kCounterKey, -1)) + 1;
        }
        const std::string integrity = IntegrityCheck(file);
        if (integrity != "ok")
        {
            Fail(report, where + "database damaged: " + integrity);
            break;
        }
    }
    report.acknowledged = lastAck + 1;

    // Finally every acknowledged write of every round, once.
    if (report.failures.empty() && lastAck >= 0)
    {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        Verify(*store, 0, lastAck, lastAck, report.kills, report);
    }
    return report;
}
