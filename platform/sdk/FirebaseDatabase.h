#pragma once
/// Reads of the remote realtime database through its REST form: the node at
/// "a/b" of the database at <base> is `GET <base>/a/b.json`, answered with the
/// node's JSON text ("null" for a missing node). <base> is `--database-url`
/// when given, else "databaseUrl" of the content's firebase.json; an empty
/// address means there is no database and every read fails. Requests go
/// through HttpClient (http and https only, time-out and size limit) and
/// complete inside Poll(), on the main thread. Only reads: nothing of the
/// player's is ever sent.

#include "platform/net/HttpClient.h"
#include "platform/sdk/SdkOptions.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Sdk
{

/// The end of a read: the node's raw JSON text on success.
struct DataSnapshotResult
{
    TaskStatus status = TaskStatus::Faulted;
    std::string rawJson;
    std::string error;
};

class FirebaseDatabase;

/// A node of the database by path from the root ("" is the root).
class DatabaseReference
{
public:
    DatabaseReference(FirebaseDatabase& database, std::string path) : _database(&database), _path(std::move(path)) {}

    /// The child at `path` (may hold several steps: "config/data_version").
    DatabaseReference Child(std::string_view path) const;
    const std::string& path() const { return _path; }

    /// Reads the node once; `done` runs exactly once, on the main thread,
    /// unless the database instance is reset first.
    void GetValueAsync(std::function<void(const DataSnapshotResult&)> done) const;

private:
    FirebaseDatabase* _database;
    std::string _path;
};

class FirebaseDatabase
{
public:
    /// Largest node body accepted, in bytes: the configuration is a few
    /// hundred bytes, so anything near this is not ours.
    static constexpr std::size_t kMaxBodyBytes = 256u * 1024u;
    /// Whole-request time-out, in real seconds.
    static constexpr double kTimeoutSeconds = 10.0;

    /// The instance of the process, made at first use (it reads the address then).
    static FirebaseDatabase& DefaultInstance();
    /// Cancels every pending read (no callback runs) and drops the instance.
    static void ResetDefaultInstance();
    /// Polls the default instance if it exists; call once per frame.
    static void PollDefaultInstance();

    DatabaseReference RootReference() { return DatabaseReference(*this, ""); }
    /// The address reads go to, without a trailing '/'; empty for none.
    const std::string& baseUrl() const { return _baseUrl; }

    /// Advances the pending reads and delivers the finished ones.
    void Poll() { _http.Poll(); }

    /// The address of the node at `path` for `base`.
    static std::string NodeUrl(std::string_view base, std::string_view path);

private:
    friend class DatabaseReference;
    FirebaseDatabase();
    void Read(const std::string& path, std::function<void(const DataSnapshotResult&)> done);

    std::string _baseUrl;
    HttpClient _http;
};

} // namespace Sdk
