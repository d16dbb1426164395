/*
 * Keeps a checksummed copy of a SQLite settings table and merges it back on request. Write copies
 * the open store into an in-memory database, adds a row with time, value count and digest, and
 * saves the serialised result as one file. Read loads such a file into memory, runs SQLite's
 * integrity check, recomputes the digest and hands over the connection only if everything agrees;
 * CopyInto then upserts from that connection. Both directions share DigestOf, so a change to its
 * query or hashing makes existing backups fail their checksum.
 */
#include "platform/storage/SettingsBackup.h"

#include "platform/storage/Files.h"
#include "platform/storage/internal/UtcNow.h"

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace
{
constexpr std::uintmax_t kMaxBackupBytes = 64u * 1024u * 1024u; // the store holds a few hundred keys
// Write and Read both check for this length before they touch bytes 18 and 19.
constexpr std::size_t kDatabaseHeaderBytes = 100;
constexpr char kHeaderText[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// Bytes 18 and 19 of the header say rollback journal (1) or write-ahead log
// (2). The copy of a store in WAL mode says 2; the backup is kept at 1 so
// that reading it never needs log files beside it.
constexpr std::size_t kFileFormatOffset = 18;
constexpr unsigned char kRollbackJournalFormat = 1;

// SQLite integers are signed, so the unsigned digest is stored by its bit pattern.
constexpr const char* kCreateInfo =
    "CREATE TABLE backup_info (taken TEXT NOT NULL, value_count INTEGER NOT NULL,"
    " checksum INTEGER NOT NULL) STRICT";
// The order makes the digest independent of where rows lie in the file. CopyInto relies on the
// column order as well.
constexpr const char* kSelectValues = "SELECT key, kind, value FROM settings ORDER BY key";
// Keys found only in the target store stay as they are.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

/// Closes its connection when it goes out of scope.
struct Connection
{
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(db); }
    // Passes ownership to the caller; the destructor then closes null, which SQLite ignores.
    sqlite3* Release() { return std::exchange(db, nullptr); }
};

/// Finalizes its statement when it goes out of scope.
struct Statement
{
    // Declare it after the Connection it uses: locals are destroyed in reverse order, and
    // sqlite3_close refuses to close while a statement is still open.
    sqlite3_stmt* statement = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement); }
};

/// FNV-1a over every stored value in key order, with lengths so that
/// neighbouring fields cannot trade bytes.
struct Digest
{
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t sum = kOffset;
    // Counts rows, not columns; DigestOf raises it.
    int values = 0;

    // The product wraps modulo 2^64, which is well defined for unsigned numbers. Zero bytes leave
    // the sum unchanged and the pointer unread.
    void Mix(const void* data, std::size_t bytes)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            sum = (sum ^ p[i]) * kPrime;
    }
    // An int argument is widened first, so a type code or length adds eight bytes. The text key
    // "vol" thus adds 8 + 8 + 3 = 19 bytes.
    void Mix(std::int64_t value) { Mix(&value, sizeof value); }
    void MixColumn(sqlite3_stmt* row, int column)
    {
        // Asked before the value is fetched, because fetching may convert the column and make its
        // type undefined. A NULL adds its type code alone.
        const int type = sqlite3_column_type(row, column);
        Mix(type);
        if (type == SQLITE_INTEGER)
            Mix(sqlite3_column_int64(row, column));
        else if (type == SQLITE_FLOAT)
            Mix(std::bit_cast<std::int64_t>(sqlite3_column_double(row, column)));
        else if (type == SQLITE_TEXT || type == SQLITE_BLOB)
        {
            const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, column))
                                                    : sqlite3_column_blob(row, column);
            // Asked after the text or blob call, so the length belongs to the form that call
            // returned.
            const int size = sqlite3_column_bytes(row, column);
            Mix(size);
            Mix(bytes, static_cast<std::size_t>(size));
        }
    }
};

