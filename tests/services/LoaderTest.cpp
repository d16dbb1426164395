/*
 * Plays the loader scene from the logo through the privacy popup to the "game" scene, tapping the
 * interface by position and stepping frames. StartLoader() builds the scene and registers a small
 * "game" scene whose MainScreen object shows that loading has finished. The loader's layer lives
 * in the persistent scene and disappears once the game is in place, so the path helpers work only
 * until then. What the tests check is the saved acceptance flag, the log and the active scene.
 */
#include "services/Loader.h"

#include "menus/ParentalGate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/device/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/system/Application.h"
#include "services/FirebaseSystem.h"
#include "services/GameInterface.h"
#include "services/LoaderScene.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

using HyperCasual::Loader;

namespace
{
/// Past the logo animation, in seconds.
constexpr float kAfterLogoSeconds = 3.0f;

class LoaderTest : public ServicesFixture
{
protected:
    // Sets the popup option while the scene is being built, before the loader gets its first frame
    // and has to choose between popup and game.
    void StartLoader(bool usePrivacyPopup = true)
    {
        WriteBuiltIn(R"({"data_version": 10})");
        StartUiScene([usePrivacyPopup](Scene& scene) {
            HyperCasual::BuildLoaderScene(scene, "game");
            scene.FindRoot("LoaderLayer")->Find("Loader")->GetComponent<Loader>()->usePrivacyPopup = usePrivacyPopup;
        }, HyperCasual::kLoaderSceneName);
        // Registering after the start is early enough, since "game" is asked for only once the
        // logo is over.
        SceneManager::Register("game", [](Scene& scene) { scene.CreateGameObject("MainScreen"); });
    }

    // Looks the layer up anew on each call, because it goes away after the load; null then means
    // that the loader has finished.
    GameObject* Layer() const
    {
        Scene* persistent = SceneManager::GetPersistentScene();
        return persistent ? persistent->FindRoot("LoaderLayer") : nullptr;
    }
    Loader* LoaderComponent() const { return Layer() ? Layer()->Find("Loader")->GetComponent<Loader>() : nullptr; }
    // Needs a living layer, as do the helpers below that build on it.
    GameObject* Named(const std::string& path) const { return Layer()->Find(path); }
    GameObject* AcceptButton() const { return Named("Popups/PrivacyPanel/PrivacyAcceptButton"); }
    GameObject* ToggleObject() const { return Named("Popups/PrivacyPanel/PrivacyToggle"); }
    GameObject* ToggleBox() const { return Named("Popups/PrivacyPanel/PrivacyToggle/Box"); }
    GameObject* ToggleSentence() const { return Named("Popups/PrivacyPanel/PrivacyToggle/Label"); }

    // Taps the middle of the object's rectangle, (0.5, 0.5) of its size, so the input takes the
    // way of a real touch.
    void TapObject(GameObject* object) { ui->Tap(UiTest::PointInRect(object->transform(), {0.5f, 0.5f})); }

