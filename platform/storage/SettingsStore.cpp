#include "platform/storage/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/SettingsBackup.h"
#include "platform/storage/internal/UtcNow.h"
#include "platform/storage/internal/WriteAheadLog.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace
{
// Stored kinds. Floats are stored as their 32-bit pattern in an integer so
// that they read back bit-exact (-0.0, NaN payloads and all); a REAL column
// would let SQLite fold integral values and lose the sign of zero.
enum Kind : int
{
    kKindInt = 1,
    kKindFloat = 2,
    kKindString = 3,
};

constexpr int kBusyTimeoutMs = 2000; // another connection mid-checkpoint: wait, do not fail

// STRICT keeps every value with the storage class it was bound with, so the
// text "007" stays text instead of becoming the integer 7.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value ANY NOT NULL) STRICT";
constexpr const char* kSelect = "SELECT kind, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

enum class OpenFailure
{
    None,
    Damaged,     // the file is not a database, or a damaged one: move it aside
    Unavailable, // the folder or file cannot be used: nothing to move
};

OpenFailure Classify(int rc)
{
    switch (rc & 0xff)
    {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return OpenFailure::Damaged;
    default: return OpenFailure::Unavailable;
    }
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found
        && !error;
}

/// "<file>.corrupt-<UTC timestamp>", with a number added when that name
/// (or its log) is taken: an earlier copy is never overwritten.
std::string AsideName(const std::filesystem::path& file)
{
    const std::string base = file.string() + ".corrupt-" + UtcNow("%Y%m%dT%H%M%SZ");
    std::string aside = base;
    for (int n = 1; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

/// Renames a damaged database and its write-ahead log and shared-memory
/// files aside (a stale log must never be replayed into the fresh database).
/// Returns the new name of the database, or empty if it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string* error)
{
    const std::string aside = AsideName(file);
    std::error_code code;
    std::filesystem::rename(file, aside, code);
    if (code)
    {
        *error = code.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"})
    {
        const std::filesystem::path side = file.string() + suffix;
        if (!Exists(side))
            continue;
        std::filesystem::rename(side, aside + suffix, code);
        if (code)
        {
            // A log left beside the fresh database would be replayed into it.
            *error = "cannot move " + side.string() + ": " + code.message();
            return {};
        }
    }
    return aside;
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    return "not a file";
}

/// What stands where the database or one of SQLite's side files belongs and
/// is not a regular file (a FIFO would block the open for ever), as in
/// "settings.db-wal is a FIFO, not a regular file"; empty when all are
/// regular files or absent. A link is followed, and the side files beside
/// its target, which SQLite uses, are checked too.
std::string NotARegularFile(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> bases {file};
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::canonical(file, error);
        if (!error && target != file)
            bases.push_back(target);
    }
    for (const std::filesystem::path& base : bases)
    {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        {
            const std::filesystem::path path = base.string() + suffix;
            const std::string name = path.filename().string();
            if (::lstat(path.c_str(), &info) != 0)
                continue; // absent, or not to be looked at: SQLite reports that itself
            if (S_ISLNK(info.st_mode))
            {
                if (::stat(path.c_str(), &info) != 0)
                    return name + " is a link to nothing, not a regular file";
                if (!S_ISREG(info.st_mode))
                    return name + " is a link to " + KindOf(info.st_mode) + ", not a regular file";
            }
            else if (!S_ISREG(info.st_mode))
                return name + " is " + KindOf(info.st_mode) + ", not a regular file";
        }
    }
    return {};
}

/// Copies a damaged write-ahead log aside before the store overwrites it.
/// Returns the copy's name, or empty with `error` set.
std::filesystem::path CopyLogAside(const std::filesystem::path& file, std::string* error)
{
    const std::filesystem::path log = file.string() + "-wal";
    const std::filesystem::path copy = AsideName(log);
    std::error_code code;
    if (!std::filesystem::copy_file(log, copy, code))
    {
        *error = code.message();
        return {};
    }
    return copy;
}

/// False when the file exists, is not empty, and does not begin with the
/// 16-byte SQLite header text. A missing or empty file becomes a new database.
bool HasDatabaseHeader(const std::filesystem::path& file)
{
    static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                         'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return true; // missing, or unreadable: SQLite reports that itself
    char head[sizeof kHeader] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    return got == 0 || (got == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0);
}

/// Binds `text` by reference (it must outlive the step). A default-made view
/// has no data pointer, which SQLite would bind as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    return sqlite3_bind_text64(statement, index, text.data() != nullptr ? text.data() : "",
                               text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

/// A multi-line diagnostic as one short log line.
std::string OneLine(std::string text)
{
    constexpr std::size_t kMaxChars = 200;
    std::string line;
    for (char c : text)
    {
        if (c == '\n')
            line += "; ";
        else if (c != '\r')
            line += c;
    }
    if (line.size() > kMaxChars)
        line = line.substr(0, kMaxChars) + "...";
    return line;
}

std::string QuotedKey(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}
} // namespace

// ---- Opening ------------------------------------------------------------------

namespace
{
/// Opens `name` and sets the store up: pragmas, integrity, table. On failure
/// closes the connection and says why.
OpenFailure OpenDatabase(const std::string& name, bool persistent, sqlite3** out, std::string* why)
{
    // A file that does not start like a database is refused before SQLite
    // opens it, so its write-ahead log is moved aside untouched.
    if (persistent && !HasDatabaseHeader(name))
    {
        *why = "file is not a database";
        return OpenFailure::Damaged;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    auto fail = [&](int code) {
        *why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        const OpenFailure kind = Classify(code);
        sqlite3_close(db);
        return kind;
    };
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // Closing the last connection would checkpoint the log into the file and
    // delete it: a damaged database must be moved aside as it was found.
    // Re-enabled once the store is known to be sound.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1)
    {
        sqlite3_close(db);
        *why = "the database can only be read";
        return OpenFailure::Unavailable;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // The journal mode is kept in the file, but synchronous is per
    // connection: set both on every open. WAL with NORMAL survives a killed
    // process without losing a committed write.
    if (persistent)
    {
        if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);

        // A damaged page would otherwise surface as a failing read later;
        // the store is small, so the check costs little.
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK)
            return fail(rc);
        rc = sqlite3_step(check);
        const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        const std::string result = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
        int problems = 0;
        while (rc == SQLITE_ROW && (rc = sqlite3_step(check)) == SQLITE_ROW)
            ++problems;
        if (rc == SQLITE_DONE)
            rc = SQLITE_ROW; // the first row was read fine
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW)
            return fail(rc);
        if (result != "ok")
        {
            sqlite3_close(db);
            // One log line: the first problem and how many more there are.
            *why = "integrity check failed: " + OneLine(result);
            if (problems > 0)
                *why += " (and " + std::to_string(problems) + " more)";
            return OpenFailure::Damaged;
        }
    }
    if ((rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    *out = db;
    return OpenFailure::None;
}
} // namespace

bool SettingsStore::Prepare()
{
    // A "settings" table of another shape (some other program's database)
    // fails here and is treated like a damaged file.
    return sqlite3_prepare_v3(_db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &_select, nullptr) == SQLITE_OK
        && sqlite3_prepare_v3(_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr) == SQLITE_OK;
}

void SettingsStore::Close()
{
    sqlite3_finalize(_select);
    sqlite3_finalize(_upsert);
    _select = nullptr;
    _upsert = nullptr;
    if (_db != nullptr)
        sqlite3_close(_db);
    _db = nullptr;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory()
{
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    std::string why;
    if (OpenDatabase(":memory:", false, &store->_db, &why) != OpenFailure::None || !store->Prepare())
    {
        // Only an out-of-memory condition gets here; the store then keeps
        // values in its pending map alone.
        Log::Error("settings: cannot create an in-memory store: " + why);
        store->Close();
    }
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file)
{
    const std::string shown = file.string();
    if (file.empty())
    {
        Log::Error("settings: no file given; using an in-memory store, nothing will be kept");
        return InMemory();
    }
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error))
    {
        Log::Error("settings " + shown + ": the folder does not exist; using an in-memory store, "
                   "nothing will be kept");
        return InMemory();
    }

    // Refused before anything opens them: a FIFO would block for ever.
    if (const std::string odd = NotARegularFile(file); !odd.empty())
    {
        Log::Error("settings " + shown + ": cannot open (" + odd
                   + "); using an in-memory store, nothing will be kept");
        return InMemory();
    }
    // Read before SQLite replays the log and rebuilds its index.
    const WriteAheadLogCheck log = InspectWriteAheadLog(file);

    // The store, or null with `failure` and `why` set.
    auto open = [&](OpenFailure* failure, std::string* why) {
        std::unique_ptr<SettingsStore> store(new SettingsStore());
        *failure = OpenDatabase(shown, true, &store->_db, why);
        if (*failure == OpenFailure::None && !store->Prepare())
        {
            *why = std::string("unexpected table layout: ") + sqlite3_errmsg(store->_db);
            *failure = OpenFailure::Damaged;
        }
        if (*failure != OpenFailure::None)
            store.reset();
        else
            store->_file = file;
        return store;
    };
    auto unavailable = [&](const std::string& why) {
        Log::Error("settings " + shown + ": cannot open (" + why
                   + "); using an in-memory store, nothing will be kept");
        return InMemory();
    };

    OpenFailure failure = OpenFailure::None;
    std::string why;
    std::unique_ptr<SettingsStore> store = open(&failure, &why);
    if (failure == OpenFailure::Unavailable)
        return unavailable(why);
    if (failure == OpenFailure::None)
    {
        if (log.damaged)
        {
            // SQLite kept what the log held before the damage. The damaged
            // log is kept aside and emptied into the database, so the next
            // start finds a sound store; the backup stays as it is.
            std::string copyError;
            const std::filesystem::path copy = CopyLogAside(file, &copyError);
            Log::Warning("settings " + shown + ": the write-ahead log is damaged (" + log.what
                         + "); the newest values in it are lost, the store keeps the older ones; "
                         + (copy.empty() ? "the log could not be copied aside (" + copyError + ")"
                                         : "the log was copied to " + copy.string()));
            sqlite3_wal_checkpoint_v2(store->_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        else if (Status kept = SettingsBackup::Write(store->_db, SettingsBackup::PathFor(file)); !kept)
        {
            Log::Warning("settings " + shown + ": cannot keep a backup (" + kept.Error() + ")");
        }
        return store;
    }

    std::string moveError;
    const std::filesystem::path aside = MoveAside(file, &moveError);
    if (aside.empty())
    {
        Log::Error("settings " + shown + " is damaged (" + why + ") and cannot be moved aside (" + moveError
                   + "); using an in-memory store, the file is left as it is");
        return InMemory();
    }
    const std::string damaged = "settings " + shown + " is damaged (" + why + "); moved it to " + aside.string();
    std::string freshWhy;
    store = open(&failure, &freshWhy);
    if (failure != OpenFailure::None)
    {
        Log::Error(damaged);
        return unavailable(freshWhy);
    }

    // The backup of the last sound start holds all but that run's progress.
    // It is left alone when it cannot be read, kept aside when damaged.
    const std::filesystem::path backupFile = SettingsBackup::PathFor(file);
    SettingsBackup::Problem problem = SettingsBackup::Problem::None;
    Expected<SettingsBackup> backup = SettingsBackup::Read(backupFile, &problem);
    std::string outcome;
    if (backup)
    {
        if (Status copied = backup->CopyInto(store->_db); copied)
            outcome = "restored " + std::to_string(backup->Values())
                    + (backup->Values() == 1 ? " value" : " values") + " from the backup taken " + backup->Taken();
        else
            outcome = "started a fresh store; the backup taken " + backup->Taken() + " is kept, "
                    + copied.Error();
    }
    else if (problem == SettingsBackup::Problem::Missing)
        outcome = "started a fresh store; there is no backup to restore";
    else if (problem == SettingsBackup::Problem::Damaged)
    {
        std::string backupMoveError;
        const std::filesystem::path backupAside = MoveAside(backupFile, &backupMoveError);
        outcome = "started a fresh store; the backup is damaged too (" + backup.Error() + ")"
                + (backupAside.empty() ? " and cannot be moved aside (" + backupMoveError + ")"
                                       : ", moved it to " + backupAside.string());
    }
    else
        outcome = "started a fresh store; the backup cannot be used (" + backup.Error() + ")";
    Log::Error(damaged + " and " + outcome);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInDataFolder()
{
    Expected<std::filesystem::path> folder = DataFolder::Ensure();
    if (!folder)
    {
        Log::Error("settings: " + folder.Error() + "; using an in-memory store, nothing will be kept");
        return InMemory();
    }
    if (const int removed = Files::RemoveLeftoverTemporaries(folder.Value()); removed > 0)
        Log::Info("settings: removed " + std::to_string(removed) + " temporary file(s) a killed run left behind");
    return Open(DataFolder::SettingsFilePath());
}

SettingsStore::~SettingsStore()
{
    Close();
}

// ---- Reading and writing ------------------------------------------------------

std::optional<SettingsStore::Value> SettingsStore::Read(std::string_view key) const
{
    if (auto pending = _unsaved.find(key); pending != _unsaved.end())
        return pending->second;
    if (_select == nullptr)
        return std::nullopt;

    sqlite3_reset(_select);
    BindText(_select, 1, key);
    std::optional<Value> value;
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW)
    {
        const int kind = sqlite3_column_int(_select, 0);
        const int type = sqlite3_column_type(_select, 1);
        if (kind == kKindString && type == SQLITE_TEXT)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
            value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_select, 1)));
        }
        else if (type == SQLITE_INTEGER)
        {
            const std::int64_t stored = sqlite3_column_int64(_select, 1);
            // A value outside the kind's range was not written by this store:
            // treat it as absent so the reader's default applies.
            if (kind == kKindInt && stored >= std::numeric_limits<std::int32_t>::min()
                && stored <= std::numeric_limits<std::int32_t>::max())
                value = static_cast<int>(stored);
            else if (kind == kKindFloat && stored >= 0
                     && stored <= std::numeric_limits<std::uint32_t>::max())
                value = std::bit_cast<float>(static_cast<std::uint32_t>(stored));
        }
    }
    else if (rc != SQLITE_DONE)
    {
        Log::Error("settings " + _file.string() + ": cannot read " + QuotedKey(key) + ": "
                   + sqlite3_errmsg(_db));
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return value;
}

bool SettingsStore::WriteToDatabase(std::string_view key, const Value& value)
{
    if (_upsert == nullptr)
        return false;
    sqlite3_reset(_upsert);
    BindText(_upsert, 1, key);
    if (const int* i = std::get_if<int>(&value))
    {
        sqlite3_bind_int(_upsert, 2, kKindInt);
        sqlite3_bind_int64(_upsert, 3, *i);
    }
    else if (const float* f = std::get_if<float>(&value))
    {
        sqlite3_bind_int(_upsert, 2, kKindFloat);
        sqlite3_bind_int64(_upsert, 3, std::bit_cast<std::uint32_t>(*f));
    }
    else
    {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(_upsert, 2, kKindString);
        BindText(_upsert, 3, s);
    }
    // Autocommit: the write is in the write-ahead log when step returns.
    const int rc = sqlite3_step(_upsert);
    // A failing disk would repeat the same line at every write: it is said once, until
    // writing works again.
    if (rc != SQLITE_DONE && !_writeFailureReported)
    {
        Log::Error("settings " + _file.string() + ": cannot write " + QuotedKey(key) + ": " + sqlite3_errmsg(_db)
                   + "; the game goes on with the values in memory and keeps trying to save them");
        _writeFailureReported = true;
    }
    else if (rc == SQLITE_DONE && _writeFailureReported)
    {
        Log::Info("settings " + _file.string() + ": saving works again");
        _writeFailureReported = false;
    }
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    return rc == SQLITE_DONE;
}

bool SettingsStore::Exec(const char* sql)
{
    if (_db == nullptr)
        return false;
    const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Error("settings " + _file.string() + ": " + sql + " failed: " + sqlite3_errmsg(_db));
    return rc == SQLITE_OK;
}

void SettingsStore::BeginBatch()
{
    // Without a transaction (no database, or BEGIN refused) the writes still
    // happen one by one: nothing is lost, only the grouping.
    if (_batchDepth++ == 0 && _upsert != nullptr)
        _inTransaction = Exec("BEGIN IMMEDIATE");
}

void SettingsStore::EndBatch()
{
    if (_batchDepth == 0 || --_batchDepth > 0 || !_inTransaction)
        return;
    _inTransaction = false;
    if (!Exec("COMMIT"))
    {
        Exec("ROLLBACK");
        // Reads keep seeing the group; Save() retries it in one transaction.
        for (auto& [key, value] : _batchWrites)
            _unsaved.insert_or_assign(key, std::move(value));
    }
    _batchWrites.clear();
}

void SettingsStore::Write(std::string_view key, const Value& value)
{
    if (_inTransaction)
        _batchWrites.insert_or_assign(std::string(key), value);
    if (WriteToDatabase(key, value))
    {
        if (auto pending = _unsaved.find(key); pending != _unsaved.end())
            _unsaved.erase(pending);
        return;
    }
    _unsaved.insert_or_assign(std::string(key), value);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    const std::optional<Value> value = Read(key);
    const int* i = value ? std::get_if<int>(&*value) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    const std::optional<Value> value = Read(key);
    const float* f = value ? std::get_if<float>(&*value) : nullptr;
    return f != nullptr ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    std::optional<Value> value = Read(key);
    std::string* s = value ? std::get_if<std::string>(&*value) : nullptr;
    return s != nullptr ? std::move(*s) : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const
{
    if (_unsaved.find(key) != _unsaved.end())
        return true;
    if (_select == nullptr)
        return false;
    sqlite3_reset(_select);
    BindText(_select, 1, key);
    const bool found = sqlite3_step(_select) == SQLITE_ROW;
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return found;
}

void SettingsStore::SetInt(std::string_view key, int value)
{
    Write(key, Value(value));
}

void SettingsStore::SetFloat(std::string_view key, float value)
{
    Write(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value)
{
    Write(key, Value(std::string(value)));
}

void SettingsStore::Save()
{
    if (_batchDepth > 0)
        return; // the outermost batch's end commits
    if (!_unsaved.empty())
    {
        // Writes that failed together (a failed batch) are retried together;
        // whatever fails again returns to `_unsaved`.
        std::map<std::string, Value, std::less<>> pending;
        pending.swap(_unsaved);
        Batch retry(*this);
        for (const auto& [key, value] : pending)
            Write(key, value);
    }
    if (_db != nullptr && IsPersistent())
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// ---- The current store --------------------------------------------------------

namespace
{
std::unique_ptr<SettingsStore>& CurrentSlot()
{
    static std::unique_ptr<SettingsStore> current;
    return current;
}
} // namespace

SettingsStore& SettingsStore::Current()
{
    std::unique_ptr<SettingsStore>& current = CurrentSlot();
    if (!current)
    {
        Log::Warning("settings: read before a store was installed; using an in-memory store, "
                     "nothing will be kept");
        current = InMemory();
    }
    return *current;
}

std::unique_ptr<SettingsStore> SettingsStore::Install(std::unique_ptr<SettingsStore> store)
{
    std::unique_ptr<SettingsStore> previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(store);
    return previous;
}
