#pragma once
// The game scene with its services, on a fresh store, as a child meets it at the first start:
// the tutorial over the main screen. A hand presses buttons and toggles and writes digits into
// the drawing fields as pointer drags along the strokes of the shipped digit templates.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "onboarding/PanelAge.h"
#include "onboarding/PanelBestPlaceToStart.h"
#include "onboarding/PanelTestSkills.h"
#include "onboarding/PanelTutorial.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "recognition/core/GlyphSet.h"
#include "tests/support/UiTestHelpers.h"

class OnboardingSceneTest : public UiSceneTest
{
protected:
    PanelTutorial* tutorial = nullptr;
    PanelAge* age = nullptr;
    PanelTestSkills* test = nullptr;
    PanelBestPlaceToStart* bestPlace = nullptr;
    std::shared_ptr<Scrivio::InkMatch::GlyphSet> digits;
    /// Plays nothing but keeps time, so a test sees which sounds play (every clip lasts 2 s).
    SilentAudioDevice audio{{}, [](const std::filesystem::path&) { return std::optional<double>(2.0); }};

    void SetUp() override;
    void TearDown() override;

    /// Builds the game scene (with a services object, so analytics events are logged) on the
    /// installed store and runs until the first panel has popped in.
    void LoadGame();
    /// Taps the middle of the button or toggle, then waits until a panel it opens has popped in.
    void Press(const Button* button);
    void Press(const Toggle* toggle);
    /// Drags digit `digit` through `field` and waits until its cast was judged.
    void Write(Scrivio::InkMatch::GlyphDrawInput* field, int digit);
    /// Drags digit `digit` through `field` without waiting.
    void WriteNow(Scrivio::InkMatch::GlyphDrawInput* field, int digit);
    /// The custom analytics events of the onboarding logged so far, in order.
    std::vector<std::string> TutorialEvents() const;
    static bool Shown(const Ref<GameObject>& object);
    static bool Shown(const Component* component);
};

/// A skill-test question.
PanelTestSkills::SkillTestInfo Question(std::string text, int result);
