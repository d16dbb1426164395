/*
 * Runs services tests against a real engine and a small HTTP server bound to the loopback address.
 * The server thread and the test thread share the answer and hit maps under one mutex, so a test
 * may change an answer while frames run. SetUp builds the folders, settings store and SDK state
 * before a scene exists. StartServices or StartUiScene then creates the run, and the StepUntil
 * helpers need that run to step. TearDown ends the run first and only then takes the surroundings
 * away.
 */
#include "tests/services/ServicesFixture.h"

#include "platform/engine/Scene.h"
#include "platform/json/JsonCache.h"
#include "platform/sdk/FirebaseAuth.h"
#include "platform/sdk/FirebaseDatabase.h"
#include "platform/sdk/SdkOptions.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Resources.h"
#include "services/LoaderScene.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

LocalDatabaseServer::LocalDatabaseServer() : _server(std::make_unique<httplib::Server>())
{
    // The handler runs outside the test thread, so the lock covers both maps until the response is
    // filled in.
    _server->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(_mutex);
        // Counted before the lookup, so a path that answers 404 still shows up in Hits.
        ++_hits[request.path];
        const auto it = _answers.find(request.path);
        if (it == _answers.end())
        {
            response.status = 404;
            response.set_content("{\"error\":\"not found\"}", "application/json");
            return;
        }
        response.status = it->second.status;
        response.set_content(it->second.body, "application/json");
    });
    // One request per connection: a stop never waits for an idle keep-alive.
    _server->set_keep_alive_max_count(1);
    // Binding before the thread starts makes the port known on this thread, so BaseUrl is usable
    // as soon as the constructor returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Ends as soon as the server reports that it runs, and gives up after 500 sleeps of 2 ms,
    // about one second, rather than hanging the test.
    for (int i = 0; i < 500 && !_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LocalDatabaseServer::~LocalDatabaseServer()
{
    Stop();
}

void LocalDatabaseServer::Set(const std::string& path, int status, std::string body)
{
    std::lock_guard lock(_mutex);
    _answers[path] = Answer{status, std::move(body)};
}

void LocalDatabaseServer::Stop()
{
    // After a join the thread is no longer joinable, so the destructor does nothing when a test
    // has already called Stop.
    if (_thread.joinable())
    {
        _server->stop();
        _thread.join();
    }
}

std::string LocalDatabaseServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(_port);
}

int LocalDatabaseServer::Hits(const std::string& path) const
{
    std::lock_guard lock(_mutex);
    const auto it = _hits.find(path);
    return it == _hits.end() ? 0 : it->second;
}

void ServicesFixture::SetUp()
{
    std::random_device seed;
    root = std::filesystem::temp_directory_path() / ("inkfish-services-" + std::to_string(seed()));
    dataDir = root / "data";
    contentDir = root / "content";
    std::filesystem::create_directories(dataDir);
    std::filesystem::create_directories(contentDir);
    DataFolder::SetOverride(dataDir);
    Resources::SetContentFolder(contentDir);
    SettingsStore::Install(SettingsStore::InMemory());
    // Taken after Install, so the pointer refers to the in-memory store; TearDown replaces that
    // store, which ends the pointer's use.
    store = &SettingsStore::Current();
    Sdk::SdkOptions::Reset();
    Sdk::FirebaseAuth::ResetDefaultInstance();
    Sdk::FirebaseDatabase::ResetDefaultInstance();
}

void ServicesFixture::TearDown()
{
    // Components must end while the settings store and both folders are still in place, since they
    // may use them on the way out.
    StopServices();
    SettingsStore::Install(nullptr);
    Sdk::SdkOptions::Reset();
    Resources::SetContentFolder({});
    DataFolder::SetOverride({});
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void ServicesFixture::WriteBuiltIn(const std::string& text)
{
    std::ofstream(contentDir / "config.json", std::ios::binary) << text;
}

void ServicesFixture::RemoveBuiltIn()
{
    std::filesystem::remove(contentDir / "config.json");
}

void ServicesFixture::WriteCache(const JsonValue& tree)
{
    // A failed ASSERT returns from this helper only; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(JsonCache::Save(CachePath(), tree));
}

std::vector<JsonValue> ServicesFixture::AnalyticsLines() const
{
    std::vector<JsonValue> lines;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        lines.push_back(JsonValue::parse(line));
    return lines;
}

std::vector<JsonValue> ServicesFixture::Events(const std::string& name) const
{
    std::vector<JsonValue> events;
    for (const JsonValue& line : AnalyticsLines())
        if (line["kind"] == "event" && line["name"] == name)
            events.push_back(line);
    return events;
}

void ServicesFixture::StartServices(std::function<void(Scene&)> extra)
{
    StopServices();
    _plainRun = std::make_unique<HeadlessScene>();
    run = _plainRun.get();
    // The builder holds its own copy of `extra`, so it does not depend on this call's parameter
    // staying alive.
    run->Load([extra](Scene& scene) {
        HyperCasual::CreateServicesObject(scene);
        if (extra)
            extra(scene);
    }, "services-test");
}

void ServicesFixture::StartUiScene(std::function<void(Scene&)> builder, const std::string& name)
{
    StopServices();
    _uiRun = std::make_unique<UiScene>();
    ui = _uiRun.get();
    run = ui;
    run->Load(std::move(builder), name);
}

void ServicesFixture::StopServices()
{
    // With no run there is nothing to end, which lets the start methods and TearDown call this
    // unconditionally.
    if (!run)
        return;
    // The components go first, then the harness, then the SDK instances, so a component being
    // destroyed does not find its SDK instance already dropped.
    run->Shutdown();
    _plainRun.reset();
    _uiRun.reset();
    run = nullptr;
    ui = nullptr;
    Sdk::FirebaseAuth::ResetDefaultInstance();
    Sdk::FirebaseDatabase::ResetDefaultInstance();
}

bool ServicesFixture::StepUntil(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline: one that already holds returns true without
    // running a frame, and one met by the last frame still counts.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        run->StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool ServicesFixture::StepUntilLog(const std::string& fragment, double seconds)
{
    return StepUntil([&] { return run->log.Contains(fragment); }, seconds);
}
