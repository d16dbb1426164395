/*
 * Drives the settings page and its parental gate with simulated taps, then checks what reached the
 * settings store, the mixers, the event log and the launcher. The fixture installs an in-memory
 * store and a launcher that records each command in `opened` instead of starting it. A test that
 * needs saved values writes them to the store before Build(), because building initialises the
 * panel from them. Tests that tap the page call Open() after Build(), since taps need the page to
 * be active.
 */
#include "menus/SettingsScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exams/internal/ShapeTextures.h"
#include "exams/PersonalHandwriting.h"
#include "menus/ForgetHandwriting.h"
#include "menus/ParentalGate.h"
#include "menus/SettingsPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "platform/system/Application.h"
#include "progress/SaveKeys.h"
#include "services/FirebaseSystem.h"
#include "services/GameInterface.h"
#include "tests/support/UiTestHelpers.h"

namespace
{
// The start value of 1 dB matches none of the levels the tests expect (0 and -80), so a failed
// read cannot pass for a right one.
float VolumeDb(AudioMixer& mixer)
{
    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("Volume", value));
    return value;
}

class SettingsScreenTest : public UiSceneTest
{
protected:
    void SetUp() override
    {
        // The store in place before the test is kept here and handed back in TearDown().
        _previousStore = SettingsStore::Install(SettingsStore::InMemory());
        Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
        // Returning true reports a successful launch to the caller.
        Application::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        });
        // Loud mixers, so that a test sees the panel set them.
        AudioMixer::Sounds().SetFloat("Volume", 7.0f);
        AudioMixer::Music().SetFloat("Volume", 7.0f);
    }
    void TearDown() override
    {
        // The scene goes first, while the store, launcher and content folder it was built with are
        // still in place.
        Shutdown();
        // The recording launcher captures this fixture, so it must not stay installed once the
        // fixture is gone.
        Application::SetLauncher({});
        // The mixers are shared by the whole process, so the levels a test leaves would carry over
        // into the next one.
        AudioMixer::Sounds().SetFloat("Volume", 0.0f);
        AudioMixer::Music().SetFloat("Volume", 0.0f);
        Resources::SetContentFolder({});
        SettingsStore::Install(std::move(_previousStore));
    }

    /// The settings page as the game scene makes it, initialised and shown.
    void Build()
    {
        Load([this](Scene& scene) {
            GameObject* services = scene.CreateGameObject("Services");
            services->AddComponent<HyperCasual::GameInterface>();
            services->AddComponent<HyperCasual::FirebaseSystem>();
            GameObject* canvas = UiTest::CreateCanvas(scene);
            auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
            page = canvas->CreateChild("Settings Page");
            page->transform().StretchToParent();
            panel = SettingsScreen::Build(page, *shapes);
            // The gate is built on the canvas and not inside the page, so a test can use it
            // without calling Open().
            gate = ParentalGate::Build(canvas);
        });
        // Runs after the scene has loaded. Anything a test wants the panel to start from must be
        // in the store by now.
        panel->Initialize();
        StepFrames(1);
    }

    void Open()
    {
        // Activation is what logs the screen event: the first test finds no custom event before it
        // and exactly one after.
        page->SetActive(true);
        StepFrames(1);
    }

    // The tap is aimed at the middle of the component's rectangle and takes the pointer's way in,
    // so no handler is called directly.
    void TapObject(const Component& component) { Tap(UiTest::PointInRect(component.transform(), {0.5f, 0.5f})); }

    // Counts by the text that follows the prefix. "Music_Mute" does not also count "Music_Unmute",
    // as the two differ right after the underscore.
    int EventCount(const std::string& event) const { return log.Count("Log event custom_" + event); }

    /// Taps the gate's button that offers the expected product (or, when `right` is false, another).
    void AnswerGate(bool right)
    {
        // Taps the first slot whose "is it the product" equals `right`. Say the product is 42 and
        // the slots offer 36, 42 and 48: true taps the second slot, false the first.
        for (int slot = 0; slot < ParentalGate::kAnswerCount; ++slot)
            if ((gate->offeredAnswer(slot) == gate->expectedAnswer()) == right)
            {
                TapObject(*gate->answerButtons[static_cast<std::size_t>(slot)]);
                return;
            }
        // This failure does not stop the test, so the checks after the call still run.
        ADD_FAILURE() << "no button offers the " << (right ? "right" : "a wrong") << " answer";
    }

    // Build() fills these three in; they point into the scene and are of no use after Shutdown().
    GameObject* page = nullptr;
    SettingsPanel* panel = nullptr;
    ParentalGate* gate = nullptr;
    // One entry for each launch, holding the program and its arguments in order.
    std::vector<std::vector<std::string>> opened;

