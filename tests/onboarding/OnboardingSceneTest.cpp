/*
 * Sets up the game scene for the onboarding tests and plays the child's hand in it. SetUp() must
 * install the store, the audio device, the content folder and the digit templates before
 * LoadGame() builds the scene and looks up its panels. Presses and digits then go in as pointer
 * input, each followed by a wait long enough for the game to react. TutorialEvents() and Shown()
 * read back the results.
 */
#include "tests/onboarding/OnboardingSceneTest.h"

#include <filesystem>

#include "app/GameScene.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "services/FirebaseSystem.h"
#include "services/GameInterface.h"
#include "tests/exams/ExamTestSupport.h"

using namespace Scrivio::InkMatch;

namespace
{
// The cast waits 0.5 s after the finger lifts; a little more makes it certain.
constexpr float kCastSeconds = 0.6f;
// A panel pops in over 0.25 s after it opens; the hand waits for it to stand still.
constexpr float kSettleSeconds = 0.3f;
} // namespace

PanelTestSkills::SkillTestInfo Question(std::string text, int result)
{
    // Only the text and the result are set; the remaining fields, such as the milestone content,
    // keep their defaults.
    PanelTestSkills::SkillTestInfo info;
    info.question = std::move(text);
    info.result = result;
    return info;
}

void OnboardingSceneTest::SetUp()
{
    SettingsStore::Install(SettingsStore::InMemory());
    // The device is a member of the fixture and is only lent here, so TearDown() has to take it
    // back before the fixture is destroyed.
    AudioDevice::SetCurrent(&audio);
    Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
    digits = LoadDigitTemplates();
    ASSERT_NE(digits, nullptr);
}

void OnboardingSceneTest::TearDown()
{
    // The scene ends while the store and audio device it uses are still installed.
    Shutdown();
    AudioDevice::SetCurrent(nullptr);
    Resources::SetContentFolder({});
    SettingsStore::Install(nullptr);
}

void OnboardingSceneTest::LoadGame()
{
    Load(
        [](Scene& s) {
            GameObject* services = s.CreateGameObject("Services");
            services->AddComponent<HyperCasual::GameInterface>();
            services->AddComponent<HyperCasual::FirebaseSystem>();
            BuildGameScene(s);
        },
        "game");
    StepSeconds(kSettleSeconds);
    // The search includes inactive objects, because panels such as the age panel are still hidden
    // at the start.
    tutorial = Object::FindObjectOfType<PanelTutorial>(true);
    age = Object::FindObjectOfType<PanelAge>(true);
    test = Object::FindObjectOfType<PanelTestSkills>(true);
    bestPlace = Object::FindObjectOfType<PanelBestPlaceToStart>(true);
    ASSERT_TRUE(tutorial && age && test && bestPlace);
}

void OnboardingSceneTest::Press(const Button* button)
{
    ASSERT_NE(button, nullptr);
    // Reports a hidden button by name; a tap on its place would otherwise hit nothing or something
    // else, and the test would fail later for an unclear reason.
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->gameObject()->name << " is hidden";
    Tap(UiTest::PointInRect(button->transform(), {0.5f, 0.5f}));
    StepSeconds(kSettleSeconds);
}

void OnboardingSceneTest::Press(const Toggle* toggle)
{
    ASSERT_NE(toggle, nullptr);
    Tap(UiTest::PointInRect(toggle->transform(), {0.5f, 0.5f}));
    StepSeconds(kSettleSeconds);
}

void OnboardingSceneTest::WriteNow(GlyphDrawInput* field, int digit)
{
    ASSERT_NE(field, nullptr);
    WriteDigit(*this, *digits, field->transform(), digit);
}

void OnboardingSceneTest::Write(GlyphDrawInput* field, int digit)
{
    WriteNow(field, digit);
    // Without this wait the digit would still be pending when the caller checks the field.
    StepSeconds(kCastSeconds);
}

std::vector<std::string> OnboardingSceneTest::TutorialEvents() const
{
    std::vector<std::string> events;
    const std::string prefix = "Log event custom_";
    for (const std::string& line : log.Lines())
        if (const auto at = line.find(prefix); at != std::string::npos)
        {
            // Keeps what follows the prefix: "Log event custom_Tutorial1_DrawPassed" gives
            // "Tutorial1_DrawPassed". Custom events that do not begin with "Tutorial" are dropped.
            const std::string name = line.substr(at + prefix.size());
            if (name.rfind("Tutorial", 0) == 0)
                events.push_back(name);
        }
    return events;
}

bool OnboardingSceneTest::Shown(const Ref<GameObject>& object)
{
    // A null reference counts as not shown, and so does an active object under a hidden parent.
    return object && object->activeInHierarchy();
}

bool OnboardingSceneTest::Shown(const Component* component)
{
    return component && component->gameObject()->activeInHierarchy();
}
