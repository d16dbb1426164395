#include "onboarding/TutorialScreen.h"

TutorialScreen::Built TutorialScreen::Build(GameObject*, ShapeTextures&, const std::vector<LessonPanel*>&, GameObject*,
    SettingsPanel*)
{
    return {};
}
