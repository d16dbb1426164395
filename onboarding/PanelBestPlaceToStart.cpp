#include "onboarding/PanelBestPlaceToStart.h"

void PanelBestPlaceToStart::Awake() {}
void PanelBestPlaceToStart::Show(const PanelTestSkills::SkillTestInfo&) {}
void PanelBestPlaceToStart::OnClosePressed() {}
