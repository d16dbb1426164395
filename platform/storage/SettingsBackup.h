#pragma once
/// The copy of the settings store kept beside it ("settings.db.backup"),
/// taken at each start that found the store sound, and restored when the
/// store is found damaged. The copy is a self-contained SQLite database that
/// also records when it was taken and a checksum over every stored value, so
/// a backup damaged in a way SQLite's own checks miss (a changed letter in a
/// value) is refused rather than restored.

#include "platform/storage/Expected.h"

#include <filesystem>
#include <string>

struct sqlite3;

class SettingsBackup
{
public:
    /// The backup's file for the store in `store`: "<store>.backup".
    static std::filesystem::path PathFor(const std::filesystem::path& store);

    /// Copies the "settings" table of the open database `store` to `backup`.
    /// The file is replaced whole (written beside it, synced, renamed), so a
    /// crash leaves the previous backup or the new one, never a part. Fails
    /// with a one-line message; the previous backup is then kept.
    static Status Write(sqlite3* store, const std::filesystem::path& backup);

    /// Why a backup could not be read.
    enum class Problem
    {
        None,
        Missing,  ///< there is no file
        Unusable, ///< not a regular file, unreadable or too large: left alone
        Damaged,  ///< its bytes are not a sound backup
    };
    /// Reads and checks the backup in `backup` (a regular file only: nothing
    /// else is opened). Fails with a one-line message naming what is wrong,
    /// and says in `problem` (when given) which kind of failure it is.
    static Expected<SettingsBackup> Read(const std::filesystem::path& backup, Problem* problem = nullptr);

    SettingsBackup(SettingsBackup&& other) noexcept;
    SettingsBackup& operator=(SettingsBackup&& other) noexcept;
    SettingsBackup(const SettingsBackup&) = delete;
    SettingsBackup& operator=(const SettingsBackup&) = delete;
    ~SettingsBackup();

    /// When the backup was taken, e.g. "2026-12-25 01:02:03 UTC".
    const std::string& Taken() const { return _taken; }
    /// How many values it holds.
    int Values() const { return _values; }

    /// Writes every value into the "settings" table of `store` in one
    /// transaction, replacing values under the same keys. On failure
    /// nothing is written.
    Status CopyInto(sqlite3* store) const;

private:
    SettingsBackup() = default;
    sqlite3* _db = nullptr; // the backup, read into memory
    std::string _taken;
    int _values = 0;
};
