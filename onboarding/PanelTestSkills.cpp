#include "onboarding/PanelTestSkills.h"

using namespace Scrivio::InkMatch;

void PanelTestSkills::Awake() {}
void PanelTestSkills::OnEnable() {}
void PanelTestSkills::Update() {}
void PanelTestSkills::OnNumberStartDrawing(GlyphDrawInput&) {}
void PanelTestSkills::OnNumberEndDrawing(GlyphDrawInput&) {}
void PanelTestSkills::OnNumberDrawn(int, GlyphMatchPtr) {}
void PanelTestSkills::OnClearPressed() {}
void PanelTestSkills::ClearDrawing(bool) {}
void PanelTestSkills::OnCheckButtonPressed() {}
void PanelTestSkills::OnSkipButtonPressed() {}
void PanelTestSkills::SkipTest() {}
std::string PanelTestSkills::AnswerText() const { return {}; }
Text* PanelTestSkills::LabelOf(const GlyphDrawInput*) const { return nullptr; }
void PanelTestSkills::ShowQuestion() {}
void PanelTestSkills::PlaySound(const Ref<SoundContaner>&) {}
