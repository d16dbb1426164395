#pragma once
/// The tutorial's screens: the tutorial panel over the main screen with its steps, the age
/// panel (also opened from the settings screen), the skill test with its questions from
/// content/onboarding/skill-test.json, and the recommendation panel. Reference-canvas units.

#include <vector>

class GameObject;
class LessonPanel;
class PanelAge;
class PanelBestPlaceToStart;
class PanelTestSkills;
class PanelTutorial;
class PersonalHandwriting;
class SettingsPanel;
class ShapeTextures;

namespace TutorialScreen
{
/// What Build made (all owned by the scene).
struct Built
{
    PanelTutorial* tutorial = nullptr;
    PanelAge* age = nullptr;
    PanelTestSkills* test = nullptr;
    PanelBestPlaceToStart* bestPlace = nullptr;
};

/// Builds the tutorial screens as the last children of `canvas` (so they cover what is
/// there). `lessons` are the main screen's lesson buttons (the milestones name them by id; when
/// empty every id is taken on trust) and `settings` the settings screen (its age line and
/// change button use the age panel, which is built hidden); `settings` may be null. The
/// tutorial panel is built hidden: PanelTutorial::Initialize shows it.
Built Build(GameObject* canvas, ShapeTextures& shapes, const std::vector<LessonPanel*>& lessons,
    SettingsPanel* settings);
/// The fields of `built` match the child's own handwriting from `handwriting` (which must
/// outlive them) too, and the practice fields learn every digit read as the one they ask for.
void UsePersonalHandwriting(const Built& built, PersonalHandwriting& handwriting);
} // namespace TutorialScreen
