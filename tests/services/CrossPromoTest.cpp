/*
 * Tests the promotion of other apps from download to tap: a small version file names a document,
 * the document lists apps, and each app has an icon that must arrive before it can be shown. Tests
 * prepare the built-in files and the local server's answers first, then start the services and
 * step frames until a log line marks the outcome. They check which document is in use, what lies
 * on disk and which addresses were opened. Addresses go to a recording launcher, so no browser is
 * started. One test uses a server that accepts connections and stays silent, to show that a
 * stalled download ends by itself and does not block frames.
 */
#include "services/CrossPromo.h"

#include "menus/ParentalGate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/json/JsonCache.h"
#include "platform/system/Application.h"
#include "progress/SaveKeys.h"
#include "services/LoaderScene.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using HyperCasual::CrossPromo;
using HyperCasual::CrossPromoDialog;

namespace
{
/// A 1 x 1 PNG picture.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\n"
                       "IDAT\x78\x9c\x63\0\x01\0\0\x05\0\x01\x0d\x0a\x2d\xb4\0\0\0\0IEND\xae\x42\x60\x82",
    67);

/// One promoted app: enabled, with an https landing address and the icon at `icon`.
JsonValue Entry(const std::string& icon, const std::string& landing = "https://apps.example.org/shells")
{
    // The defaults describe an entry that passes every check, so a test spoils just the one field
    // it is about.
    return {{"enabled_android", true}, {"icon_filename", "shells.png"}, {"icon_link", icon}, {"dynamic_link", landing}};
}

/// A server on 127.0.0.1 that accepts every connection and never answers.
class HangingServer
{
public:
    // The port in the zeroed address is 0, which lets the system choose a free one; getsockname
    // then reads back which. If any step fails, _port stays 0 and no thread is started, so callers
    // can recognise the failure by an address ending in ":0".
    HangingServer()
    {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(_socket, 8) != 0 || ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] {
            while (!_stop)
            {
                // accept blocks until a client connects or the destructor shuts the socket down;
                // the error it then returns ends the loop.
                const int client = ::accept(_socket, nullptr, nullptr);
                if (client < 0)
                    break;
                // The count is atomic because the test reads it while this thread is accepting.
                ++_accepted;
                _clients.push_back(client); // held open, never read from or written to
            }
        });
    }
    ~HangingServer()
    {
        // The order matters: the flag and the shutdown release the thread from accept, the join
        // waits for it, and only then are the descriptors closed. Closing the clients before the
        // join could race with the thread still adding to _clients.
        _stop = true;
        ::shutdown(_socket, SHUT_RDWR);
        // There is no thread to join when the constructor gave up early.
        if (_thread.joinable())
            _thread.join();
        ::close(_socket);
        for (int client : _clients)
            ::close(client);
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int Accepted() const { return _accepted; }

private:
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _accepted{0};
    // Needs no lock: only the accepting thread touches it until the join, and only the destructor
    // afterwards.
    std::vector<int> _clients;
    std::thread _thread;
};

class CrossPromoTest : public ServicesFixture
{
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        // Reachability is fixed so that the result does not depend on the network of the machine
        // running the tests.
        Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Application::SetLauncher([this](const std::vector<std::string>& argv) {
            // The address is the last argument of the launch command, so it alone is recorded;
            // returning true reports a successful launch.
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override
    {
        ServicesFixture::TearDown();
        Application::SetReachabilityOverride(std::nullopt);
        // The launcher captures this fixture and would point to a destroyed object if it stayed
        // installed.
        Application::SetLauncher({});
    }

    /// Serves version file `version` naming the document at /crosspromo.json.
    void Serve(int version, const std::string& document)
    {
        // The version is written as a JSON string, so the reader has to accept "5" as well as 5.
        // Serve also stores the address of the version file, so call it before the services start.
        server.Set("/data_version.json", 200,
            R"({"data_version": ")" + std::to_string(version) + R"(", "data_pool": ")" + server.BaseUrl()
                + R"(/crosspromo.json"})");
        server.Set("/crosspromo.json", 200, document);
        store->SetString(SaveKeys::CrossPromoUrl, server.BaseUrl() + "/data_version.json");
    }

    /// The built-in document: one app whose icon is built in.
    void WriteBuiltInPromo()
    {
        JsonValue doc = {{"data_version", 1}, {"org.inkfish.words", Entry("https://example.org/words.png")}};
        // The icon name must match the file written below, because this entry is available only
        // through its built-in picture; its link is not served here.
        doc["org.inkfish.words"]["icon_filename"] = "words.png";
        std::ofstream(contentDir / "crosspromo.json") << doc.dump();
        std::filesystem::create_directories(contentDir / "crosspromo");
        std::ofstream(contentDir / "crosspromo" / "words.png", std::ios::binary) << kPng;
    }

