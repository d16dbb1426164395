/*
 * Keeps a JSON configuration document, signs the player in anonymously and sends analytics events.
 * Awake picks a local document and starts a chain of callbacks: dependency check, Initialize,
 * SignIn, SignedIn, CheckLatestVersion and, when the server names a higher version,
 * DownloadConfig. Each link starts only after the one before it has succeeded, so a failure ends
 * the chain and leaves the local document in use. The configuration getters read whichever
 * document is held at that moment, so their answers can change after a download. Analytics calls
 * depend on bInitialized: before Initialize sets it they are logged but not sent.
 */
#include "services/FirebaseSystem.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/util/Random.h"
#include "platform/json/JsonCache.h"
#include "platform/log/Log.h"
#include "platform/sdk/DynamicLinks.h"
#include "platform/sdk/FirebaseAnalytics.h"
#include "platform/sdk/FirebaseApp.h"
#include "platform/sdk/FirebaseAuth.h"
#include "platform/sdk/FirebaseDatabase.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "platform/system/Application.h"
#include "progress/SaveKeys.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace HyperCasual
{
namespace
{
/// Longest part of a downloaded document copied into the log, in bytes.
constexpr std::size_t kMaxLoggedConfigBytes = 4096;

void Info(const std::string& message)
{
    Log::Info("Firebase: " + message);
}

void Error(const std::string& message)
{
    Log::Error("Firebase: " + message);
}

// Uses the shortest text that reads back as the same float, whatever the locale: 0.1f gives "0.1",
// where std::to_string would give "0.100000". The latter serves only if the conversion reports an
// error.
std::string FloatText(float value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

// Gives an empty name when no scene is active.
std::string ActiveSceneName()
{
    const Scene* scene = SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// Keeps empty parts, so the result has one part more than the text has dots: "1..2" gives "1", ""
// and "2", and an empty text gives one empty part.
std::vector<std::string> SplitDots(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t dot = text.find('.', start);
        parts.emplace_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}
} // namespace

std::string_view ConfigSourceName(ConfigSource source)
{
    switch (source)
    {
    case ConfigSource::BuiltIn: return "built-in";
    case ConfigSource::Cache: return "cache";
    case ConfigSource::Server: return "server";
    // None leaves the switch and shares the final return with any value outside the enumeration.
    case ConfigSource::None: break;
    }
    return "none";
}

// ---- creation and the asynchronous chain -----------------------------------

void FirebaseSystem::Awake()
{
    Singleton::Awake();
    // With doNotClear set after the base class's Awake, no document is loaded and the chain is not
    // started from here.
    if (doNotClear)
        return;
    LocalDocument local = LoadLocalDocument(kConfigFileName);
    config_data = std::move(local.document);
    // LoadLocalDocument can name a source while its document is empty, so the source is taken over
    // only when a document really arrived.
    _configSource = config_data ? local.source : ConfigSource::None;

    // Only a non-empty address is stored; without one, an address saved on an earlier start stays
    // in the settings.
    if (const std::string url = GetConfigValueStr("crosspromo_url", ""); !url.empty())
        SettingsStore::Current().SetString(SaveKeys::CrossPromoUrl, url);

    // No ad component exists yet, so this is never the Amazon build: the
    // dependency check always runs first.
    Info("Check dependencies");
    // The answer may come after this component is gone. The callback therefore holds a Ref and
    // tests it before use instead of capturing the bare pointer; the other asynchronous calls here
    // follow the same pattern.
    Ref<FirebaseSystem> self(this);
    Sdk::FirebaseApp::CheckAndFixDependenciesAsync([self](Sdk::DependencyStatus status) {
        if (!self)
            return;
        if (status != Sdk::DependencyStatus::Available)
        {
            Error("Could not resolve all Firebase dependencies");
            return;
        }
        Info("Dependencies available!");
        self->Initialize();
    });
}

void FirebaseSystem::Update()
{
    Sdk::FirebaseDatabase::PollDefaultInstance();
}

void FirebaseSystem::OnDestroy()
{
    // Ended before the base class tears down, while this object is still whole. The handler also
    // tests its own Ref, so a late link does nothing.
    _linkSubscription.Reset();
    Singleton::OnDestroy();
}

void FirebaseSystem::Initialize()
{
    Info("Init");
    SettingsStore& store = SettingsStore::Current();
    // A stored seed is reused and a new one is drawn only when none exists, so a player keeps the
    // same seed between starts. The HasKey test matters: GetInt alone would answer AbSeedMin for
    // each new player instead of a random seed.
    const int seed = store.HasKey(SaveKeys::AbSeed)
        ? store.GetInt(SaveKeys::AbSeed, SaveDefaults::AbSeedMin)
        : Random::Range(SaveDefaults::AbSeedMin, SaveDefaults::AbSeedMax + 1);
    store.SetInt(SaveKeys::AbSeed, seed);
    // The seed is in the settings and in this field before GetUserABGroup is called; keep that
    // order.
    default_seed = seed;
    const int group = GetUserABGroup();
    Sdk::FirebaseAnalytics::SetUserProperty("ab_group", std::to_string(group));
    Info("ABGroup: " + std::to_string(group) + " [seed:" + std::to_string(seed) + "]");
    auth = &Sdk::FirebaseAuth::DefaultInstance();
    // Must be set before SignIn. For a player who is already signed in, SignIn calls SignedIn
    // directly, and its login event and screen would otherwise be logged but not sent.
    bInitialized = true;
    SignIn();
}

// Needs auth from Initialize and gives up without it. A known user goes on to SignedIn at once
// with "user_login"; otherwise an anonymous account is requested and SignedIn follows from the
// callback with "user_created".
void FirebaseSystem::SignIn()
{
    Info("SignIn");
    if (!auth)
    {
        Info("Sign in failed, no valid firebase auth found!");
        return;
    }
    if (const Sdk::FirebaseUser* user = auth->CurrentUser())
    {
        Info("User already signed in. (" + user->userId + ")");
        SignedIn(user->userId, "user_login");
        return;
    }
    Ref<FirebaseSystem> self(this);
    auth->SignInAnonymouslyAsync([self](const Sdk::SignInResult& result) {
        if (!self)
            return;
        if (result.status == Sdk::TaskStatus::Canceled)
        {
            Error("SignInAnonymouslyAsync was canceled.");
            return;
        }
        if (result.status == Sdk::TaskStatus::Faulted)
        {
            Error("SignInAnonymouslyAsync encountered an error: " + result.error);
            return;
        }
        Info("User signed in successfully: (" + result.user.userId + ")");
        // Set only when this run created the account; the path for a known user leaves it alone.
        self->bUserCreated = true;
        self->SignedIn(result.user.userId, "user_created");
    });
}

// Both sign-in paths meet here. The user id is set first so that the event logged below already
// belongs to that user.
void FirebaseSystem::SignedIn(const std::string& userId, const std::string& eventName)
{
    Sdk::FirebaseAnalytics::SetUserId(userId);
    Ref<FirebaseSystem> self(this);
    // Assigning to the member keeps the subscription until OnDestroy resets it.
    _linkSubscription = Sdk::DynamicLinks::SubscribeLinkReceived([self](const std::string& url) {
        if (self)
            self->OnDynamicLinkReceived(url);
    });
    Info("Dynamic link receiver set!");
    Sdk::FirebaseAnalytics::SetUserProperty("ab_group", std::to_string(GetUserABGroup()));
    // A screen set before initialization was only remembered, so the stored name is passed again
    // now that it can be sent.
    AnalyticsSetScreen(sAnalyticsScreen);
    AnalyticsLogEvent(eventName);
    bUserLoggedIn = true;
    CheckLatestVersion();
}

// Reads only the version number first, so the whole document is fetched only when needed. With
// local version 12, a server version of 12 ends here and 13 starts the download; with no local
// document, any server version from 1 up does.
void FirebaseSystem::CheckLatestVersion()
{
    Info("Check latest configuration file version");
    Ref<FirebaseSystem> self(this);
    Sdk::FirebaseDatabase::DefaultInstance().RootReference().Child("config/data_version").GetValueAsync(
        [self](const Sdk::DataSnapshotResult& result) {
            if (!self)
                return;
            if (result.status == Sdk::TaskStatus::Faulted)
            {
                Info("Server config not found!");
                return;
            }
            if (result.status != Sdk::TaskStatus::Completed)
                return;
            // A missing or non-numeric answer becomes 0 and ends the check, as does any version
            // below 1.
            const int serverVersion = ParseInt(result.rawJson).value_or(0);
            if (serverVersion < 1)
                return;
            if (self->config_data)
            {
                const std::optional<int> localVersion = self->ConfigVersion();
                if (!localVersion)
                    return; // a document without a version is never replaced
                if (*localVersion >= serverVersion)
                {
                    Info("Local config file is up to date!");
                    return;
                }
                Info("New config file available!");
            }
            self->DownloadConfig();
        });
}

// Replaces the held document only after the answer has parsed as a JSON object; each failure
// before that leaves the current one untouched.
void FirebaseSystem::DownloadConfig()
{
    Info("Load configuration from DB");
    Ref<FirebaseSystem> self(this);
    Sdk::FirebaseDatabase::DefaultInstance().RootReference().Child("config").GetValueAsync(
        [self](const Sdk::DataSnapshotResult& result) {
            if (!self)
                return;
            if (result.status == Sdk::TaskStatus::Faulted)
            {
                Error("Can not read config! " + result.error);
                return;
            }
            if (result.status != Sdk::TaskStatus::Completed)
                return;
            // Trailing blanks (a file's last newline) would break the one-line log.
            std::string_view raw = result.rawJson;
            // std::isspace is undefined for negative values, and a plain char may be negative,
            // hence the cast.
            while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back())))
                raw.remove_suffix(1);
            // Only the log text is cut, with the full trimmed size added; parsing below uses the
            // complete answer.
            if (raw.size() > kMaxLoggedConfigBytes)
                Info("Config received [" + std::string(raw.substr(0, kMaxLoggedConfigBytes)) + "...] ("
                    + std::to_string(raw.size()) + " bytes)");
            else
                Info("Config received [" + std::string(raw) + "]");
            Expected<JsonValue> tree = ParseJson(result.rawJson, "config");
            if (!tree)
            {
                Error("Can not read config! " + tree.Error());
                return;
            }
            if (!tree.Value().is_object())
            {
                Error("Can not read config! The document is not a JSON object");
                return;
            }
            // The order matters: SaveConfig writes the document held in config_data, and listeners
            // must find the new one when they are called. A failed save does not stop them, so the
            // new document still serves for this session.
            self->SetDocument(std::move(tree).Value(), ConfigSource::Server);
            self->SaveConfig();
            onConfigurationLoaded.Invoke();
        });
}

