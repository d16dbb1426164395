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

#include <fstream>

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
    return {{"enabled_android", true}, {"icon_filename", "shells.png"}, {"icon_link", icon}, {"dynamic_link", landing}};
}

class CrossPromoTest : public ServicesFixture
{
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Application::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override
    {
        ServicesFixture::TearDown();
        Application::SetReachabilityOverride(std::nullopt);
        Application::SetLauncher({});
    }

    /// Serves version file `version` naming the document at /crosspromo.json.
    void Serve(int version, const std::string& document)
    {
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
        doc["org.inkfish.words"]["icon_filename"] = "words.png";
        std::ofstream(contentDir / "crosspromo.json") << doc.dump();
        std::filesystem::create_directories(contentDir / "crosspromo");
        std::ofstream(contentDir / "crosspromo" / "words.png", std::ios::binary) << kPng;
    }

    CrossPromo& Promo() { return *CrossPromo::Instance(); }

    LocalDatabaseServer server;
    std::vector<std::string> opened;
};

TEST_F(CrossPromoTest, ANewerDocumentIsCachedAndItsIconKeptUnderOurOwnName)
{
    WriteBuiltIn(R"({"data_version": 1})");
    WriteBuiltInPromo();
    JsonValue doc = {{"data_version", 5}};
    doc["org.inkfish.math"] = {{"enabled_android", true}, {"enable_cross_promo", "TRUE"}};
    doc["org.example.plain"] = Entry(server.BaseUrl() + "/icon.png", "http://apps.example.org/plain");
    doc["org.example.ftp"] = Entry("ftp://example.org/icon.png");
    doc["org.example.shells"] = Entry(server.BaseUrl() + "/icon.png");
    doc["org.example.shells"]["icon_filename"] = "../../escape.png";
    server.Set("/icon.png", 200, kPng);
    Serve(5, doc.dump());
    StartServices();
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
    const JsonValue good = {{"data_version", 9}, {"org.example.shells", Entry("ICON")}};
    const auto withIcon = [&](const std::string& url) {
        std::string text = good.dump();
        text.replace(text.find("ICON"), 4, url);
        return text;
    };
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
        ASSERT_TRUE(StepUntil([&] { return run->log.Contains("ERROR: CrossPromo: "); }));
        run->StepFrames(5);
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
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
}

TEST_F(CrossPromoTest, EntriesRotateAndTheRunningAppDecidesTheSwitch)
{
    WriteBuiltIn(R"({"data_version": 1})");
    JsonValue doc = {{"data_version", 3}, {"a", Entry("https://e.org/a.png")}, {"b", Entry("https://e.org/b.png")},
        {"c", Entry("https://e.org/c.png")}, {"off", Entry("https://e.org/o.png")}};
    doc["off"]["enabled_android"] = "false";
    doc["ours"] = {{"ios_bundle_id", "org.inkfish.math"}, {"enable_cross_promo", 0}};
    std::ofstream(contentDir / "crosspromo.json") << doc.dump();
    StartServices();
    std::vector<std::string> keys = {Promo().GetCurrentKey()};
    for (int i = 0; i < 3; ++i)
    {
        Promo().PreloadNext();
        keys.push_back(Promo().GetCurrentKey());
    }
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
        FAIL() << "nothing called " << name << " on screen";
    };
    const auto answer = [&](bool right) {
        for (int slot = 0; slot < ParentalGate::kAnswerCount; ++slot)
            if ((gate.offeredAnswer(slot) == gate.expectedAnswer()) == right)
                return ui->Tap(UiTest::PointInRect(gate.answerButtons[static_cast<std::size_t>(slot)]->transform(),
                    {0.5f, 0.5f}));
    };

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
        dialog.Hide();
    }
    EXPECT_THAT(opened, ::testing::ElementsAre("https://apps.example.org/shells"));
    EXPECT_EQ(Events("crosspromo_click").size(), 2u);
}
} // namespace
