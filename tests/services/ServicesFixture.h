#pragma once
/// Shared set-up of the services tests: a fresh data folder and content
/// folder per test, an in-memory settings store, the SDK stand-ins reset,
/// and a static HTTP server on 127.0.0.1 that answers the database paths a
/// test sets.

#include "platform/json/Json.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/HeadlessScene.h"
#include "tests/support/UiTestHelpers.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class Server;
}

/// A local HTTP server for the REST paths of the database.
class LocalDatabaseServer
{
public:
    struct Answer
    {
        int status = 200;
        std::string body;
    };

    LocalDatabaseServer();
    ~LocalDatabaseServer();

    /// Answers GET `path` ("/config.json") with `status` and `body`; paths
    /// not set answer 404.
    void Set(const std::string& path, int status, std::string body);
    /// Stops serving (later requests are refused).
    void Stop();
    /// "http://127.0.0.1:<port>".
    std::string BaseUrl() const;
    /// How many requests reached `path`.
    int Hits(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::map<std::string, Answer> _answers;
    std::map<std::string, int> _hits;
};

class ServicesFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes content/config.json (the built-in document) with `text`.
    void WriteBuiltIn(const std::string& text);
    /// Removes content/config.json.
    void RemoveBuiltIn();
    /// Writes the config.dat cache of `tree` the way the game does.
    void WriteCache(const JsonValue& tree);
    std::filesystem::path CachePath() const { return dataDir / "config.dat"; }
    /// Every line of analytics.jsonl, parsed.
    std::vector<JsonValue> AnalyticsLines() const;
    /// The recorded events (kind "event") named `name`.
    std::vector<JsonValue> Events(const std::string& name) const;

    /// Starts a fresh engine and loads a scene with the services object;
    /// `extra` adds to the scene after it.
    void StartServices(std::function<void(Scene&)> extra = {});
    /// Starts a fresh engine with a UI harness (null graphics device, pointer
    /// helpers in `ui`) and loads the scene `builder` makes as `name`.
    void StartUiScene(std::function<void(Scene&)> builder, const std::string& name);
    /// Ends the run (components destroyed) and drops the SDK instances, as a
    /// process exit would; the data folder and settings stay.
    void StopServices();
    /// Runs frames (sleeping a little between them, so the server thread
    /// answers) until `done` holds or `seconds` of real time passed.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0);
    /// StepUntil for a log line containing `fragment`.
    bool StepUntilLog(const std::string& fragment, double seconds = 5.0);

    std::filesystem::path root;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    /// The harness of the current run (owned by one of the two below), or null.
    HeadlessScene* run = nullptr;
    /// `run` as the UI harness, when StartUiScene made it.
    UiScene* ui = nullptr;

    SettingsStore* store = nullptr;

private:
    // Two owners: HeadlessScene has no virtual destructor.
    std::unique_ptr<HeadlessScene> _plainRun;
    std::unique_ptr<UiScene> _uiRun;
};