    bool MainScreenLoaded() const
    {
        Scene* active = SceneManager::GetActiveScene();
        return active && active->FindRoot("MainScreen") != nullptr;
    }
};

TEST_F(LoaderTest, FirstStartShowsThePopupAndAcceptingLoadsTheGame)
{
    StartLoader();
    run->StepSeconds(1.0f);
    EXPECT_FALSE(LoaderComponent()->isShowingPrivacy()); // still the logo
    // Completes the three seconds: 1.0 has passed already, and 3.0 - 1.0 = 2.0 remain.
    run->StepSeconds(kAfterLogoSeconds - 1.0f);
    ASSERT_TRUE(LoaderComponent()->isShowingPrivacy());
    EXPECT_TRUE(run->log.Has("Firebase: Log event privacy_shown"));
    EXPECT_TRUE(Named("Popups/PrivacyPanel")->activeInHierarchy());
    // The toggle starts off, so the panel is visible while its accept button is not.
    EXPECT_FALSE(AcceptButton()->activeSelf());
    EXPECT_EQ(Named("Loader/Title")->GetComponent<Text>()->text, "Inkfish Math");
    EXPECT_THAT(Named("Popups/PrivacyPanel/Body")->GetComponent<Text>()->text, ::testing::StartsWith("Inkfish Math keeps"));

    // The play button follows the toggle, both ways; the box and the sentence both toggle.
    TapObject(ToggleBox());
    EXPECT_TRUE(ToggleObject()->GetComponent<Toggle>()->isOn());
    EXPECT_TRUE(AcceptButton()->activeSelf());
    TapObject(ToggleSentence());
    EXPECT_FALSE(AcceptButton()->activeSelf());
    // The third tap leaves the toggle on again (on, off, on), which the accept tap near the end of
    // the test depends on.
    TapObject(ToggleBox());
    run->StepFrames(2);

    // The policy page opens only once a grown-up answered the parental gate.
    std::vector<std::vector<std::string>> opened;
    // Records the command instead of opening a browser, and returns true for success. It refers to
    // the local `opened`, so it is taken out again after the gate is answered.
    Application::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    TapObject(Named("Popups/PrivacyPanel/PrivacyPolicyLink"));
    ParentalGate* gate = ParentalGate::Find();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_TRUE(opened.empty());
    // The right answer has no fixed slot, so the loop looks for the one that offers it and taps
    // that button.
    for (int slot = 0; slot < ParentalGate::kAnswerCount; ++slot)
        if (gate->offeredAnswer(slot) == gate->expectedAnswer())
            TapObject(gate->answerButtons[static_cast<std::size_t>(slot)]->gameObject());
    Application::SetLauncher({});
    EXPECT_FALSE(gate->IsOpen());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].back(), HyperCasual::GameInterface::Instance()->urlPrivacy);
    // Reading the policy is not consent: the game must not start loading from it.
    EXPECT_FALSE(LoaderComponent()->isLoading());

    TapObject(AcceptButton());
    // The flag is stored by the tap itself, before the load, which takes further frames.
    EXPECT_EQ(store->GetInt(Loader::kPrivacyAcceptedKey, 0), 1);
    EXPECT_FALSE(LoaderComponent()->isShowingPrivacy());
    ASSERT_TRUE(StepUntil([&] { return Layer() == nullptr; }));
    EXPECT_TRUE(MainScreenLoaded());
    EXPECT_NE(HyperCasual::GameInterface::Instance(), nullptr); // the services survived the load
    EXPECT_TRUE(run->log.Has("services config version=10 source=built-in"));
    const auto lines = run->log.Lines();
    // Gives the index of the first equal line, or the number of lines if there is none. Acceptance
    // has to be logged before the first screen of the load.
    const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(at("Firebase: Log event privacy_accepted"), at("Firebase: Set Active screen name load_firstscene / loader"));
    EXPECT_THAT(Events("privacy_accepted"), ::testing::SizeIs(1));
}

// A stored 1 from an earlier run skips the popup: no "privacy_shown" is logged and no tap is
// needed.
TEST_F(LoaderTest, AcceptedBeforeGoesStraightFromTheLogoToTheGame)
{
    store->SetInt(Loader::kPrivacyAcceptedKey, 1);
    StartLoader();
    run->StepSeconds(kAfterLogoSeconds);
    EXPECT_FALSE(run->log.Contains("privacy_shown"));
    ASSERT_TRUE(StepUntil([&] { return MainScreenLoaded() && Layer() == nullptr; }));
    EXPECT_TRUE(run->log.Has("services config version=10 source=built-in"));
}

TEST_F(LoaderTest, WithoutThePopupOptionTheFlagIsIgnored)
{
    StartLoader(false);
    run->StepSeconds(kAfterLogoSeconds);
    EXPECT_FALSE(run->log.Contains("privacy_shown"));
    ASSERT_TRUE(StepUntil([&] { return MainScreenLoaded(); }));
    // With the option off the game loads without consent being asked, so none may be recorded
    // either.
    EXPECT_FALSE(store->HasKey(Loader::kPrivacyAcceptedKey));
}

// A match of 0 scales by width and 1 by height. The square 800x800 counts as not landscape and
// stays at 0; 1024x768 is wider than high and gives 1.
TEST_F(LoaderTest, OnlyALandscapeScreenSwitchesThePopupScalerToHeight)
{
    struct Row
    {
        int width, height;
        float match;
    };
    for (const Row row : {Row{768, 1024, 0.0f}, Row{800, 800, 0.0f}, Row{1024, 768, 1.0f}})
    {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        StartLoader();
        // Set after the start, so the loader has to notice the new size in a running frame.
        Screen::Set(ScreenInfo{row.width, row.height, 96.0f});
        run->StepFrames(1);
        EXPECT_FLOAT_EQ(Layer()->GetComponent<CanvasScaler>()->matchWidthOrHeight, row.match);
        // Ends this run, so that the next row starts with a new loader.
        StopServices();
    }
}
} // namespace