// Needs a document in config_data, which it dereferences without a test; DownloadConfig sets it
// just before calling.
void FirebaseSystem::SaveConfig()
{
    const std::filesystem::path path = DataFolder::Path() / kConfigFileName;
    Info("Save json to " + path.string());
    // The folder must exist before the file is written. Its failure is turned into a Status so
    // that both kinds of error are logged in one place.
    const Expected<std::filesystem::path> folder = DataFolder::Ensure();
    const Status saved = folder ? JsonCache::Save(path, *config_data) : Status::Failure(folder.Error());
    if (!saved)
    {
        Error("Save json exception!");
        Error(saved.Error());
        return;
    }
    Info("File saved! [" + path.string() + "]");
}

// Changes the document and its source together, so that the source keeps describing the document
// held.
void FirebaseSystem::SetDocument(JsonValue document, ConfigSource source)
{
    config_data = std::move(document);
    _configSource = source;
}

void FirebaseSystem::OnDynamicLinkReceived(const std::string& url)
{
    Info("Received dynamic link [" + url + "]");
    AnalyticsLogEvent("dynamic_link_received", "orig_url", url);
}

// ---- the local document ------------------------------------------------------

FirebaseSystem::LocalDocument FirebaseSystem::LoadLocalDocument(const std::string& cacheFileName)
{
    // Reads both candidates, then chooses by version. A cache that is missing, fails to load or is
    // not an object stays empty here and does not prevent the built-in document from being used.
    std::optional<JsonValue> cache;
    const std::filesystem::path cachePath = DataFolder::Path() / cacheFileName;
    std::error_code ec;
    // The error_code form answers false on a file system error instead of throwing.
    if (!cachePath.empty() && std::filesystem::exists(cachePath, ec))
    {
        Expected<JsonValue> loaded = JsonCache::Load(cachePath);
        if (loaded && loaded.Value().is_object())
            cache = std::move(loaded).Value();
        else
        {
            Error("Load json exception!");
            Error(loaded ? "cache " + cachePath.string() + ": not a JSON object" : loaded.Error());
        }
    }

    std::optional<JsonValue> builtIn;
    std::string resourceName = cacheFileName;
    // The built-in document shares the cache file's name without its ending: "crosspromo.dat"
    // becomes "crosspromo", 4 being the length of ".dat".
    if (resourceName.ends_with(".dat"))
        resourceName.resize(resourceName.size() - 4);
    if (const Expected<std::string> text = Resources::LoadText(resourceName); text)
    {
        const std::string& body = text.Value();
        // A blank resource counts as absent: it skips the parser and its error message, and is
        // reported as not found below.
        if (body.find_first_not_of(" \t\r\n") != std::string::npos)
        {
            Expected<JsonValue> parsed = ParseJson(body, resourceName + ".json");
            if (parsed && parsed.Value().is_object())
                builtIn = std::move(parsed).Value();
            else
            {
                Error("Load json from resources exception!");
                Error(parsed ? resourceName + ".json: not a JSON object" : parsed.Error());
            }
        }
    }

    if (!builtIn)
    {
        Error("Built-in " + resourceName + ".json not found!");
        // The cache may be empty here as well. The source still says Cache, so callers must test
        // the document before relying on the source.
        return {std::move(cache), ConfigSource::Cache};
    }
    if (!cache)
        return {std::move(builtIn), ConfigSource::BuiltIn};

    // Going through ValueText lets both the number 7 and the string "7" count as version 7. A
    // missing or unreadable version gives no value.
    const auto version = [](const JsonValue& document) -> std::optional<int> {
        const JsonValue* value = Json::Find(document, "data_version");
        return value ? ParseInt(ValueText(*value)) : std::nullopt;
    };
    const std::optional<int> cacheVersion = version(*cache);
    const std::optional<int> builtInVersion = version(*builtIn);
    // Without two readable versions there is nothing to compare, and the built-in document wins
    // even over a cache that loaded well.
    if (!cacheVersion || !builtInVersion)
    {
        Error("Error during config version check! Using default values!");
        return {std::move(builtIn), ConfigSource::BuiltIn};
    }
    // The cache must be strictly newer. Cache 6 against built-in 5 takes the cache, while 5
    // against 5 takes the built-in, so an app update that ships an equal or higher version
    // displaces an old cache.
    if (*cacheVersion > *builtInVersion)
        return {std::move(cache), ConfigSource::Cache};
    return {std::move(builtIn), ConfigSource::BuiltIn};
}