    // Valid only while the services are running, since the instance is dereferenced without a
    // check.
    CrossPromo& Promo() { return *CrossPromo::Instance(); }

    LocalDatabaseServer server;
    std::vector<std::string> opened;
};

TEST_F(CrossPromoTest, ANewerDocumentIsCachedAndItsIconKeptUnderOurOwnName)
{
    WriteBuiltIn(R"({"data_version": 1})");
    WriteBuiltInPromo();
    JsonValue doc = {{"data_version", 5}};
    // This is the running app's own entry. It has no address to promote and only carries the
    // switch, here as upper-case text, which must still count as on.
    doc["org.inkfish.math"] = {{"enabled_android", true}, {"enable_cross_promo", "TRUE"}};
    // The icon link of this entry is good, so only the http landing address can be the reason it
    // is dropped; in the next entry it is only the ftp icon link.
    doc["org.example.plain"] = Entry(server.BaseUrl() + "/icon.png", "http://apps.example.org/plain");
    doc["org.example.ftp"] = Entry("ftp://example.org/icon.png");
    doc["org.example.shells"] = Entry(server.BaseUrl() + "/icon.png");
    // A file name from the document that climbs out of the data directory. The icon must be stored
    // under a name made from the app's key, and nothing may be written outside.
    doc["org.example.shells"]["icon_filename"] = "../../escape.png";
    server.Set("/icon.png", 200, kPng);
    Serve(5, doc.dump());
    StartServices();
    // 67 bytes is the size of kPng, so this waits for the icon, the last of the three downloads.
    ASSERT_TRUE(StepUntilLog("loaded from http! 67 bytes"));

    EXPECT_TRUE(JsonCache::Load(dataDir / CrossPromo::kCacheFileName)) << "no valid crosspromo.dat";
    EXPECT_TRUE(std::filesystem::exists(dataDir / CrossPromo::IconFileName("org.example.shells")));
    EXPECT_FALSE(std::filesystem::exists(root / "escape.png"));
    EXPECT_TRUE(Promo().crossPromoEnabled());
    const JsonValue& kept = *Promo().document();
    EXPECT_FALSE(kept.contains("org.inkfish.math"));
    EXPECT_FALSE(kept.contains("org.example.plain")) << "a landing address that is not https";
    EXPECT_FALSE(kept.contains("org.example.ftp"));
    EXPECT_EQ(Promo().GetCurrentKey(), "org.example.shells");
    EXPECT_TRUE(Promo().IsAvailable());
    EXPECT_EQ(Promo().GetLandingURL(), "https://apps.example.org/shells");
}

