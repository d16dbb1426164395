#pragma once
/// The persistent key-value store of the game: 32-bit signed ints, 32-bit
/// floats and strings under case-sensitive string keys, kept in an SQLite
/// database ("settings.db" in the data folder). Every write is committed
/// before it returns (a Batch commits its group at its end), so a killed
/// process keeps everything written before.
/// Reports no errors to the game: failures are logged and reads fall back to
/// their defaults. Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

class SettingsStore
{
public:
    /// Opens (or creates) the store in `file`. A file that is not an SQLite
    /// database, or a damaged one, is logged as "ERROR: ", renamed to
    /// "<file>.corrupt-<UTC timestamp>" (never deleted) and replaced by a
    /// store holding the backup of the last sound start (SettingsBackup),
    /// or a fresh one when that backup is missing or damaged too. Each open
    /// that finds the store sound replaces the backup. A write-ahead log that
    /// lost committed writes is logged as "WARNING: " and copied to
    /// "<file>-wal.corrupt-<UTC timestamp>"; the store keeps what came before.
    /// A folder that is missing or cannot be written, or anything but a
    /// regular file where the store or its side files belong (a FIFO, a
    /// socket, a folder), gives an in-memory store with one log line and is
    /// left untouched. Never returns null, never throws.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    /// Opens "settings.db" in the data folder, creating the folder if needed.
    static std::unique_ptr<SettingsStore> OpenInDataFolder();
    /// A store that lives in memory only and is lost when it is destroyed.
    static std::unique_ptr<SettingsStore> InMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The int under `key`, or `defaultValue` when the key is absent or holds
    /// another kind.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float under `key` (bit-exact as written), or `defaultValue`.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string under `key`, or `defaultValue`.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores `value` under `key`, replacing any value of any kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// Flushes: retries writes that failed earlier and checkpoints the
    /// write-ahead log into the database file. Writes are durable without it.
    void Save();

    /// Groups writes: everything written while at least one Batch of this
    /// store lives is committed in one transaction when the outermost Batch
    /// ends, so a killed process keeps all of the group or none of it. Reads
    /// inside see the group's writes. Batches nest; keep them short (one
    /// game event) and on the main thread.
    class Batch
    {
    public:
        explicit Batch(SettingsStore& store) : _store(store) { _store.BeginBatch(); }
        ~Batch() { _store.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& _store;
    };

    /// True when some value (of any kind) is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// True when the store is backed by a file (false for the in-memory one).
    bool IsPersistent() const { return !_file.empty(); }
    /// The database file; empty for an in-memory store.
    const std::filesystem::path& File() const { return _file; }

    /// The process-wide store the game components use. When none was
    /// installed, an in-memory store is created and one warning is logged.
    static SettingsStore& Current();
    /// Installs `store` as the current store (null uninstalls) and returns
    /// the previous one. The reference from Current() dies with its store.
    static std::unique_ptr<SettingsStore> Install(std::unique_ptr<SettingsStore> store);

private:
    using Value = std::variant<int, float, std::string>;

    SettingsStore() = default;
    bool Prepare();
    std::optional<Value> Read(std::string_view key) const;
    void Write(std::string_view key, const Value& value);
    bool WriteToDatabase(std::string_view key, const Value& value);
    void BeginBatch();
    void EndBatch();
    bool Exec(const char* sql);
    void Close();

    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    std::filesystem::path _file;
    // Writes the database refused (disk full, I/O error): kept so that reads
    // still see the latest value, and retried on the next write and on Save().
    std::map<std::string, Value, std::less<>> _unsaved;
    // A refused write was logged; later refusals stay quiet until a write succeeds.
    bool _writeFailureReported = false;
    // Open batches, and the writes of the running transaction: if its commit
    // fails they join `_unsaved`, to be retried together by Save().
    int _batchDepth = 0;
    bool _inTransaction = false;
    std::map<std::string, Value, std::less<>> _batchWrites;
};
