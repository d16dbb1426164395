/*
 * Turns node paths into HTTP GET requests on a base address fixed when the database is made. A
 * DatabaseReference holds just a path and a pointer to its database, so it must not be used after
 * that instance is reset. Read either posts a failure to the main thread or hands a request to the
 * HTTP client, whose answer arrives in a later Poll; without regular polling a request does not
 * finish.
 */
#include "platform/sdk/FirebaseDatabase.h"

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

#include <utility>

namespace Sdk
{
namespace
{
std::unique_ptr<FirebaseDatabase>& Slot()
{
    static std::unique_ptr<FirebaseDatabase> instance;
    return instance;
}

// NodeUrl adds its own slash, so "base//" is cut to "base" first. Text made only of slashes
// becomes empty, which counts as no address.
std::string TrimSlashes(std::string text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

// Each failure yields an empty address, which Read reports to the caller. Text that cannot be
// loaded is passed over silently, while text that does not parse is logged.
std::string ContentDatabaseUrl()
{
    const Expected<std::string> text = Resources::LoadText("firebase");
    if (!text)
        return {};
    const Expected<JsonValue> tree = ParseJson(text.Value(), "firebase.json");
    if (!tree)
    {
        Log::Error("Firebase: " + tree.Error());
        return {};
    }
    return Json::GetString(tree.Value(), "databaseUrl");
}

void Fail(std::function<void(const DataSnapshotResult&)> done, std::string error)
{
    DataSnapshotResult result;
    result.status = TaskStatus::Faulted;
    result.error = std::move(error);
    SdkOptions::PostToMainThread([done = std::move(done), result = std::move(result)] { done(result); });
}
} // namespace

DatabaseReference DatabaseReference::Child(std::string_view path) const
{
    // The root has an empty path, and joining to it would put a slash in front.
    if (_path.empty())
        return DatabaseReference(*_database, std::string(path));
    return DatabaseReference(*_database, _path + "/" + std::string(path));
}

void DatabaseReference::GetValueAsync(std::function<void(const DataSnapshotResult&)> done) const
{
    _database->Read(_path, std::move(done));
}

FirebaseDatabase& FirebaseDatabase::DefaultInstance()
{
    std::unique_ptr<FirebaseDatabase>& slot = Slot();
    if (!slot)
        slot.reset(new FirebaseDatabase());
    return *slot;
}

void FirebaseDatabase::ResetDefaultInstance()
{
    Slot().reset();
}

void FirebaseDatabase::PollDefaultInstance()
{
    // Looks into the slot itself, because DefaultInstance would create a database just to poll it.
    if (FirebaseDatabase* database = Slot().get())
        database->Poll();
}

FirebaseDatabase::FirebaseDatabase()
{
    const std::string& override = SdkOptions::DatabaseUrlOverride();
    _baseUrl = TrimSlashes(override.empty() ? ContentDatabaseUrl() : override);
}

std::string FirebaseDatabase::NodeUrl(std::string_view base, std::string_view path)
{
    // The root itself is "<base>/.json".
    return std::string(base) + "/" + std::string(path) + ".json";
}

void FirebaseDatabase::Read(const std::string& path, std::function<void(const DataSnapshotResult&)> done)
{
    // Both early failures go through Fail, which posts them, so the callback does not run inside
    // the caller's own call.
    if (SdkOptions::IsFailing(SdkStep::Database))
        return Fail(std::move(done), "database read failed (--services-fail database)");
    if (_baseUrl.empty())
        return Fail(std::move(done), "no database address is set");

    HttpRequestOptions options;
    options.maxBytes = kMaxBodyBytes;
    options.timeoutSeconds = kTimeoutSeconds;
    _http.Get(NodeUrl(_baseUrl, path), [done = std::move(done)](const HttpResponse& response) {
        DataSnapshotResult result;
        if (response.Ok())
        {
            result.status = TaskStatus::Completed;
            result.rawJson = response.body;
        }
        else
        {
            result.status = TaskStatus::Faulted;
            // A status of 0 and an empty message are left out of the text.
            result.error = response.url + ": " + std::string(HttpErrorName(response.error))
                + (response.status ? " (HTTP " + std::to_string(response.status) + ")" : "")
                + (response.message.empty() ? "" : ": " + response.message);
        }
        done(result);
    }, options);
}

} // namespace Sdk
