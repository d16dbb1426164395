#pragma once
/// HyperCasual::FirebaseSystem: anonymous sign-in, the remote configuration
/// document (server, cache "config.dat", built-in content config.json),
/// analytics, the two test groups and received dynamic links. A
/// single-instance component of the services object; every analytics event
/// of the game goes through its AnalyticsLogEvent forms. Main thread only:
/// the SDK's completions arrive on the main thread.
///
/// Start: the document in use is loaded synchronously at creation; then the
/// dependency check, initialisation, sign-in and the server version check
/// run asynchronously, each step stopping the chain for the run on failure.

#include "platform/engine/util/Event.h"
#include "platform/json/Json.h"
#include "services/Singleton.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk
{
class FirebaseAuth;
struct AnalyticsParameter;
} // namespace Sdk

namespace HyperCasual
{

/// Where the document in use came from.
enum class ConfigSource
{
    None,
    BuiltIn,
    Cache,
    Server,
};

/// "server", "cache", "built-in" or "none".
std::string_view ConfigSourceName(ConfigSource source);

class FirebaseSystem : public Singleton<FirebaseSystem>
{
public:
    /// The cache of the last document received from the server, in the data folder.
    static constexpr const char* kConfigFileName = "config.dat";

    /// Raised when a new document arrived from the server and was cached.
    static inline Event<> onConfigurationLoaded;


    // Analytics: each form logs "Firebase: Log event ..." first, then records
    // the event with typed parameters while the SDK is initialised.
    void AnalyticsLogEvent(const std::string& sEventName);
    void AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName, const std::string& sParamValue);
    void AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName, int iParamValue);
    void AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName, float fParamValue);
    void AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1, int iParamValue1,
        const std::string& sParamName2, float fParamValue2);
    void AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1, int iParamValue1,
        const std::string& sParamName2, float fParamValue2, const std::string& sParamName3,
        const std::string& sParamValue3);
    void AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1, int iParamValue1,
        const std::string& sParamName2, const std::string& sParamValue2);
    void AnalyticsLogEvent(const std::string& sEventName, const std::string& sParamName1,
        const std::string& sParamValue1, const std::string& sParamName2, const std::string& sParamValue2,
        const std::string& sParamName3, const std::string& sParamValue3);
    /// Logs the screen, remembers it (it is sent again after sign-in) and
    /// records it while initialised, with the active scene's name as its class.
    void AnalyticsSetScreen(const std::string& sScreenName);

    /// The value's text of `sParamName` in the document in use, else the
    /// default (an error line when there is no document at all).
    std::string GetConfigValueStr(const std::string& sParamName, const std::string& sDefaultValue);
    /// The value of `sParamName` read as a 32-bit integer from its text
    /// (blanks around and a sign allowed); the default when the key is
    /// missing, and the default with an error line when the text is no integer.
    int GetConfigValueInt(const std::string& sParamName, int iDefaultValue);

    /// "data_version" of the document in use, none when absent or no integer.
    std::optional<int> ConfigVersion() const;
    ConfigSource configSource() const { return _configSource; }

    /// Test group 0 or 1 (the seed modulo 2).
    int GetUserABGroup() const { return default_seed % 2; }
    /// True when the anonymous user was created in this run.
    bool IsFirstStart() const { return bUserCreated; }
    bool IsReady() const { return bInitialized && bUserLoggedIn; }
    bool IsInitialized() const { return bInitialized; }
    bool IsVersionCheckFailed() const { return bVersionCheckFailed; }

    /// Checks the application version against "minAndroid"; sets the result
    /// read by IsVersionCheckFailed.
    void DoVersionCheck();

    /// True when `applicationVersion` is at least `minimumVersion` under the
    /// dotted-parts rule (more parts passes, fewer fails, else part by part).
    static bool VersionAtLeast(std::string_view applicationVersion, std::string_view minimumVersion);
    /// The integer in `text` (blanks around, a sign allowed), none otherwise.
    static std::optional<int> ParseInt(std::string_view text);
    /// A value's text: a string's characters, a number's digits, else its JSON.
    static std::string ValueText(const JsonValue& value);

    /// A cached document in the data folder against its built-in text
    /// resource (the cache's name without ".dat"): the one to use, logged as
    /// the configuration's is. Cross promotion reads "crosspromo.dat" with it.
    struct LocalDocument
    {
        std::optional<JsonValue> document;
        ConfigSource source = ConfigSource::None;
    };
    static LocalDocument LoadLocalDocument(const std::string& cacheFileName);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetDocument(JsonValue document, ConfigSource source);
    void Initialize();
    void SignIn();
    void SignedIn(const std::string& userId, const std::string& eventName);
    void CheckLatestVersion();
    void DownloadConfig();
    void SaveConfig();
    void OnDynamicLinkReceived(const std::string& url);
    void SendEvent(const std::string& sEventName, std::string logLine, const std::vector<Sdk::AnalyticsParameter>& parameters);

    std::optional<JsonValue> config_data;
    ConfigSource _configSource = ConfigSource::None;
    Sdk::FirebaseAuth* auth = nullptr;
    bool bInitialized = false;
    bool bUserLoggedIn = false;
    bool bUserCreated = false;
    bool bVersionCheckFailed = false;
    std::string sAnalyticsScreen = "init";
    int default_seed = 0;
    EventSubscription _linkSubscription;
};

} // namespace HyperCasual