/// The digest of the "settings" table of `db`, or the SQLite message.
Expected<Digest> DigestOf(sqlite3* db)
{
    Statement select;
    if (sqlite3_prepare_v2(db, kSelectValues, -1, &select.statement, nullptr) != SQLITE_OK)
        return Expected<Digest>::Failure(sqlite3_errmsg(db));
    // An empty table is valid: it yields the starting sum and zero values.
    Digest digest;
    int rc;
    while ((rc = sqlite3_step(select.statement)) == SQLITE_ROW)
    {
        for (int column = 0; column < 3; ++column)
            digest.MixColumn(select.statement, column);
        ++digest.values;
    }
    // Any other end of the loop is an error, so a digest over part of the rows is not returned.
    if (rc != SQLITE_DONE)
        return Expected<Digest>::Failure(sqlite3_errmsg(db));
    return digest;
}

/// The first text column of the first row of `sql`, or empty.
std::string FirstText(sqlite3* db, const char* sql)
{
    // A failed query, no row and a NULL all give empty, which both callers treat as failure. The
    // text belongs to the statement, so it is copied into the result before the statement is
    // finalized.
    Statement statement;
    if (sqlite3_prepare_v2(db, sql, -1, &statement.statement, nullptr) != SQLITE_OK
        || sqlite3_step(statement.statement) != SQLITE_ROW)
        return {};
    const unsigned char* text = sqlite3_column_text(statement.statement, 0);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

std::filesystem::path SettingsBackup::PathFor(const std::filesystem::path& store)
{
    return store.string() + ".backup";
}

Status SettingsBackup::Write(sqlite3* store, const std::filesystem::path& backup)
{
    // A place that cannot take the file is refused before the copy is made.
    if (Status writable = Files::CheckWritable(backup); !writable)
        return writable;
    // The message is read from the connection that failed, before another call on it can replace
    // the text.
    auto fail = [&](std::string_view what, sqlite3* db) {
        return Status::Failure(backup.string() + ": " + std::string(what) + ": " + sqlite3_errmsg(db));
    };

    // The copy is made in memory with SQLite's online backup (a consistent
    // snapshot of the store), completed there, then written as one file.
    Connection copy;
    if (sqlite3_open_v2(":memory:", &copy.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("cannot make a copy in memory", copy.db);
    // An in-memory copy takes pages of its own size only.
    const int pageSize = std::atoi(FirstText(store, "PRAGMA page_size").c_str());
    if (pageSize <= 0
        || sqlite3_exec(copy.db, ("PRAGMA page_size=" + std::to_string(pageSize)).c_str(), nullptr, nullptr,
                        nullptr)
               != SQLITE_OK)
        return fail("cannot set the page size", copy.db);
    // SQLite reports a failed start on the destination connection, hence copy.db in the message.
    sqlite3_backup* pages = sqlite3_backup_init(copy.db, "main", store, "main");
    if (pages == nullptr)
        return fail("cannot copy the store", copy.db);
    // -1 asks for all pages in one call, so success is SQLITE_DONE; a busy or locked store counts
    // as a failure.
    const int stepped = sqlite3_backup_step(pages, -1);
    // Finish comes first in the condition because it must release the backup object whatever the
    // step returned.
    if (sqlite3_backup_finish(pages) != SQLITE_OK || stepped != SQLITE_DONE)
        return fail("cannot copy the store", copy.db);

    // Taken from the copy, not the store, so it matches the saved values even if another
    // connection writes to the store meanwhile.
    Expected<Digest> digest = DigestOf(copy.db);
    if (!digest)
        return Status::Failure(backup.string() + ": cannot read the copy: " + digest.Error());
    Statement insert;
    const std::string taken = UtcNow("%Y-%m-%d %H:%M:%S UTC");
    // The table must exist before the INSERT can be prepared, and || keeps that order.
    if (sqlite3_exec(copy.db, kCreateInfo, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(copy.db, "INSERT INTO backup_info VALUES (?1, ?2, ?3)", -1, &insert.statement,
                              nullptr)
               != SQLITE_OK)
        return fail("cannot describe the copy", copy.db);
    // SQLITE_STATIC makes no copy, so `taken` must stay unchanged until the step below.
    sqlite3_bind_text(insert.statement, 1, taken.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(insert.statement, 2, digest->values);
    // Sums above the signed maximum become negative: an empty table's 14695981039346656037 is
    // stored as -3750763034362895579, and Read reverses the cast.
    sqlite3_bind_int64(insert.statement, 3, std::bit_cast<std::int64_t>(digest->sum));
    // There is no open transaction, so a finished step commits the row before the database is
    // serialised.
    if (sqlite3_step(insert.statement) != SQLITE_DONE)
        return fail("cannot describe the copy", copy.db);

    sqlite3_int64 size = 0;
    // With flags 0 SQLite allocates the buffer, and it must be freed with sqlite3_free on each
    // path.
    unsigned char* bytes = sqlite3_serialize(copy.db, "main", &size, 0);
    if (bytes == nullptr || size < static_cast<sqlite3_int64>(kDatabaseHeaderBytes))
    {
        sqlite3_free(bytes);
        return fail("cannot serialise the copy", copy.db);
    }
    // The digest covers table values, not header bytes, so this change does not disturb the
    // checksum.
    bytes[kFileFormatOffset] = kRollbackJournalFormat;
    bytes[kFileFormatOffset + 1] = kRollbackJournalFormat;
    // The view points into `bytes`, so the buffer is freed only afterwards, and the status is held
    // so that success and failure both free it. Mode 0600 gives access to the owner alone.
    Status written = Files::WriteAtomic(
        backup, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)), 0600);
    sqlite3_free(bytes);
    return written;
}

Expected<SettingsBackup> SettingsBackup::Read(const std::filesystem::path& backup, Problem* problem)
{
    using Result = Expected<SettingsBackup>;
    const std::string name = backup.string();
    // Stands in when the caller passes no `problem`, so the code below can assign without
    // checking.
    Problem ignored;
    Problem& found = problem != nullptr ? *problem : ignored;
    // The kind is set ahead of the checks it applies to, so an early return already reports the
    // right one: Unusable until the bytes are read, Damaged after that, None at the very end.
    found = Problem::Unusable;
    // Checked before opening: opening a FIFO to read would wait for a writer.
    struct stat kind {};
    // lstat does not follow links, so a symbolic link is refused below even if it leads to a
    // regular file.
    if (::lstat(backup.c_str(), &kind) != 0)
    {
        if (errno == ENOENT)
            found = Problem::Missing;
        return Result::Failure(name + ": " + std::strerror(errno));
    }
    if (!S_ISREG(kind.st_mode))
        return Result::Failure(name + ": not a regular file");
    Expected<std::string> file = Files::ReadAll(backup, kMaxBackupBytes);
    if (!file)
        return Result::Failure(file.Error());
    found = Problem::Damaged; // from here on, whatever fails is in the file's bytes
    std::string& bytes = file.Value();
    // The length is tested first, which keeps the comparison and the two header writes inside the
    // buffer.
    if (bytes.size() < kDatabaseHeaderBytes || std::memcmp(bytes.data(), kHeaderText, sizeof kHeaderText) != 0)
        return Result::Failure(name + ": not a database");
    // SQLite cannot use an in-memory image marked as write-ahead log, so the mark is set here
    // whatever the file says.
    bytes[kFileFormatOffset] = bytes[kFileFormatOffset + 1] = static_cast<char>(kRollbackJournalFormat);

    SettingsBackup result;
    Connection copy;
    if (sqlite3_open_v2(":memory:", &copy.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return Result::Failure(name + ": cannot read it into memory");
    // Must come from SQLite's allocator, because the flags below let SQLite resize and free it.
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (image == nullptr)
        return Result::Failure(name + ": cannot read it into memory");
    std::memcpy(image, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    // Freed by SQLite from here on, also when this fails.
    if (sqlite3_deserialize(copy.db, "main", image, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
        != SQLITE_OK)
        return Result::Failure(name + ": cannot read it into memory: " + sqlite3_errmsg(copy.db));

    // A sound database gives the single row "ok". Empty means the check itself could not run, and
    // the connection's message is shown instead.
    const std::string integrity = FirstText(copy.db, "PRAGMA integrity_check");
    if (integrity != "ok")
        return Result::Failure(name + ": damaged ("
                               + (integrity.empty() ? std::string(sqlite3_errmsg(copy.db)) : integrity) + ")");
    Statement description;
    if (sqlite3_prepare_v2(copy.db, "SELECT taken, value_count, checksum FROM backup_info", -1, &description.statement,
                           nullptr)
            != SQLITE_OK
        || sqlite3_step(description.statement) != SQLITE_ROW
        || sqlite3_column_type(description.statement, 0) != SQLITE_TEXT)
        return Result::Failure(name + ": not a settings backup (no description)");
    // Copied at once: the next step on this statement invalidates the pointer. The type check
    // above rules out null.
    result._taken = reinterpret_cast<const char*>(sqlite3_column_text(description.statement, 0));
    const std::int64_t values = sqlite3_column_int64(description.statement, 1);
    const auto checksum = std::bit_cast<std::uint64_t>(sqlite3_column_int64(description.statement, 2));
    // A second row would leave it unclear which description counts, so exactly one is accepted.
    const bool oneRow = sqlite3_step(description.statement) == SQLITE_DONE;

    Expected<Digest> digest = DigestOf(copy.db);
    if (!digest)
        return Result::Failure(name + ": not a settings backup (" + digest.Error() + ")");
    // The count is compared in 64 bits, so a stored number too large for int cannot be cut down to
    // a match.
    if (!oneRow || digest->values != values || digest->sum != checksum)
        return Result::Failure(name + ": damaged (its values do not match their checksum)");
    result._values = digest->values;
    // Ownership moves only after the last check; on the earlier returns `copy` closes the
    // connection itself.
    result._db = copy.Release();
    found = Problem::None;
    return result;
}

// The source is left with a null connection, so its destructor closes nothing and its CopyInto
// reports "nothing read".
SettingsBackup::SettingsBackup(SettingsBackup&& other) noexcept
    : _db(std::exchange(other._db, nullptr)), _taken(std::move(other._taken)), _values(other._values)
{
}

SettingsBackup& SettingsBackup::operator=(SettingsBackup&& other) noexcept
{
    // Without this test a self-move would close the connection it is meant to keep.
    if (this != &other)
    {
        sqlite3_close(_db);
        _db = std::exchange(other._db, nullptr);
        _taken = std::move(other._taken);
        _values = other._values;
    }
    return *this;
}

SettingsBackup::~SettingsBackup()
{
    sqlite3_close(_db);
}

Status SettingsBackup::CopyInto(sqlite3* store) const
{
    // The message is copied before ROLLBACK, which would replace it. The rollback goes to `store`
    // even when reading `_db` failed, since the transaction is open there.
    auto fail = [&](sqlite3* db) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_exec(store, "ROLLBACK", nullptr, nullptr, nullptr);
        return Status::Failure("cannot copy the backup: " + message);
    };
    Statement select;
    Statement upsert;
    if (_db == nullptr || sqlite3_prepare_v2(_db, kSelectValues, -1, &select.statement, nullptr) != SQLITE_OK)
        return Status::Failure("cannot copy the backup: nothing read");
    // Prepared before the transaction begins, so a failure here has nothing to roll back.
    if (sqlite3_prepare_v2(store, kUpsert, -1, &upsert.statement, nullptr) != SQLITE_OK)
        return Status::Failure(std::string("cannot copy the backup: ") + sqlite3_errmsg(store));
    // IMMEDIATE takes the write lock now, so a competing writer is met before the first row. BEGIN
    // fails if the caller already has a transaction open on `store`.
    if (sqlite3_exec(store, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Status::Failure(std::string("cannot copy the backup: ") + sqlite3_errmsg(store));
    int rc;
    while ((rc = sqlite3_step(select.statement)) == SQLITE_ROW)
    {
        // Columns count from 0 and parameters from 1: key goes to ?1, kind to ?2, value to ?3.
        // Binding the value object keeps its storage class, so the text "007" stays text.
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(upsert.statement, column + 1, sqlite3_column_value(select.statement, column));
        if (sqlite3_step(upsert.statement) != SQLITE_DONE)
            return fail(store);
        // A stepped statement must be reset before it accepts the next row's bindings.
        sqlite3_reset(upsert.statement);
    }
    // A read error halfway also undoes the rows already written.
    if (rc != SQLITE_DONE)
        return fail(_db);
    // A refused COMMIT can leave the transaction open, so it is rolled back too.
    if (sqlite3_exec(store, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(store);
    return Status::Ok();
}
