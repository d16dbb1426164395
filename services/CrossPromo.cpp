/*
 * Offers one other app at a time from a JSON document and shows it in a dialog behind a parental
 * gate. At Awake the cached document is filtered, the next entry's icon is fetched ahead, and a
 * small version file decides whether a newer document is downloaded to replace it. Replies run in
 * callbacks that work on the shared promo_data, sCurrentKey and nDownloading, which together
 * decide IsAvailable. The dialog copies the address and key when it opens, and closing it through
 * Hide moves on to the next entry. Failed or malformed downloads leave the document in use
 * untouched.
 */
#include "services/CrossPromo.h"

#include "menus/internal/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/UI.h"
#include "platform/engine/util/WebUrl.h"
#include "platform/json/JsonCache.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "platform/system/Application.h"
#include "progress/SaveKeys.h"
#include "services/FirebaseSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace HyperCasual
{
namespace
{
// The version sits among the app entries in the same object, so loops over the document skip this
// key and NextKey takes one off the size.
constexpr const char* kVersionKey = "data_version";
constexpr const char* kDocumentFileName = "crosspromo.json";
// Length of the dialog's opening animation; it is used as a divisor and must not be zero.
constexpr float kPopSeconds = 0.25f;
constexpr Color kInk{0.11f, 0.20f, 0.38f};
constexpr Color kShade{0.05f, 0.10f, 0.20f, 0.60f};
constexpr Color kCard{1.0f, 0.99f, 0.96f};
constexpr Color kClose{0.95f, 0.45f, 0.30f};

void Info(const std::string& message)
{
    Log::Info("CrossPromo: " + message);
}

void Warn(const std::string& message)
{
    Log::Warning("CrossPromo: " + message);
}

void Fail(const std::string& message)
{
    Log::Error("CrossPromo: " + message);
}

bool IsHttps(std::string_view url)
{
    return WebUrl::IsWebUrl(url) && WebUrl::Classify(url) == WebUrl::Scheme::Https;
}

std::string Lower(std::string text)
{
    // The cast to unsigned char is required: std::tolower is undefined for negative values other
    // than EOF, which a signed char can hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives no value when the key is absent or its text does not parse as an integer; callers decide
// what that means.
std::optional<int> VersionOf(const JsonValue& document)
{
    const JsonValue* value = Json::Find(document, kVersionKey);
    return value ? FirebaseSystem::ParseInt(FirebaseSystem::ValueText(*value)) : std::nullopt;
}

// Checks the eight-byte PNG signature and that something follows it; the picture itself is not
// decoded.
bool IsPng(std::string_view bytes)
{
    return bytes.size() > 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

// Requests share one timeout but differ in size limit, so an icon may be larger or smaller than a
// version file.
HttpRequestOptions Limits(std::size_t maxBytes)
{
    HttpRequestOptions options;
    options.timeoutSeconds = CrossPromo::kRequestSeconds;
    options.maxBytes = maxBytes;
    return options;
}

std::string ErrorText(const HttpResponse& response)
{
    return response.message.empty() ? std::string(HttpErrorName(response.error)) : response.message;
}
} // namespace

// ---- CrossPromo ---------------------------------------------------------------------

bool CrossPromo::ReadFlag(const JsonValue* value)
{
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return Json::AsDouble(*value) != 0.0;
    return value->is_string() && Lower(value->get<std::string>()) == "true";
}

std::string CrossPromo::IconFileName(const std::string& key)
{
    // FNV-1a of the key: a stable name of hex digits only.
    std::uint64_t hash = 14695981039346656037ull;
    // The multiplication is meant to wrap modulo 2^64, which unsigned arithmetic guarantees.
    // Changing the hash would leave icons already saved under their old names unfound.
    for (unsigned char c : key)
        hash = (hash ^ c) * 1099511628211ull;
    // The longest result is 16 characters of prefix, 16 hex digits and 4 of extension, 36 in all
    // plus the terminator, so it fits.
    char name[48];
    std::snprintf(name, sizeof name, "crosspromo-icon-%016llx.png", static_cast<unsigned long long>(hash));
    return name;
}

void CrossPromo::Awake()
{
    Singleton::Awake();
    // An instance with doNotClear set gets no HTTP client, which is why Update tests the pointer.
    if (doNotClear)
        return;
    _http = std::make_shared<HttpClient>();
    Initialize();
}

void CrossPromo::Update()
{
    if (_http)
        _http->Poll();
}

void CrossPromo::Initialize()
{
    promo_data = FirebaseSystem::LoadLocalDocument(kCacheFileName).document;
    if (promo_data)
    {
        // Must come before RemoveUnsafeEntries: the running app's own entry carries the enable
        // flag, and the filter would erase it first if it lacked a valid link or icon.
        RemoveRunningApp();
        RemoveUnsafeEntries(*promo_data);
        // Each call erases at most one entry and reports whether it did, so the loop ends when
        // none is left to erase.
        while (RemoveDisabledApps())
        {
        }
        PreloadNext();
    }
    const std::string saved = SettingsStore::Current().GetString(SaveKeys::CrossPromoUrl, "");
    // A saved address takes precedence over the built-in default; with both empty no request is
    // made.
    const std::string address = saved.empty() ? sDefaultCrosspromoURL : saved;
    if (address.empty())
        Info("No version address; the promotion in use stays");
    else
        CheckVersion(address);
}

// Keeps entries that can be shown: an object with an https landing address, an http or https icon
// address and an icon file name. The reason logged is the first test that fails.
void CrossPromo::RemoveUnsafeEntries(JsonValue& document)
{
    for (auto it = document.begin(); it != document.end();)
    {
        if (it.key() == kVersionKey)
        {
            ++it;
            continue;
        }
        std::string why;
        const JsonValue& entry = it.value();
        if (!entry.is_object())
            why = "not an object";
        else if (!IsHttps(Json::GetString(entry, "dynamic_link")))
            why = "its address is not https";
        else if (!WebUrl::IsWebUrl(Json::GetString(entry, "icon_link")))
            why = "its icon address is not http or https";
        else if (Json::GetString(entry, "icon_filename").empty())
            why = "it names no icon file";
        if (why.empty())
        {
            ++it;
            continue;
        }
        Warn("Entry [" + it.key() + "] is left out: " + why);
        // erase returns the iterator to the next entry, so the loop must not advance again here.
        it = document.erase(it);
    }
}

// Finds the running app by key or by ios_bundle_id, takes the promotion switch from its entry and
// removes it so that the app does not advertise itself. When nothing matches, bCrossPromoEnabled
// keeps its earlier value.
void CrossPromo::RemoveRunningApp()
{
    if (!promo_data)
        return;
    const std::string self = Application::Identifier();
    for (auto it = promo_data->begin(); it != promo_data->end(); ++it)
    {
        if (it.key() == kVersionKey)
            continue;
        if (it.key() == self || (it->is_object() && Json::GetString(*it, "ios_bundle_id") == self))
        {
            bCrossPromoEnabled = it->is_object() && ReadFlag(Json::Find(*it, "enable_cross_promo"));
            Info(bCrossPromoEnabled ? "Enabled!" : "Disabled!");
            // The flag is read before this, and the method returns straight after it, because
            // erasing invalidates the iterator.
            promo_data->erase(it);
            return;
        }
    }
}

bool CrossPromo::RemoveDisabledApps()
{
    if (!promo_data)
        return false;
    // Entries that are not objects, or that lack enabled_android, count as disabled.
    for (auto it = promo_data->begin(); it != promo_data->end(); ++it)
        if (it.key() != kVersionKey && !(it->is_object() && ReadFlag(Json::Find(*it, "enabled_android"))))
        {
            promo_data->erase(it);
            return true;
        }
    return false;
}

// Steps round the entries in document order. With three apps and data_version the size is 4, so
// index 2 goes to 3, reaches the limit of 3 and wraps to 0. Requires promo_data to be set; returns
// an empty key when only the version is left.
std::string CrossPromo::NextKey()
{
    iPromoIndex += 1;
    // The cast comes before the subtraction so that an empty document gives -1 and not a huge
    // unsigned number.
    if (iPromoIndex >= static_cast<int>(promo_data->size()) - 1)
        iPromoIndex = 0;
    int position = 0;
    for (auto it = promo_data->begin(); it != promo_data->end(); ++it)
    {
        if (it.key() == kVersionKey)
            continue;
        if (position++ == iPromoIndex)
            return it.key();
    }
    return {};
}

void CrossPromo::PreloadNext()
{
    Info("Preload next advert");
    if (!promo_data)
        return;
    sCurrentKey = NextKey();
    Info("Next advert is [" + sCurrentKey + "]");
    if (sCurrentKey.empty())
        return;
    // Starts the count afresh for the new key; a download still running for a different key no
    // longer matters, as its callback compares keys before subtracting.
    nDownloading = 0;
    const JsonValue& entry = (*promo_data)[sCurrentKey];
    PreloadIcon(sCurrentKey, Json::GetString(entry, "icon_filename"), Json::GetString(entry, "icon_link"));
}

// Turns an icon file name into a resource name, for example "fish.png" into "crosspromo/fish". An
// empty name, one containing "..", or one with a character outside letters, digits, '-', '_' and
// '.' gives an empty result.
std::string CrossPromo::BuiltInSpriteName(const std::string& name)
{
    // Only plain names look in the built-in icons; anything with a path in it cannot.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    }) && name.find("..") == std::string::npos;
    if (!plain)
        return {};
    std::string stem = name;
    // Both extensions are four characters long, which the erase below relies on. Every occurrence
    // goes, so "fish.png.png" also becomes "fish"; the match is case-sensitive.
    for (const char* extension : {".jpg", ".png"})
        for (std::size_t at = stem.find(extension); at != std::string::npos; at = stem.find(extension))
            stem.erase(at, 4);
    return "crosspromo/" + stem;
}

// Looks in the built-in pictures, then in the data folder, and downloads only when both miss.
// LoadFileToImage searches the same two places in the same order, so the two must be changed
// together.
void CrossPromo::PreloadIcon(const std::string& key, const std::string& name, const std::string& address)
{
    const std::string sprite = BuiltInSpriteName(name);
    if (!sprite.empty() && Resources::FindPicture(sprite))
    {
        Info("Image present in Resources [" + sprite + "]");
        return;
    }
    const std::filesystem::path path = GetLocalPath(IconFileName(key));
    // With an error code the check does not throw; a failed check reads as absent and leads to a
    // download.
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
    {
        Info("Image present on SDCard [" + name + "]");
        return;
    }
    // Subtracted again only after the icon is saved. A failed request, a wrong format or a failed
    // write leaves the count at 1, so IsAvailable stays false until PreloadNext moves on.
    nDownloading += 1;
    Info("Load file [" + name + "] from URL [" + address + "]");
    Ref<CrossPromo> self(this);
    // The reply can arrive after this component is gone, so the callback holds a Ref and tests it,
    // and copies the key, name and path it needs.
    _http->Get(address, [self, key, name, path](const HttpResponse& response) {
        if (!self)
            return;
        if (!response.Ok())
            return Fail("A www error occurred during file loading: " + ErrorText(response));
        // Checked before writing, because a file that exists at this path is later accepted
        // without another look at its contents.
        if (!IsPng(response.body))
            return Fail("The icon [" + name + "] is not a PNG picture; it is not kept");
        const Expected<std::filesystem::path> folder = DataFolder::Ensure();
        const Status saved = folder ? Files::WriteAtomic(path, response.body) : Status::Failure(folder.Error());
        if (!saved)
            return Fail("The icon [" + name + "] cannot be saved: " + saved.Error());
        Info("File saved! [" + path.string() + "]");
        // PreloadNext may have chosen another advert in the meantime; its count must not be
        // lowered by this older download.
        if (self->sCurrentKey == key)
            self->nDownloading -= 1;
        Info("File [" + name + "] loaded from http! " + std::to_string(response.body.size()) + " bytes");
    }, Limits(kMaxIconBytes));
}

void CrossPromo::CheckVersion(const std::string& address)
{
    Info("Check for new data on URL [" + address + "]");
    Ref<CrossPromo> self(this);
    _http->Get(address, [self](const HttpResponse& response) {
        if (!self)
            return;
        if (!response.Ok())
            return Fail("A www error occurred during file loading: " + ErrorText(response));
        const Expected<JsonValue> tree = ParseJson(response.body, "data_version.json");
        if (!tree || !tree.Value().is_object())
            return Fail("The version file is not a JSON object"
                + (tree ? std::string() : " (" + tree.Error() + ")") + "; the promotion in use stays");
        const std::optional<int> server = VersionOf(tree.Value());
        if (!server)
            return Fail("The version file has no whole data_version; the promotion in use stays");
        // Without a document in use the local version is 0, so a server version of 1 or more
        // starts a download. Equal versions, such as 3 and 3, do not.
        const int local = self->promo_data ? VersionOf(*self->promo_data).value_or(0) : 0;
        if (local < *server)
        {
            Info("New version available. [Server:" + std::to_string(*server) + "] [Local:" + std::to_string(local) + "]");
            self->DownloadDocument(Json::GetString(tree.Value(), "data_pool"));
        }
        else
            Info("Data version uptodate! [" + std::to_string(local) + "]");
    }, Limits(kMaxVersionBytes));
}

void CrossPromo::DownloadDocument(const std::string& address)
{
    if (_documentDownloaded)
        return;
    // Set before the request and not cleared on failure, so this component asks for the document
    // at most once.
    _documentDownloaded = true;
    Info(std::string("Load file [") + kDocumentFileName + "] from URL [" + address + "]");
    Ref<CrossPromo> self(this);
    _http->Get(address, [self](const HttpResponse& response) {
        if (!self)
            return;
        if (!response.Ok())
            return Fail("A www error occurred during file loading: " + ErrorText(response));
        self->OnDocument(response.body);
    }, Limits(kMaxDocumentBytes));
}

void CrossPromo::OnDocument(const std::string& text)
{
    // Caps the logged text at 4096 bytes; the parsing below still uses all of it.
    Info(text.size() > 4096 ? text.substr(0, 4096) + " ..." : text);
    Expected<JsonValue> tree = ParseJson(text, kDocumentFileName);
    // All checks come before promo_data is touched, so a bad reply cannot replace a working
    // document.
    if (!tree || !tree.Value().is_object() || !VersionOf(tree.Value()))
    {
        Fail(std::string("The promotion document is ")
            + (!tree ? "malformed (" + tree.Error() + ")" : "not an object with a whole data_version")
            + "; the promotion in use stays");
        return;
    }
    // The cache keeps the document as downloaded; the one in use loses what may not be shown.
    const std::filesystem::path path = GetLocalPath(kCacheFileName);
    Log::Info("Firebase: Save json to " + path.string());
    const Expected<std::filesystem::path> folder = DataFolder::Ensure();
    // Saved before the move below empties the tree, and before filtering. A failed save is only
    // logged; the new document is still used in this run.
    const Status saved = folder ? JsonCache::Save(path, tree.Value()) : Status::Failure(folder.Error());
    if (saved)
        Log::Info("Firebase: File saved! [" + path.string() + "]");
    else
    {
        Log::Error("Firebase: Save json exception!");
        Log::Error("Firebase: " + saved.Error());
    }
    promo_data = std::move(tree).Value();
    // Same order as in Initialize: the own entry's switch has to be read before the filter can
    // drop it.
    RemoveRunningApp();
    RemoveUnsafeEntries(*promo_data);
    // The current key belongs to the previous document, so a new one is picked from this one.
    PreloadNext();
    Info(std::string("File [") + kDocumentFileName + "] loaded from http! " + std::to_string(text.size()) + " bytes");
}

bool CrossPromo::IsAvailable() const
{
    // The count is compared with <= 0 because it can fall below zero: two downloads for the same
    // key may both finish after PreloadNext reset the count between them.
    return promo_data && bCrossPromoEnabled && IsNetworkAvailable() && !sCurrentKey.empty() && nDownloading <= 0;
}

std::string CrossPromo::GetLandingURL() const
{
    // An entry that is no longer in the document gives an empty address, which OnOpenClicked
    // treats as nothing to open.
    if (!promo_data || sCurrentKey.empty() || !promo_data->contains(sCurrentKey))
        return {};
    return Json::GetString((*promo_data)[sCurrentKey], "dynamic_link");
}

std::filesystem::path CrossPromo::GetLocalPath(const std::string& sFileName) const
{
    return DataFolder::Path() / sFileName;
}

bool CrossPromo::IsNetworkAvailable()
{
    return Application::InternetReachability() != NetworkReachability::NotReachable;
}

bool CrossPromo::LoadIcon(Image& image)
{
    // White leaves the picture's own colours untinted; it is set even when loading then fails.
    image.color = Color::white();
    return LoadFileToImage(image, "icon_filename");
}

bool CrossPromo::LoadFileToImage(Image& image, const std::string& sImageKey)
{
    if (!promo_data || !promo_data->contains(sCurrentKey))
        return false;
    const std::string name = Json::GetString((*promo_data)[sCurrentKey], sImageKey);
    const Vector2 size = image.transform().sizeDelta;
    GraphicsDevice* device = GraphicsDevice::Current();
    const std::string sprite = BuiltInSpriteName(name);
    std::optional<std::filesystem::path> picture;
    // An empty sprite name takes the Failure branch, so FindPicture is not called with it and the
    // search goes on to the saved file.
    if (const Expected<std::filesystem::path> builtIn = sprite.empty() ? Expected<std::filesystem::path>::Failure("")
                                                                       : Resources::FindPicture(sprite))
    {
        Info("Image found in Resources " + sprite);
        picture = builtIn.Value();
    }
    else if (const std::filesystem::path path = GetLocalPath(IconFileName(sCurrentKey)); std::filesystem::exists(path))
    {
        Info("Image found on local path [" + path.string() + "]");
        picture = path;
    }
    else
    {
        Info("Image NOT found on local path [" + name + "]");
        return false;
    }
    // Without a graphics device the sprite is left as it was, and the result is still true because
    // the picture was found.
    if (device)
        image.sprite = Sprite::FromTexture(
            device->LoadPicture(*picture, static_cast<int>(size.x), static_cast<int>(size.y)), sCurrentKey);
    return true;
}

// ---- CrossPromoDialog ----------------------------------------------------------------

void CrossPromoDialog::ShowAnimated()
{
    // Zero starts the animation in Update, where a negative value means none is running. A refused
    // Show leaves it alone.
    if (Show())
        _popSeconds = 0.0f;
}

void CrossPromoDialog::HideAnimated()
{
    // Hide advances to the next advert, so a second call on a closed dialog would skip one; this
    // test prevents that.
    if (bg_cover && bg_cover->activeSelf())
        Hide();
}

bool CrossPromoDialog::Show()
{
    CrossPromo* promo = CrossPromo::Instance();
    if (!promo || !promo->IsAvailable() || !bg_cover || bg_cover->activeSelf())
        return false;
    // Copied now, so a document that arrives while the dialog is open cannot change where a tap
    // leads.
    sLandingURL = promo->GetLandingURL();
    sPromoAppID = promo->GetCurrentKey();
    if (imgIcon)
        promo->LoadIcon(*imgIcon);
    bg_cover->SetActive(true);
    if (FirebaseSystem* firebase = FirebaseSystem::Instance())
        firebase->AnalyticsLogEvent("crosspromo_show", "dest_app", sPromoAppID);
    return true;
}

void CrossPromoDialog::Hide()
{
    if (bg_cover)
        bg_cover->SetActive(false);
    sLandingURL.clear();
    if (CrossPromo* promo = CrossPromo::Instance())
        promo->PreloadNext();
}

bool CrossPromoDialog::IsAvailable() const
{
    const CrossPromo* promo = CrossPromo::Instance();
    return promo && promo->IsAvailable();
}

// Closes the cover first, even when there is no address, then reports the click and hands the
// address to openBehindGate. With no gate set, or one that returns false, the address stays
// closed.
void CrossPromoDialog::OnOpenClicked()
{
    Info("Clicked! [" + sLandingURL + "]");
    if (bg_cover)
        bg_cover->SetActive(false);
    if (sLandingURL.empty())
        return;
    if (FirebaseSystem* firebase = FirebaseSystem::Instance())
        firebase->AnalyticsLogEvent("crosspromo_click", "dest_app", sPromoAppID);
    if (!openBehindGate || !openBehindGate(sLandingURL))
        Warn("No parental gate: [" + sLandingURL + "] stays closed");
    sLandingURL.clear();
    sPromoAppID.clear();
}

void CrossPromoDialog::Update()
{
    if (_popSeconds < 0.0f || !card)
        return;
    // Unscaled time keeps the animation running when the game's time scale is zero.
    _popSeconds += Time::unscaledDeltaTime();
    const float t = std::min(1.0f, _popSeconds / kPopSeconds);
    // Eases out from 0.6 to 1. Halfway, at 0.125 s, t is 0.5 and the scale is 0.6 + 0.4 * 0.75 =
    // 0.9; the clamp on t makes a long frame end at exactly 1.
    const float scale = 0.6f + 0.4f * (1.0f - (1.0f - t) * (1.0f - t));
    card->transform().localScale = {scale, scale, 1.0f};
    if (t >= 1.0f)
        _popSeconds = -1.0f;
}

// Builds the dialog under the canvas and returns it hidden. openBehindGate is not set here, so the
// caller must supply it before a tap can open anything.
CrossPromoDialog* CrossPromoDialog::Build(GameObject* canvas)
{
    using namespace MenuPieces;
    GameObject* root = canvas->CreateChild("CrossPromoDialog");
    root->transform().StretchToParent();
    auto* dialog = root->AddComponent<CrossPromoDialog>();
    Ref<CrossPromoDialog> self(dialog);

    GameObject* cover = Stretched(root, "Cover");
    Image* shade = cover->AddComponent<Image>();
    shade->color = kShade; // holds the taps meant for the screen beneath
    GameObject* panel = Placed(cover, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 1200.0f});
    AddPicture(panel, "pictures/ui/card", "cross promotion", kCard, true);
    AddLabel(Placed(panel, "Title", {0.5f, 1.0f}, {0.0f, -170.0f}, {760.0f, 150.0f}), "More fun from the sea",
        76, TextAnchor::MiddleCenter, kInk, true);

    GameObject* icon = Placed(panel, kIconButtonName, {0.5f, 0.5f}, {0.0f, 20.0f}, {560.0f, 560.0f});
    Image* iconImage = icon->AddComponent<Image>();
    iconImage->preserveAspect = true;
    // The button callbacks hold a Ref, not the raw pointer, so a click after the dialog is gone
    // does nothing.
    icon->AddComponent<Button>()->onClick.AddListener([self] {
        if (self)
            self->OnOpenClicked();
    });
    AddLabel(Placed(panel, "Grown-ups", {0.5f, 0.0f}, {0.0f, 150.0f}, {1000.0f, 120.0f}),
        "A grown-up can tap to find out more", 56, TextAnchor::MiddleCenter, kInk);

    GameObject* close = Placed(panel, kCloseButtonName, {1.0f, 1.0f}, {-95.0f, -95.0f}, {130.0f, 130.0f});
    close->AddComponent<Image>()->color = kClose;
    AddLabel(Stretched(close, "Label"), "X", 90, TextAnchor::MiddleCenter, Color::white(), true);
    close->AddComponent<Button>()->onClick.AddListener([self] {
        if (self)
            self->HideAnimated();
    });

    dialog->bg_cover = cover;
    dialog->card = panel;
    dialog->imgIcon = iconImage;
    // Only the cover is switched off; the component sits on the root above it. Show refuses while
    // the cover is active, so it has to start inactive.
    cover->SetActive(false);
    return dialog;
}

} // namespace HyperCasual