TEST_F(CrossPromoTest, BadDownloadsKeepTheDocumentInUse)
{
    struct Case
    {
        const char* what;
        std::string version;
        std::string document;
        std::string icon;
    };
    // ICON marks where the link goes, because the server's address is known only at run time. The
    // search is case-sensitive and so skips the lower-case field names.
    const JsonValue good = {{"data_version", 9}, {"org.example.shells", Entry("ICON")}};
    const auto withIcon = [&](const std::string& url) {
        std::string text = good.dump();
        text.replace(text.find("ICON"), 4, url);
        return text;
    };
    // An empty version means that the valid version file from Serve is kept. The oversized
    // document is spaces followed by {}, which is well-formed JSON, so a syntax error is not what
    // turns it away.
    const std::vector<Case> cases = {
        {"garbage version file", "<html>nope</html>", "", ""},
        {"malformed document", "", "{\"data_version\": 9, \"org.example", ""},
        {"document too large", "", std::string(CrossPromo::kMaxDocumentBytes + 10, ' ') + "{}", ""},
        {"icon that is not a picture", "", "ICONDOC", "<html>not a png</html>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteBuiltIn(R"({"data_version": 1})");
        WriteBuiltInPromo();
        Serve(9, c.document == "ICONDOC" ? withIcon(server.BaseUrl() + "/icon.png") : c.document);
        if (!c.version.empty())
            server.Set("/data_version.json", 200, c.version);
        server.Set("/icon.png", 200, c.icon);
        StartServices();
        // Each kind of failure must be logged, and the log line also marks the moment from which
        // the state can be checked.
        ASSERT_TRUE(StepUntil([&] { return run->log.Contains("ERROR: CrossPromo: "); }));
        run->StepFrames(5);
        // A bad version file or document leaves the built-in one in use. With a bad icon the
        // document itself is fine and replaces the built-in one, but its app has no picture and so
        // is not available.
        if (c.document != "ICONDOC")
        {
            EXPECT_FALSE(std::filesystem::exists(dataDir / CrossPromo::kCacheFileName));
            EXPECT_EQ(Promo().GetCurrentKey(), "org.inkfish.words") << "the built-in document is not in use";
            EXPECT_TRUE(Promo().IsAvailable());
        }
        else
        {
            EXPECT_FALSE(std::filesystem::exists(dataDir / CrossPromo::IconFileName("org.example.shells")));
            EXPECT_FALSE(Promo().IsAvailable()) << "shown without its icon";
        }
        StopServices();
        // A document cached by one case would otherwise be loaded at the start of the next and
        // decide its result.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
}

TEST_F(CrossPromoTest, EntriesRotateAndTheRunningAppDecidesTheSwitch)
{
    WriteBuiltIn(R"({"data_version": 1})");
    JsonValue doc = {{"data_version", 3}, {"a", Entry("https://e.org/a.png")}, {"b", Entry("https://e.org/b.png")},
        {"c", Entry("https://e.org/c.png")}, {"off", Entry("https://e.org/o.png")}};
    // The flag is the text "false" here and the number 0 in the next entry; both must be read as
    // off.
    doc["off"]["enabled_android"] = "false";
    // This entry is matched to the running app by its bundle id, not by its key, and turns the
    // whole promotion off.
    doc["ours"] = {{"ios_bundle_id", "org.inkfish.math"}, {"enable_cross_promo", 0}};
    std::ofstream(contentDir / "crosspromo.json") << doc.dump();
    StartServices();
    std::vector<std::string> keys = {Promo().GetCurrentKey()};
    for (int i = 0; i < 3; ++i)
    {
        Promo().PreloadNext();
        keys.push_back(Promo().GetCurrentKey());
    }
    // The first key after the start is already "b". Each PreloadNext moves one on and wraps from
    // "c" to "a"; "off" and "ours" take no turn.
    EXPECT_THAT(keys, ::testing::ElementsAre("b", "c", "a", "b"));
    EXPECT_FALSE(Promo().crossPromoEnabled());
    EXPECT_FALSE(Promo().IsAvailable());
    EXPECT_TRUE(run->log.Contains("CrossPromo: Disabled!"));
}

TEST_F(CrossPromoTest, TheDialogOpensItsAddressOnlyThroughTheGate)
{
    WriteBuiltIn(R"({"data_version": 1})");
    WriteBuiltInPromo();
    StartUiScene([](Scene& scene) {
        GameObject* canvas = UiTest::CreateCanvas(scene);
        HyperCasual::CreateServicesObject(scene);
        // The dialog hands its address to this hook and does not open it itself, so the launcher
        // is reached only when the gate lets the address through.
        CrossPromoDialog::Build(canvas)->openBehindGate = [](const std::string& a) {
            return ParentalGate::OpenBehindGate(a);
        };
        ParentalGate::Build(canvas);
    }, "promo-test");
    run->StepFrames(2);
    CrossPromoDialog& dialog = *CrossPromoDialog::Instance();
    ParentalGate& gate = *ParentalGate::Find();
    const auto tapNamed = [&](const std::string& name) {
        for (Image* image : Object::FindObjectsOfType<Image>())
            if (image->gameObject()->name == name)
                return ui->Tap(UiTest::PointInRect(image->transform(), {0.5f, 0.5f}));
        // Reached only when no picture has the name, because a successful tap returns from inside
        // the loop.
        FAIL() << "nothing called " << name << " on screen";
    };
    const auto answer = [&](bool right) {
        // Taps the first slot whose correctness matches the request: answer(false) picks a wrong
        // number, answer(true) the expected one.
        for (int slot = 0; slot < ParentalGate::kAnswerCount; ++slot)
            if ((gate.offeredAnswer(slot) == gate.expectedAnswer()) == right)
                return ui->Tap(UiTest::PointInRect(gate.answerButtons[static_cast<std::size_t>(slot)]->transform(),
                    {0.5f, 0.5f}));
    };

    // The failing pass comes first, so an address opened by mistake would appear as an extra entry
    // in the final list.
    for (const bool right : {false, true})
    {
        SCOPED_TRACE(right ? "gate passed" : "gate failed");
        ASSERT_TRUE(dialog.Show());
        EXPECT_FALSE(dialog.Show()) << "shown twice";
        run->StepFrames(20);
        tapNamed(CrossPromoDialog::kIconButtonName);
        ASSERT_TRUE(gate.IsOpen());
        answer(right);
        run->StepFrames(2);
        EXPECT_FALSE(gate.IsOpen());
        // Show refuses while the dialog is open, so it has to be closed before the next pass.
        dialog.Hide();
    }
    EXPECT_THAT(opened, ::testing::ElementsAre("https://apps.example.org/shells"));
    // Both taps count as clicks, since the event is logged whether or not the gate is passed
    // afterwards.
    EXPECT_EQ(Events("crosspromo_click").size(), 2u);
}
// A server that takes the request and never answers: the frames go on meanwhile, the request
// ends at its time limit with one logged error, and the last good document stays in use and
// on disk as it was.
TEST_F(CrossPromoTest, AHangingServerTimesOutWithoutHoldingTheFramesOrTouchingTheCache)
{
    HangingServer hanging;
    ASSERT_FALSE(hanging.BaseUrl().ends_with(":0")) << "no listening socket";
    WriteBuiltIn(R"({"data_version": 1})");
    WriteBuiltInPromo();
    server.Set("/kept.png", 200, kPng);
    // Version 3 is newer than the built-in 1, so the cached document is the one in use from the
    // start.
    const JsonValue lastGood = {{"data_version", 3}, {"org.example.kept", Entry(server.BaseUrl() + "/kept.png")}};
    ASSERT_TRUE(JsonCache::Save(dataDir / CrossPromo::kCacheFileName, lastGood));
    // The raw bytes are kept, not the parsed value, so that even a rewrite with equal content but
    // different bytes would be noticed.
    const std::string cachedBytes = [&] {
        std::ifstream in(dataDir / CrossPromo::kCacheFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    struct Case
    {
        const char* what;
        bool versionHangs;
    };
    for (const Case& c : {Case{"the version file hangs", true}, Case{"the document hangs", false}})
    {
        SCOPED_TRACE(c.what);
        // The same server serves both passes and its count only grows, so each pass compares with
        // the count at its own start.
        const int acceptedBefore = hanging.Accepted();
        if (c.versionHangs)
            store->SetString(SaveKeys::CrossPromoUrl, hanging.BaseUrl() + "/data_version.json");
        else
        {
            // Version 9 beats the cached 3, so the service goes on to fetch the document, and that
            // request is the one that hangs.
            server.Set("/data_version.json", 200,
                R"({"data_version": "9", "data_pool": ")" + hanging.BaseUrl() + R"(/crosspromo.json"})");
            store->SetString(SaveKeys::CrossPromoUrl, server.BaseUrl() + "/data_version.json");
        }
        StartServices();
        int frames = 0;
        double longestFrame = 0.0;
        // Five seconds more than the request's own limit, so a request that never ends fails the
        // test instead of stalling it.
        const auto limit = std::chrono::steady_clock::now()
            + std::chrono::duration<double>(CrossPromo::kRequestSeconds + 5.0);
        while (!run->log.Contains("ERROR: CrossPromo: ") && std::chrono::steady_clock::now() < limit)
        {
            // Only the frame itself is timed; the sleep at the end of the loop is left out of
            // longestFrame.
            const auto start = std::chrono::steady_clock::now();
            run->StepFrames(1);
            longestFrame = std::max(longestFrame,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(run->log.Contains("ERROR: CrossPromo: ")) << "the request never ended";
        EXPECT_GT(hanging.Accepted(), acceptedBefore) << "the hanging server was never asked";
        // Ten seconds of waiting in the background: many frames (a waiting frame would be one
        // of ten seconds), none held for long, even in a slow sanitizer build.
        EXPECT_GT(frames, 50);
        EXPECT_LT(longestFrame, 2.0) << "a frame waited for the network";
        // A few more frames let any late effect of the failure show before the state is checked.
        run->StepFrames(5);
        EXPECT_EQ(Promo().GetCurrentKey(), "org.example.kept") << "the last good document is not in use";
        std::ifstream in(dataDir / CrossPromo::kCacheFileName, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cachedBytes) << "the cache changed";
        // A download or save broken off midway must not leave its temporary file in the data
        // directory.
        for (const auto& file : std::filesystem::directory_iterator(dataDir))
            EXPECT_THAT(file.path().filename().string(), ::testing::Not(::testing::HasSubstr("tmp")))
                << "a half-written file stays behind";
        // The next pass starts the services anew and loads the same cache, which the checks above
        // have shown to be unchanged.
        StopServices();
    }
}
} // namespace
