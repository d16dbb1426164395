/*
 * Drives FirebaseSystem through the services fixture and judges it by its log lines, stored
 * values, cache file and the requests a local server counts. The order under test is: pick a local
 * document (cache or built-in), initialise, sign in, compare the server's version number, then
 * download and cache a newer document. A test prepares files, options and server answers before
 * starting the services, because the start already reads them. The later steps need frames, so
 * tests step until a log line or state appears before they check results. Loops over rows stop the
 * services or reset options between rows so that each case begins from a known state.
 */
#include "services/FirebaseSystem.h"

#include "platform/sdk/FirebaseAuth.h"
#include "platform/sdk/SdkOptions.h"
#include "platform/storage/Files.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

#include <fstream>

using HyperCasual::ConfigSource;
using HyperCasual::FirebaseSystem;

namespace
{
// Version 10 is the base most server tests compare with: a server number of 9 or 10 must not
// trigger a download, 50 must.
constexpr const char* kBuiltIn = R"({"data_version": 10, "ad_after_level": 6, "notification_title": "Hi"})";
constexpr const char* kVersionPath = "/config/data_version.json";
constexpr const char* kConfigPath = "/config.json";

// Returns the bytes unchanged thanks to binary mode; a file that can not be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FirebaseSystemTest : public ServicesFixture
{
protected:
    // Asks for the instance on every call, because tests restart the services and a reference
    // taken before a restart may be stale. Call it only while the services are started.
    FirebaseSystem& Firebase()
    {
        FirebaseSystem* firebase = FirebaseSystem::Instance();
        EXPECT_NE(firebase, nullptr);
        return *firebase;
    }

    /// Starts with the database at `server` and waits until the chain has
    /// finished its version check (one of its last lines appears).
    void StartAgainst(const LocalDatabaseServer& server)
    {
        // The address must be set before the start. Nothing here steps frames, so callers follow
        // with WaitForDownloadEnd, StepUntil or StepUntilLog.
        Sdk::SdkOptions::SetDatabaseUrlOverride(server.BaseUrl());
        StartServices();
    }

    // A download ends in one of three ways: saved to the cache, not readable, or received but not
    // saved. Returns false if none of these lines turns up, hence the ASSERT_TRUE at the call
    // sites.
    bool WaitForDownloadEnd()
    {
        return StepUntil([&] {
            return run->log.Contains("Firebase: File saved!") || run->log.Contains("Can not read config!")
                || run->log.Contains("Firebase: Save json exception!");
        });
    }
};

// ---- the local document --------------------------------------------------------

TEST_F(FirebaseSystemTest, LocalDocumentPicksTheNewerOfCacheAndBuiltIn)
{
    struct Row
    {
        const char* name;
        std::optional<std::string> builtIn; // content/config.json, none = missing
        std::optional<std::string> cache;   // JSON of config.dat, none = missing
        ConfigSource source;
        // None when no document was loaded at all, which is different from any number.
        std::optional<int> version;
        const char* logged; // a line that must appear, or ""
    };
    // The cache wins only with a strictly greater version: 5 against 3 takes the cache, 3 against
    // 3 keeps the built-in. A side that is missing or broken loses to the other, and a cache whose
    // version can not be read loses to a good built-in. Digit strings compare as numbers here.
    const Row rows[] = {
        {"newer cache wins", R"({"data_version": 3})", R"({"data_version": 5})", ConfigSource::Cache, 5, ""},
        {"equal versions: built-in", R"({"data_version": 3})", R"({"data_version": 3, "x": 1})", ConfigSource::BuiltIn, 3, ""},
        {"older cache: built-in", R"({"data_version": 7})", R"({"data_version": 5})", ConfigSource::BuiltIn, 7, ""},
        {"no built-in: cache", std::nullopt, R"({"data_version": 5})", ConfigSource::Cache, 5,
            "ERROR: Firebase: Built-in config.json not found!"},
        {"blank built-in: cache", "  \n ", R"({"data_version": 5})", ConfigSource::Cache, 5,
            "ERROR: Firebase: Built-in config.json not found!"},
        {"only built-in", R"({"data_version": 3})", std::nullopt, ConfigSource::BuiltIn, 3, ""},
        {"version as digit string counts", R"({"data_version": "3"})", R"({"data_version": "4"})", ConfigSource::Cache, 4, ""},
        {"unreadable cache version: built-in", R"({"data_version": 3})", R"({"data_version": "new"})",
            ConfigSource::BuiltIn, 3, "ERROR: Firebase: Error during config version check! Using default values!"},
        {"cache without version: built-in", R"({"data_version": 3})", R"({"ad_disable": 1})", ConfigSource::BuiltIn, 3,
            "ERROR: Firebase: Error during config version check! Using default values!"},
        {"broken built-in: cache", R"({"data_version": )", R"({"data_version": 5})", ConfigSource::Cache, 5,
            "ERROR: Firebase: Load json from resources exception!"},
        {"built-in not an object: cache", "[1, 2]", R"({"data_version": 5})", ConfigSource::Cache, 5,
            "ERROR: Firebase: Load json from resources exception!"},
        {"nothing at all", std::nullopt, std::nullopt, ConfigSource::None, std::nullopt,
            "ERROR: Firebase: Built-in config.json not found!"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Both files go first, so an absent optional really means a missing file and not one left
        // by the row before.
        std::filesystem::remove(CachePath());
        RemoveBuiltIn();
        if (row.builtIn)
            WriteBuiltIn(*row.builtIn);
        if (row.cache)
            WriteCache(JsonValue::parse(*row.cache));
        StartServices();
        EXPECT_EQ(Firebase().configSource(), row.source);
        EXPECT_EQ(Firebase().ConfigVersion(), row.version);
        // An empty string starts with its terminating zero, so rows without an expected line skip
        // this check.
        if (*row.logged)
        {
            EXPECT_TRUE(run->log.Has(row.logged)) << row.logged;
        }
        StopServices();
    }
}

TEST_F(FirebaseSystemTest, DamagedCacheIsRefusedAndTheBuiltInUsed)
{
    WriteBuiltIn(kBuiltIn);
    // Version 90 would beat the built-in's 10, so ending up with the built-in proves the cache was
    // refused and did not merely lose the comparison. CBOR stores 90 as the bytes 0x18 0x5A, which
    // puts the value in the last byte.
    WriteCache(JsonValue{{"data_version", 90}});
    // The intact bytes are read once, before any start; the flipped and truncated rows are derived
    // from this copy.
    const std::string good = ReadFile(CachePath());
    struct Row
    {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() - 1] ^= 0x01; // the version's own byte: CBOR alone would read 91
    // The foreign file is valid JSON with version 99, so it too would win if plain text were
    // accepted in the cache's place.
    const Row rows[] = {
        {"one bit flipped in the payload", flipped},
        {"truncated", good.substr(0, good.size() - 3)},
        {"a foreign file", "{\"data_version\": 99}"},
        {"empty", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Files::WriteAtomic(CachePath(), row.bytes));
        StartServices();
        EXPECT_EQ(Firebase().configSource(), ConfigSource::BuiltIn);
        EXPECT_EQ(Firebase().ConfigVersion(), 10);
        EXPECT_TRUE(run->log.Has("ERROR: Firebase: Load json exception!"));
        StopServices();
    }
}

TEST_F(FirebaseSystemTest, ConfigValuesAreReadThroughTheirText)
{
    // The value of "huge" is one more than the largest 32-bit int, 2147483647, so it must be
    // refused, not wrapped.
    WriteBuiltIn(R"({"data_version": 10, "digits": "12", "number": 12, "fraction": 12.5, "padded": " 7 ",
        "plus": "+3", "minus": -4, "flag": true, "nested": {"a": 1}, "huge": 2147483648, "word": "hello"})");
    StartServices();
    FirebaseSystem& firebase = Firebase();
    struct Row
    {
        const char* key;
        int expected;
        bool errorLine;
    };
    // An int is parsed from the value's text: the number 12 and the string "12" both give 12, and
    // spaces around 7 or a leading plus are accepted. 12.5, true and an object fail as text and
    // log an error. A missing key gives the default without an error line.
    const Row rows[] = {
        {"digits", 12, false}, {"number", 12, false}, {"fraction", -1, true}, {"padded", 7, false},
        {"plus", 3, false}, {"minus", -4, false}, {"flag", -1, true}, {"nested", -1, true},
        {"huge", -1, true}, {"word", -1, true}, {"missing", -1, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.key);
        // Clearing per key keeps the lines of the start and of earlier keys out of the check
        // below.
        run->log.Clear();
        EXPECT_EQ(firebase.GetConfigValueInt(row.key, -1), row.expected);
        EXPECT_EQ(run->log.Contains("ERROR: Firebase: Can not parse config int value: Key:[" + std::string(row.key)),
            row.errorLine);
    }
    // A default other than the -1 used above shows that the caller's value comes back, not a fixed
    // one.
    EXPECT_EQ(firebase.GetConfigValueInt("word", 5), 5);
    EXPECT_TRUE(run->log.Has("ERROR: Firebase: Can not parse config int value: Key:[word] + Value:[hello] use default value"));
    EXPECT_EQ(firebase.GetConfigValueStr("word", "x"), "hello");
    EXPECT_EQ(firebase.GetConfigValueStr("number", "x"), "12");
    EXPECT_EQ(firebase.GetConfigValueStr("missing", "x"), "x");
}

TEST_F(FirebaseSystemTest, WithoutAnyDocumentEveryReadGivesTheDefaultWithAnError)
{
    RemoveBuiltIn();
    StartServices();
    // The start logs errors of its own, so the log is emptied to let the count of 2 stand for
    // exactly the two reads below.
    run->log.Clear();
    EXPECT_EQ(Firebase().GetConfigValueInt("ad_after_level", 6), 6);
    EXPECT_EQ(Firebase().GetConfigValueStr("notification_title", "t"), "t");
    EXPECT_EQ(run->log.Count("ERROR: Firebase: Configuration not loaded!"), 2);
}

TEST_F(FirebaseSystemTest, CrossPromotionAddressIsStoredWhenPresent)
{
    WriteBuiltIn(R"({"data_version": 1, "crosspromo_url": "https://example.org/promo/version.json"})");
    StartServices();
    EXPECT_EQ(store->GetString("crosspromo_url"), "https://example.org/promo/version.json");
}

// ---- the version check and the download ------------------------------------------

TEST_F(FirebaseSystemTest, NewerServerDocumentIsDownloadedCachedAndUsedNextStart)
{
    WriteBuiltIn(kBuiltIn);
    LocalDatabaseServer server;
    const std::string document = R"({"data_version": 50, "ad_after_level": 2, "notification_title": "New"})";
    server.Set(kVersionPath, 200, "50");
    server.Set(kConfigPath, 200, document);
    int raised = 0;
    // Subscribed before the start, so the expected total of 1 covers everything raised from the
    // start to the end of the download.
    EventSubscription subscription = FirebaseSystem::onConfigurationLoaded.Subscribe([&] { ++raised; });

    StartAgainst(server);
    ASSERT_TRUE(WaitForDownloadEnd());
    EXPECT_TRUE(run->log.Has("Firebase: New config file available!"));
    // The document is logged word for word, so the expected line is built from the same string the
    // server sends.
    EXPECT_TRUE(run->log.Has("Firebase: Config received [" + document + "]"));
    EXPECT_EQ(Firebase().configSource(), ConfigSource::Server);
    EXPECT_EQ(Firebase().GetConfigValueInt("ad_after_level", 0), 2);
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(std::filesystem::exists(CachePath()));

    // With the server gone, version 50 and the title "New" can only come from the cache file
    // written by the first run.
    server.Stop();
    StartAgainst(server);
    EXPECT_EQ(Firebase().configSource(), ConfigSource::Cache);
    EXPECT_EQ(Firebase().ConfigVersion(), 50);
    EXPECT_EQ(Firebase().GetConfigValueStr("notification_title", ""), "New");
    // The cached version is now the local one: the (stopped) server is asked and nothing breaks.
    EXPECT_TRUE(StepUntilLog("Firebase: Server config not found!"));
}

TEST_F(FirebaseSystemTest, VersionCheckDownloadsOnlyForAStrictlyNewerNumber)
{
    struct Row
    {
        const char* name;
        int status;
        std::string versionBody;
        const char* endLine; // the line that ends the check
    };
    // Only a whole number above 10 may start a download. The quoted "50" is refused here although
    // digit strings count in local documents, and 50.5 is not cut down to 50.
    const Row rows[] = {
        {"same version", 200, "10", "Firebase: Local config file is up to date!"},
        {"older version", 200, "9", "Firebase: Local config file is up to date!"},
        {"version as a quoted string", 200, "\"50\"", ""},
        {"version zero", 200, "0", ""},
        {"missing node", 200, "null", ""},
        {"fractional version", 200, "50.5", ""},
        {"garbage", 200, "<html>oops</html>", ""},
        {"not found", 404, "{}", "Firebase: Server config not found!"},
        {"server error", 500, "boom", "Firebase: Server config not found!"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(CachePath());
        WriteBuiltIn(kBuiltIn);
        LocalDatabaseServer server;
        server.Set(kVersionPath, row.status, row.versionBody);
        // A good, newer document is on offer in every row, so a wrong decision to download would
        // show up as a hit on this path.
        server.Set(kConfigPath, 200, R"({"data_version": 50})");
        StartAgainst(server);
        // The checks below are about things that must not happen; they mean something only once
        // the version request has reached the server.
        ASSERT_TRUE(StepUntil([&] { return server.Hits(kVersionPath) == 1; }));
        if (*row.endLine)
        {
            EXPECT_TRUE(StepUntilLog(row.endLine));
        }
        else
            run->StepFrames(10); // an unreadable version ends the check without a line
        EXPECT_FALSE(run->log.Contains("Firebase: Load configuration from DB"));
        EXPECT_EQ(server.Hits(kConfigPath), 0);
        EXPECT_FALSE(std::filesystem::exists(CachePath()));
        EXPECT_EQ(Firebase().configSource(), ConfigSource::BuiltIn);
        StopServices();
    }
}

// The version number promises 50, but the document behind it is unusable. The built-in with
// version 10 must stay in use and no cache may appear, so the next start is not affected either.
TEST_F(FirebaseSystemTest, BadDownloadsKeepTheDocumentAndWriteNoCache)
{
    struct Row
    {
        const char* name;
        int status;
        std::string body;
    };
    // The huge body is valid JSON with a newer version; its padding of 300 * 1024 = 307200
    // characters is the only thing that can get it refused.
    const Row rows[] = {
        {"server error", 500, "oops"},
        {"not found", 404, "{}"},
        {"garbage", 200, "{\"data_version\": 50,"},
        {"not an object", 200, "[50]"},
        {"huge body", 200, "{\"data_version\": 50, \"pad\": \"" + std::string(300 * 1024, 'x') + "\"}"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteBuiltIn(kBuiltIn);
        LocalDatabaseServer server;
        server.Set(kVersionPath, 200, "50");
        server.Set(kConfigPath, row.status, row.body);
        StartAgainst(server);
        ASSERT_TRUE(WaitForDownloadEnd());
        EXPECT_TRUE(run->log.Contains("ERROR: Firebase: Can not read config! "));
        EXPECT_FALSE(std::filesystem::exists(CachePath()));
        EXPECT_EQ(Firebase().configSource(), ConfigSource::BuiltIn);
        EXPECT_EQ(Firebase().ConfigVersion(), 10);
        StopServices();
    }
}

TEST_F(FirebaseSystemTest, UnwritableCacheKeepsTheDownloadInUseForThisRun)
{
    WriteBuiltIn(kBuiltIn);
    // A folder in the cache's place: nothing can be renamed over it.
    std::filesystem::create_directories(CachePath() / "in-the-way");
    LocalDatabaseServer server;
    server.Set(kVersionPath, 200, "50");
    server.Set(kConfigPath, 200, R"({"data_version": 50})");
    StartAgainst(server);
    // The folder already gets in the way at the start, when loading the cache fails; saving then
    // fails for the same reason after the download.
    EXPECT_TRUE(run->log.Has("ERROR: Firebase: Load json exception!"));
    ASSERT_TRUE(WaitForDownloadEnd());
    EXPECT_TRUE(run->log.Has("ERROR: Firebase: Save json exception!"));
    // The new document is taken into use even though it could not be saved, so it lasts for this
    // run only.
    EXPECT_EQ(Firebase().configSource(), ConfigSource::Server);
    EXPECT_EQ(Firebase().ConfigVersion(), 50);
    EXPECT_TRUE(std::filesystem::is_directory(CachePath()));
}

TEST_F(FirebaseSystemTest, NoServerOrAFailingDatabaseEndsTheCheckQuietly)
{
    WriteBuiltIn(kBuiltIn);
    // Both passes must end with the same log line: first the server is stopped, then it listens
    // but the database step is made to fail.
    for (const bool failFlag : {false, true})
    {
        SCOPED_TRACE(failFlag ? "--services-fail database" : "nothing listening");
        LocalDatabaseServer server;
        server.Set(kVersionPath, 200, "50");
        if (failFlag)
            Sdk::SdkOptions::SetFailing(Sdk::SdkStep::Database);
        else
            server.Stop();
        StartAgainst(server);
        EXPECT_TRUE(StepUntilLog("Firebase: Server config not found!"));
        // In the second pass the server is up, so zero hits shows that the forced failure comes
        // before any request is sent.
        EXPECT_EQ(server.Hits(kVersionPath), 0);
        EXPECT_EQ(Firebase().configSource(), ConfigSource::BuiltIn);
        StopServices();
        // Cleared at the end of each pass so that the forced failure does not outlive the loop.
        Sdk::SdkOptions::SetFailing(Sdk::SdkStep::Database, false);
    }
}

TEST_F(FirebaseSystemTest, DatabaseAddressComesFromTheContentUnlessAFlagGivesOne)
{
    WriteBuiltIn(kBuiltIn);
    LocalDatabaseServer content;
    LocalDatabaseServer flag;
    // Version 10 equals the built-in's, so each check ends as up to date and no download follows
    // to blur the hit counts.
    for (LocalDatabaseServer* server : {&content, &flag})
        server->Set(kVersionPath, 200, "10");
    // The address ends in a slash on purpose: joined with the path, it must still reach
    // kVersionPath. The temporary stream closes at the end of this statement, so the file is
    // complete before the services start.
    std::ofstream(contentDir / "firebase.json") << JsonValue{{"databaseUrl", content.BaseUrl() + "/"}}.dump();

    StartServices();
    EXPECT_TRUE(StepUntilLog("Firebase: Local config file is up to date!"));
    EXPECT_EQ(content.Hits(kVersionPath), 1);
    StopServices();

    Sdk::SdkOptions::SetDatabaseUrlOverride(flag.BaseUrl());
    StartServices();
    EXPECT_TRUE(StepUntilLog("Firebase: Local config file is up to date!"));
    EXPECT_EQ(flag.Hits(kVersionPath), 1);
    // Still 1 from the first run, so the second run asked the flag's address instead of the
    // content's, not in addition to it.
    EXPECT_EQ(content.Hits(kVersionPath), 1);
}

TEST_F(FirebaseSystemTest, WithNoLocalDocumentAnyServerVersionIsDownloaded)
{
    RemoveBuiltIn();
    LocalDatabaseServer server;
    // Even version 1 is enough, as there is no local number to compare it with.
    server.Set(kVersionPath, 200, "1");
    server.Set(kConfigPath, 200, R"({"data_version": 1})");
    StartAgainst(server);
    ASSERT_TRUE(WaitForDownloadEnd());
    // The line about a new file belongs to the comparison of two versions, which does not take
    // place without a local document.
    EXPECT_FALSE(run->log.Contains("New config file available!"));
    EXPECT_EQ(Firebase().configSource(), ConfigSource::Server);
}

TEST_F(FirebaseSystemTest, LocalDocumentWithoutVersionIsNeverReplaced)
{
    // A document is loaded but has no data_version. Unlike having no document at all, this blocks
    // the download, even with 50 on the server.
    WriteBuiltIn(R"({"ad_after_level": 3})");
    LocalDatabaseServer server;
    server.Set(kVersionPath, 200, "50");
    server.Set(kConfigPath, 200, R"({"data_version": 50})");
    StartAgainst(server);
    ASSERT_TRUE(StepUntil([&] { return server.Hits(kVersionPath) == 1; }));
    // The hit only proves that the version was asked for; ten more frames give an unwanted
    // download time to show itself.
    run->StepFrames(10);
    EXPECT_EQ(server.Hits(kConfigPath), 0);
}

// ---- initialisation and sign-in ---------------------------------------------------------

TEST_F(FirebaseSystemTest, FirstStartCreatesAUserAndTheNextStartFindsIt)
{
    WriteBuiltIn(kBuiltIn);
    StartServices();
    ASSERT_TRUE(StepUntilLog("Firebase: Log event user_created"));
    EXPECT_TRUE(Firebase().IsFirstStart());
    EXPECT_TRUE(Firebase().IsReady());
    // The id is taken from the file the first run wrote, so the second run can be held to the same
    // value.
    const JsonValue kept = JsonValue::parse(ReadFile(Sdk::FirebaseAuth::UserFilePath()));
    const std::string userId = kept["userId"];
    EXPECT_TRUE(run->log.Has("Firebase: User signed in successfully: (" + userId + ")"));
    EXPECT_EQ(Events("user_created").size(), 1u);

    StartServices();
    ASSERT_TRUE(StepUntilLog("Firebase: Log event user_login"));
    EXPECT_TRUE(run->log.Has("Firebase: User already signed in. (" + userId + ")"));
    EXPECT_FALSE(Firebase().IsFirstStart());
    // Both runs told analytics the same user.
    int userIdLines = 0;
    for (const JsonValue& line : AnalyticsLines())
        if (line["kind"] == "user_id")
        {
            EXPECT_EQ(line["name"], userId);
            ++userIdLines;
        }
    // The loop above would pass with no lines at all; the count of 2, one for each start, makes
    // sure both runs reported the user.
    EXPECT_EQ(userIdLines, 2);
}

TEST_F(FirebaseSystemTest, DamagedUserFileGivesANewUser)
{
    WriteBuiltIn(kBuiltIn);
    // Three kinds of damage: valid JSON with an id of the wrong form, JSON that breaks off, and
    // bytes that are not JSON. The escape \x02 ends before the g, since g is not a hex digit.
    for (const char* damaged : {"{\"userId\": \"not-a-uuid\"}", "{\"userId\": ", "\x01\x02garbage"})
    {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(Files::WriteAtomic(Sdk::FirebaseAuth::UserFilePath(), damaged));
        StartServices();
        ASSERT_TRUE(StepUntilLog("Firebase: Log event user_created"));
        EXPECT_TRUE(run->log.Contains("is damaged"));
        const JsonValue kept = JsonValue::parse(ReadFile(Sdk::FirebaseAuth::UserFilePath()));
        // A UUID in text form has 32 hex digits and 4 hyphens, 36 characters in all.
        EXPECT_EQ(kept["userId"].get<std::string>().size(), 36u);
        StopServices();
    }
}

TEST_F(FirebaseSystemTest, FailedStepsStopTheChain)
{
    WriteBuiltIn(kBuiltIn);
    struct Row
    {
        Sdk::SdkStep step;
        const char* error;
        // Dependencies are resolved before initialisation and sign-in comes after it, so only the
        // first row leaves the system uninitialised. None of the rows may become ready.
        bool initialised;
    };
    const Row rows[] = {
        {Sdk::SdkStep::Dependency, "ERROR: Firebase: Could not resolve all Firebase dependencies", false},
        {Sdk::SdkStep::SignIn,
            "ERROR: Firebase: SignInAnonymouslyAsync encountered an error: anonymous sign-in failed (--services-fail signin)",
            true},
        {Sdk::SdkStep::SignInCancel, "ERROR: Firebase: SignInAnonymouslyAsync was canceled.", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.error);
        // Reset has to come before the new failure and the server address are set, so that a step
        // failed by the previous row does not decide this one.
        Sdk::SdkOptions::Reset();
        Sdk::SdkOptions::SetFailing(row.step);
        LocalDatabaseServer server;
        server.Set(kVersionPath, 200, "50");
        StartAgainst(server);
        ASSERT_TRUE(StepUntilLog(row.error));
        run->StepFrames(10);
        EXPECT_EQ(Firebase().IsInitialized(), row.initialised);
        EXPECT_FALSE(Firebase().IsReady());
        EXPECT_FALSE(run->log.Contains("Check latest configuration file version"));
        // Version 50 is waiting on the server, so zero hits shows that the chain stopped before
        // the version check.
        EXPECT_EQ(server.Hits(kVersionPath), 0);
        EXPECT_FALSE(std::filesystem::exists(Sdk::FirebaseAuth::UserFilePath()));
        StopServices();
    }
}

TEST_F(FirebaseSystemTest, AnalyticsBeforeInitialisationOnlyLog)
{
    WriteBuiltIn(kBuiltIn);
    // Failing the dependency step keeps the system uninitialised for the whole test. Events and
    // screen names then reach the log, but no analytics line is recorded.
    Sdk::SdkOptions::SetFailing(Sdk::SdkStep::Dependency);
    StartServices();
    ASSERT_TRUE(StepUntilLog("Could not resolve all Firebase dependencies"));
    Firebase().AnalyticsLogEvent("early", "n", 3);
    Firebase().AnalyticsSetScreen("home");
    EXPECT_TRUE(run->log.Has("Firebase: Log event early[n:3]"));
    EXPECT_TRUE(run->log.Has("Firebase: Set Active screen name home / services-test"));
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(FirebaseSystemTest, TestGroupSeedIsDrawnOnceAndKept)
{
    WriteBuiltIn(kBuiltIn);
    StartServices();
    ASSERT_TRUE(StepUntil([&] { return Firebase().IsInitialized(); }));
    // The fallback 0 lies outside the valid range 1 to 9999, so a seed that was never stored fails
    // the next check.
    const int seed = store->GetInt("ab_seed", 0);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 9999);
    EXPECT_EQ(Firebase().GetUserABGroup(), seed % 2);
    EXPECT_TRUE(run->log.Has("Firebase: ABGroup: " + std::to_string(seed % 2) + " [seed:" + std::to_string(seed) + "]"));

    // A known seed replaces the drawn one: 4243 % 2 = 1, so the second start must report group 1
    // and leave the stored number alone.
    store->SetInt("ab_seed", 4243);
    StartServices();
    ASSERT_TRUE(StepUntil([&] { return Firebase().IsInitialized(); }));
    EXPECT_EQ(store->GetInt("ab_seed", 0), 4243);
    EXPECT_EQ(Firebase().GetUserABGroup(), 1);
    bool groupProperty = false;
    for (const JsonValue& line : AnalyticsLines())
        groupProperty |= line["kind"] == "user_property" && line["name"] == "ab_group" && line["params"]["value"] == "1";
    EXPECT_TRUE(groupProperty);
}

TEST_F(FirebaseSystemTest, ReceivedLinkIsLoggedAndRecordedAfterSignIn)
{
    WriteBuiltIn(kBuiltIn);
    // Set before the start so that the link is already waiting when the chain runs. The %20 must
    // come through still encoded, both in the log and in the event.
    Sdk::SdkOptions::SetPendingLink("https://inkfish.org/invite?from=a%20friend");
    StartServices();
    ASSERT_TRUE(StepUntilLog("Firebase: Received dynamic link [https://inkfish.org/invite?from=a%20friend]"));
    const std::vector<JsonValue> events = Events("dynamic_link_received");
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["orig_url"], "https://inkfish.org/invite?from=a%20friend");
}

TEST_F(FirebaseSystemTest, EventFormsLogTheirParametersAndRecordTheirTypes)
{
    WriteBuiltIn(kBuiltIn);
    StartServices();
    // Events sent before initialisation are only logged, so the recorded types can be checked only
    // after this wait.
    ASSERT_TRUE(StepUntil([&] { return Firebase().IsReady(); }));
    FirebaseSystem& firebase = Firebase();
    firebase.AnalyticsLogEvent("e1", "s", std::string("text"));
    // 1.5 and 0.25 are exact in binary, so the logged text and the later comparison as double need
    // no rounding allowance.
    firebase.AnalyticsLogEvent("e2", "i", 7, "f", 1.5f);
    firebase.AnalyticsLogEvent("e3", "i", 7, "f", 0.25f, "s", "x");
    firebase.AnalyticsLogEvent("e4", "a", std::string("1"), "b", std::string("2"), "c", std::string("3"));
    EXPECT_TRUE(run->log.Has("Firebase: Log event e1[s:text]"));
    EXPECT_TRUE(run->log.Has("Firebase: Log event e2[i:7][f:1.5]"));
    EXPECT_TRUE(run->log.Has("Firebase: Log event e3[i:7][f:0.25][s:x]"));
    EXPECT_TRUE(run->log.Has("Firebase: Log event e4[a:1][b:2][c:3]"));
    // The log shows every value as text; the recorded event has to keep integer, float and string
    // apart.
    const JsonValue e3 = Events("e3").at(0)["params"];
    EXPECT_TRUE(e3["i"].is_number_integer());
    EXPECT_TRUE(e3["f"].is_number_float());
    EXPECT_DOUBLE_EQ(e3["f"].get<double>(), 0.25);
    EXPECT_TRUE(e3["s"].is_string());
    EXPECT_TRUE(Events("e4").at(0)["params"]["a"].is_string());
}

// Needs no fixture, since VersionAtLeast is called on the class without starting any services.
TEST(FirebaseSystemVersion, DottedPartsRule)
{
    struct Row
    {
        const char* current;
        const char* minimum;
        bool passes;
    };
    // The number of parts decides first: 1.2.3 passes against 1.3 because three parts beat two,
    // although 2 is less than 3. With equal counts the first differing part decides, so 1.9.9
    // fails against 2.0.0. Numeric comparison puts 10 above 9, where text would put it below.
    const Row rows[] = {
        {"1.2.3", "1.3", true},   // more parts passes
        {"1.2", "1.2.1", false},  // fewer parts fails
        {"2.0.0", "1.9.9", true},
        {"1.9.9", "2.0.0", false},
        {"1.10.0", "1.9.0", true}, // parts compare as numbers, not text
        {"0.1.0", "0.1.0", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.current) + " vs " + row.minimum);
        EXPECT_EQ(FirebaseSystem::VersionAtLeast(row.current, row.minimum), row.passes);
    }
}

TEST_F(FirebaseSystemTest, VersionCheckNeedsBothKeys)
{
    WriteBuiltIn(R"({"data_version": 1, "minAndroid": "99.0.0", "appLinkAndroid": "https://store.example/app"})");
    StartServices();
    // The check is called by hand here, once the start has loaded the document that holds both
    // keys.
    Firebase().DoVersionCheck();
    EXPECT_TRUE(Firebase().IsVersionCheckFailed());
    EXPECT_TRUE(run->log.Has("Firebase: Version check failed! - https://store.example/app"));
    StopServices();

    // The minimum is present but the link is missing. The check then ends with an error line and
    // does not count as failed.
    WriteBuiltIn(R"({"data_version": 1, "minAndroid": "0.0.1"})");
    StartServices();
    Firebase().DoVersionCheck();
    EXPECT_FALSE(Firebase().IsVersionCheckFailed());
    EXPECT_TRUE(run->log.Has("ERROR: Firebase: minVersion or AppLink not found in configuration!"));
}
} // namespace
