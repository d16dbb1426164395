#pragma once
/// Cross promotion of the publisher's other apps.
///
/// HyperCasual::CrossPromo keeps the promotion document (one entry per app,
/// keyed by its application identifier), refreshes it over HTTP when the
/// version file names a newer one, drops the running app's own entry and
/// every entry that may not be shown, rotates through the rest and fetches
/// each entry's icon ahead of time. The document is cached in
/// "crosspromo.dat" (the configuration cache's checked form); icons are
/// kept in the data folder under names made here, never a name from the
/// document. Only entries whose landing address is https: and whose icon
/// address is http: or https: are kept. Without network the built-in
/// document (content crosspromo.json) and icons (content crosspromo/) serve.
///
/// HyperCasual::CrossPromoDialog shows the current entry; a tap on it opens
/// the landing address only behind the parental gate. Both are
/// single-instance components; main thread only. Log lines begin
/// "CrossPromo: ".

#include "platform/engine/Ref.h"
#include "platform/json/Json.h"
#include "services/ServiceInterfaces.h"
#include "services/Singleton.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameObject;
class HttpClient;
class Image;

namespace HyperCasual
{

class CrossPromo : public Singleton<CrossPromo>
{
public:
    static constexpr const char* kCacheFileName = "crosspromo.dat";
    /// Largest version file, promotion document and icon accepted.
    static constexpr std::size_t kMaxVersionBytes = 4u * 1024u;
    static constexpr std::size_t kMaxDocumentBytes = 256u * 1024u;
    static constexpr std::size_t kMaxIconBytes = 1u << 20;
    /// Time-out of every request in real seconds.
    static constexpr double kRequestSeconds = 10.0;

    /// Version-file address used when no "crosspromo_url" is saved; empty: none.
    std::string sDefaultCrosspromoURL;

    void Initialize();
    void PreloadNext();
    bool IsAvailable() const;
    std::string GetLandingURL() const;
    std::string GetCurrentKey() const { return sCurrentKey; }
    bool LoadIcon(Image& image);
    bool LoadFileToImage(Image& image, const std::string& sImageKey);
    /// Removes one entry not enabled for this platform; false when none is left.
    bool RemoveDisabledApps();
    std::filesystem::path GetLocalPath(const std::string& sFileName) const;
    static bool IsNetworkAvailable();

    /// The data-folder file that keeps the icon of entry `key`: a name made
    /// from the key's hash, so a document can never choose a path.
    static std::string IconFileName(const std::string& key);
    /// True for a JSON boolean, a non-zero number, or "true" in any case.
    static bool ReadFlag(const JsonValue* value);

    // ---- run-time state, for tests
    const std::optional<JsonValue>& document() const { return promo_data; }
    bool crossPromoEnabled() const { return bCrossPromoEnabled; }
    int downloading() const { return nDownloading; }

protected:
    void Awake() override;
    void Update() override;

private:
    /// Keeps only entries that may be shown: an object with an https landing
    /// address and an http(s) icon address and file name. Logs each one dropped.
    static void RemoveUnsafeEntries(JsonValue& document);
    void RemoveRunningApp();
    std::string NextKey();
    void PreloadIcon(const std::string& key, const std::string& name, const std::string& address);
    void CheckVersion(const std::string& address);
    void DownloadDocument(const std::string& address);
    void OnDocument(const std::string& text);
    static std::string BuiltInSpriteName(const std::string& name);

    std::optional<JsonValue> promo_data;
    int iPromoIndex = 0;
    std::string sCurrentKey;
    int nDownloading = 0;
    bool bCrossPromoEnabled = true;
    bool _documentDownloaded = false;
    std::shared_ptr<HttpClient> _http;
};

class CrossPromoDialog : public Singleton<CrossPromoDialog>, public CrossPromoService
{
public:
    /// Object names for robots and tests.
    static constexpr const char* kIconButtonName = "CrossPromoIcon";
    static constexpr const char* kCloseButtonName = "CrossPromoClose";

    // ---- authored fields
    /// The visible layer; active exactly while a promotion is shown.
    Ref<GameObject> bg_cover;
    /// The card that pops in.
    Ref<GameObject> card;
    Ref<Image> imgIcon;
    /// Opens an address behind the parental gate; answers whether the gate
    /// was shown. Unset: nothing opens.
    std::function<bool(const std::string&)> openBehindGate;

    void ShowAnimated() override;
    void HideAnimated() override;
    bool Show();
    void Hide();
    bool IsAvailable() const;
    void OnOpenClicked();

    const std::string& landingUrl() const { return sLandingURL; }

    /// Builds the dialog, hidden, as the last child of `canvas`.
    static CrossPromoDialog* Build(GameObject* canvas);

protected:
    void Update() override;

private:
    std::string sLandingURL;
    std::string sPromoAppID;
    float _popSeconds = -1.0f;
};

} // namespace HyperCasual