private:
    std::unique_ptr<SettingsStore> _previousStore;
};

TEST_F(SettingsScreenTest, FreshInstallPlaysBothGroupsAndLogsNothingUntilOpened)
{
    Build();
    EXPECT_TRUE(panel->soundToggle->isOn());
    EXPECT_TRUE(panel->musicToggle->isOn());
    // SetUp() left both mixers at 7 dB, so 0 dB here can only come from the panel.
    EXPECT_FLOAT_EQ(VolumeDb(AudioMixer::Sounds()), 0.0f);
    EXPECT_FLOAT_EQ(VolumeDb(AudioMixer::Music()), 0.0f);
    EXPECT_EQ(panel->ageText->text, "4 years old");
    // No age panel exists yet: its change button stays hidden.
    EXPECT_FALSE(panel->editAgeButton->gameObject()->activeSelf());
    EXPECT_EQ(log.Count("Log event custom_"), 0);

    Open();
    EXPECT_EQ(log.Count("Log event custom_Screen[Open:Settings]"), 1);
}

TEST_F(SettingsScreenTest, TappingTheSwitchesSavesMutesTheMixerAndLogs)
{
    Build();
    Open();

    TapObject(*panel->musicToggle);
    EXPECT_FALSE(panel->musicToggle->isOn());
    // The key holds the mute, the reverse of the switch: switching off saves 1. The default of -1
    // would show that nothing was saved.
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::MuteMusic, -1), 1);
    EXPECT_FLOAT_EQ(VolumeDb(AudioMixer::Music()), -80.0f);
    // The two groups are independent: muting the music leaves the sounds at full level.
    EXPECT_FLOAT_EQ(VolumeDb(AudioMixer::Sounds()), 0.0f);
    EXPECT_EQ(EventCount("Music_Mute"), 1);

    TapObject(*panel->soundToggle);
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::MuteSounds, -1), 1);
    // Both off: nothing is heard.
    EXPECT_EQ(AudioMixer::Sounds().gain(), 0.0f);
    // Converting -80 dB by the usual formula gives 10^(-80/20) = 0.0001, so a gain of exactly 0
    // shows that this level counts as silence.
    EXPECT_EQ(AudioMixer::Music().gain(), 0.0f);
    EXPECT_EQ(EventCount("Sound_Mute"), 1);

    // Switching back on writes 0 rather than removing the key, which the -1 default below tells
    // apart.
    TapObject(*panel->musicToggle);
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::MuteMusic, -1), 0);
    EXPECT_FLOAT_EQ(VolumeDb(AudioMixer::Music()), 0.0f);
    EXPECT_EQ(EventCount("Music_Unmute"), 1);
}

TEST_F(SettingsScreenTest, SavedSwitchesApplyAtStartWithoutRaisingTheHandlers)
{
    // Written before Build(), so that the panel meets them as values saved by an earlier run.
    SettingsStore::Current().SetInt(SaveKeys::MuteSounds, 1);
    SettingsStore::Current().SetInt(SaveKeys::Age, 7);
    Build();
    EXPECT_FALSE(panel->soundToggle->isOn());
    EXPECT_TRUE(panel->musicToggle->isOn());
    EXPECT_FLOAT_EQ(VolumeDb(AudioMixer::Sounds()), -80.0f);
    EXPECT_FLOAT_EQ(VolumeDb(AudioMixer::Music()), 0.0f);
    EXPECT_EQ(panel->ageText->text, "7 years old");

    // Setting the switches again to what they show raises no handler.
    panel->UpdateSettings();
    panel->Initialize();
    EXPECT_EQ(log.Count("Log event custom_"), 0);
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::MuteSounds, -1), 1);
}

TEST_F(SettingsScreenTest, SupportOpensOnlyAfterTheRightAnswer)
{
    Build();
    Open();
    TapObject(*panel->customerSupportButton);
    // The press is logged before the question is answered, so it counts even if the gate then
    // turns the visitor away.
    EXPECT_EQ(log.Count("Log event custom_ButtonPressed[CustomerSuppoer:SettingsScreen]"), 1);
    ASSERT_TRUE(gate->IsOpen());
    EXPECT_TRUE(opened.empty());

    AnswerGate(true);
    EXPECT_FALSE(gate->IsOpen());
    ASSERT_EQ(opened.size(), 1u);
    // The address is one argument of its own, with the space in the subject written as %20.
    EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "mailto:help@inkfish.org?subject=Inkfish%20Math"}));
}