// ---- reading the document ----------------------------------------------------

std::optional<int> FirebaseSystem::ParseInt(std::string_view text)
{
    // Accepts a whole decimal int with optional blanks around it and an optional sign; anything
    // else gives no value rather than a partial number.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // std::from_chars takes a leading minus but no plus, so the plus is removed by hand. A second
    // sign is refused here, since "+-5" would otherwise read as -5.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end refuses trailing text such as "12abc" or "1.0", and the error code catches
    // overflow such as 3000000000.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A string comes back without quotes; any other value becomes compact JSON, such as 7 or true. The
// replace handler substitutes invalid UTF-8, where the library's default would throw.
std::string FirebaseSystem::ValueText(const JsonValue& value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives no value both without a document and without a readable version, so CheckLatestVersion
// tests config_data first to tell the two apart. Keep the reading in step with the version lambda
// in LoadLocalDocument.
std::optional<int> FirebaseSystem::ConfigVersion() const
{
    if (!config_data)
        return std::nullopt;
    const JsonValue* value = Json::Find(*config_data, "data_version");
    return value ? ParseInt(ValueText(*value)) : std::nullopt;
}

// The default stands in for a missing document or key. An empty string in the document is returned
// as it is, so callers that need text must test for it.
std::string FirebaseSystem::GetConfigValueStr(const std::string& sParamName, const std::string& sDefaultValue)
{
    if (!config_data)
    {
        Error("Configuration not loaded!");
        return sDefaultValue;
    }
    const JsonValue* value = Json::Find(*config_data, sParamName);
    return value ? ValueText(*value) : sDefaultValue;
}

// Falls back to the default in three cases: no document, no such key, or a value that is not a
// whole int. The missing key is the only silent one. A string "25" reads as 25, but 7.0 becomes
// the text "7.0" and yields the default.
int FirebaseSystem::GetConfigValueInt(const std::string& sParamName, int iDefaultValue)
{
    if (!config_data)
    {
        Error("Configuration not loaded!");
        return iDefaultValue;
    }
    const JsonValue* value = Json::Find(*config_data, sParamName);
    if (!value)
        return iDefaultValue;
    const std::string text = ValueText(*value);
    if (const std::optional<int> parsed = ParseInt(text))
        return *parsed;
    Error("Can not parse config int value: Key:[" + sParamName + "] + Value:[" + text + "] use default value");
    return iDefaultValue;
}

// ---- the minimum version -------------------------------------------------------

bool FirebaseSystem::VersionAtLeast(std::string_view applicationVersion, std::string_view minimumVersion)
{
    const std::vector<std::string> current = SplitDots(applicationVersion);
    const std::vector<std::string> minimum = SplitDots(minimumVersion);
    if (current.size() != minimum.size())
        return current.size() > minimum.size();
    // Parts are compared as numbers from the left, and the first difference decides: 1.10.0 passes
    // against 1.9.0 because 10 is greater than 9, though it would sort lower as text.
    for (std::size_t i = 0; i < current.size(); ++i)
    {
        // A part that is not a number counts as 0.
        const int a = ParseInt(current[i]).value_or(0);
        const int b = ParseInt(minimum[i]).value_or(0);
        if (a != b)
            return a > b;
    }
    // Equal versions meet the minimum.
    return true;
}

// Only records the outcome in bVersionCheckFailed and the log; acting on it is left to readers of
// the flag.
void FirebaseSystem::DoVersionCheck()
{
    const std::string minimum = GetConfigValueStr("minAndroid", "0.0.1");
    const std::string appLink = GetConfigValueStr("appLinkAndroid", "");
    // Happens when the document gives an empty minimum, or gives no link. The flag then keeps its
    // earlier value.
    if (minimum.empty() || appLink.empty())
    {
        Error("minVersion or AppLink not found in configuration!");
        return;
    }
    const std::string current = Application::Version();
    Info("Perform version check. Current: " + current + " minRequired: " + minimum);
    const bool passed = VersionAtLeast(current, minimum);
    bVersionCheckFailed = !passed;
    Info(passed ? "Version check passed!" : "Version check failed! - " + appLink);
}

// ---- analytics ---------------------------------------------------------------

void FirebaseSystem::SendEvent(const std::string& sEventName, std::string logLine,
    const std::vector<Sdk::AnalyticsParameter>& parameters)
{
    // Common end of the AnalyticsLogEvent overloads. The line is logged in any case, but an event
    // that comes before Initialize is dropped, not queued for later.
    Info("Log event " + sEventName + logLine);
    if (!bInitialized)
        return;
    if (parameters.empty())
        Sdk::FirebaseAnalytics::LogEvent(sEventName);
    else
        Sdk::FirebaseAnalytics::LogEvent(sEventName, parameters);
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName)
{
    SendEvent(sEventName, "", {});
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName,
    const std::string& sParamValue)
{
    SendEvent(sEventName, "[" + sParamName + ":" + sParamValue + "]", {{sParamName, sParamValue}});
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName, int iParamValue)
{
    // The number becomes text only for the log line; the parameter itself stays an int. The float
    // overloads likewise pass the float on unchanged.
    SendEvent(sEventName, "[" + sParamName + ":" + std::to_string(iParamValue) + "]", {{sParamName, iParamValue}});
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName, float fParamValue)
{
    SendEvent(sEventName, "[" + sParamName + ":" + FloatText(fParamValue) + "]", {{sParamName, fParamValue}});
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1,
    int iParamValue1, const std::string& sParamName2, float fParamValue2)
{
    // For event "e" with a = 3 and b = 0.5 the log reads "Log event e[a:3][b:0.5]". The log text
    // and the parameter list are built separately, so a change to one must be made in the other.
    SendEvent(sEventName,
        "[" + sParamName1 + ":" + std::to_string(iParamValue1) + "][" + sParamName2 + ":" + FloatText(fParamValue2) + "]",
        {{sParamName1, iParamValue1}, {sParamName2, fParamValue2}});
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1,
    int iParamValue1, const std::string& sParamName2, float fParamValue2, const std::string& sParamName3,
    const std::string& sParamValue3)
{
    SendEvent(sEventName,
        "[" + sParamName1 + ":" + std::to_string(iParamValue1) + "][" + sParamName2 + ":" + FloatText(fParamValue2)
            + "][" + sParamName3 + ":" + sParamValue3 + "]",
        {{sParamName1, iParamValue1}, {sParamName2, fParamValue2}, {sParamName3, sParamValue3}});
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1,
    int iParamValue1, const std::string& sParamName2, const std::string& sParamValue2)
{
    SendEvent(sEventName,
        "[" + sParamName1 + ":" + std::to_string(iParamValue1) + "][" + sParamName2 + ":" + sParamValue2 + "]",
        {{sParamName1, iParamValue1}, {sParamName2, sParamValue2}});
}

void FirebaseSystem::AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1,
    const std::string& sParamValue1, const std::string& sParamName2, const std::string& sParamValue2,
    const std::string& sParamName3, const std::string& sParamValue3)
{
    SendEvent(sEventName,
        "[" + sParamName1 + ":" + sParamValue1 + "][" + sParamName2 + ":" + sParamValue2 + "][" + sParamName3 + ":"
            + sParamValue3 + "]",
        {{sParamName1, sParamValue1}, {sParamName2, sParamValue2}, {sParamName3, sParamValue3}});
}

// Remembers the name even before initialization, when nothing can be sent yet; SignedIn passes it
// in again later.
void FirebaseSystem::AnalyticsSetScreen(const std::string& sScreenName)
{
    const std::string sceneName = ActiveSceneName();
    Info("Set Active screen name " + sScreenName + " / " + sceneName);
    // SignedIn passes this very field as the argument, so this can be a self-assignment, which
    // std::string allows.
    sAnalyticsScreen = sScreenName;
    if (bInitialized)
        Sdk::FirebaseAnalytics::SetCurrentScreen(sScreenName, sceneName);
}

} // namespace HyperCasual