TEST_F(SettingsScreenTest, AWrongAnswerOrATapBesideTheCardClosesTheGate)
{
    Build();
    Open();
    TapObject(*panel->customerSupportButton);
    AnswerGate(false);
    EXPECT_FALSE(gate->IsOpen());

    TapObject(*panel->customerSupportButton);
    ASSERT_TRUE(gate->IsOpen());
    Tap(CanvasPoint({60.0f, 60.0f})); // the dimmed corner, away from the card
    EXPECT_FALSE(gate->IsOpen());
    // Covers both attempts above: neither the wrong answer nor the tap outside launched anything.
    EXPECT_TRUE(opened.empty());
}

TEST_F(SettingsScreenTest, GateAsksAnAdultQuestionAnewEachTime)
{
    Build();
    std::set<std::string> questions;
    for (int i = 0; i < 8; ++i)
    {
        const std::string before = gate->question();
        // Asks with an empty callback and never answers, so each round replaces a question that is
        // still open.
        gate->Ask({});
        SCOPED_TRACE(gate->question());
        EXPECT_NE(gate->question(), before);
        questions.insert(gate->question());
        // Words, not digits, and a product beyond small sums.
        EXPECT_EQ(gate->question().find_first_of("0123456789"), std::string::npos);
        // Both factors are at least kSmallestFactor, so the product cannot be less than its
        // square.
        EXPECT_GE(gate->expectedAnswer(), ParentalGate::kSmallestFactor * ParentalGate::kSmallestFactor);
        std::set<int> offers;
        for (int slot = 0; slot < ParentalGate::kAnswerCount; ++slot)
            offers.insert(gate->offeredAnswer(slot));
        // A set drops duplicates, so a full-sized set means that all offers differ. Together with
        // the next check, exactly one button is right, which AnswerGate() relies on.
        EXPECT_EQ(offers.size(), static_cast<std::size_t>(ParentalGate::kAnswerCount));
        EXPECT_EQ(offers.count(gate->expectedAnswer()), 1u);
    }
    // Being unlike the one before would also hold for two questions taking turns; more than three
    // different ones in eight rounds rules that out.
    EXPECT_GT(questions.size(), 3u);
}

TEST_F(SettingsScreenTest, GateRefusesAddressesThatAreNotMailOrWeb)
{
    Build();
    // These are schemes other than mail and web, and mail or web addresses that lack a usable
    // recipient or host. A refusal returns false and leaves the gate closed.
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "mailto:", "mailto:nobody", "", "https://"})
    {
        SCOPED_TRACE(address);
        EXPECT_FALSE(gate->AskToOpen(address));
        EXPECT_FALSE(gate->IsOpen());
    }
    EXPECT_TRUE(gate->AskToOpen("https://inkfish.org/math/help"));
    EXPECT_TRUE(gate->IsOpen());
}
// A grown-up past the gate confirms, and what the game learned from the child's drawings is
// gone; a wrong answer or "Keep" leaves it.
TEST_F(SettingsScreenTest, ForgettingTheHandwritingNeedsTheGateAndAConfirmation)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("inkfish-forget-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / PersonalHandwriting::kFileName;
    PersonalHandwriting store(file);
    // The checks below only ask whether the file exists, so its content does not matter.
    std::ofstream(file) << "{}"; // what the store would have written
    Build();
    Open();
    ForgetHandwriting* forget = Object::FindObjectOfType<ForgetHandwriting>();
    ASSERT_NE(forget, nullptr);
    // Points the button at the test's own store, so that forgetting deletes the temporary file.
    forget->handwriting = &store;
    ASSERT_FALSE(forget->IsConfirming());

    TapObject(*forget->button);
    ASSERT_TRUE(gate->IsOpen());
    AnswerGate(false);
    EXPECT_FALSE(forget->IsConfirming()) << "a wrong answer reached the confirmation";

    // Each of the three rounds has to pass the gate anew; an earlier right answer does not carry
    // over.
    TapObject(*forget->button);
    AnswerGate(true);
    ASSERT_TRUE(forget->IsConfirming());
    TapObject(*forget->keepButton);
    EXPECT_FALSE(forget->IsConfirming());
    EXPECT_TRUE(std::filesystem::exists(file)) << "kept, yet removed";

    TapObject(*forget->button);
    AnswerGate(true);
    ASSERT_TRUE(forget->IsConfirming());
    TapObject(*forget->forgetButton);
    EXPECT_FALSE(forget->IsConfirming());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(forget->word->text, ForgetHandwriting::kDoneWord);
    EXPECT_EQ(log.Count("Settings: the learned handwriting was forgotten"), 1);
    // The done word stays for kDoneSeconds and then gives way to the button's usual word; half a
    // second more clears the boundary.
    StepSeconds(ForgetHandwriting::kDoneSeconds + 0.5f);
    EXPECT_EQ(forget->word->text, ForgetHandwriting::kButtonWord);
    std::filesystem::remove_all(folder);
}
} // namespace
