#include "onboarding/PanelTutorial.h"

using namespace Scrivio::InkMatch;

void PanelTutorial::Awake() {}
void PanelTutorial::OnEnable() {}
void PanelTutorial::Update() {}
void PanelTutorial::Initialize() {}
void PanelTutorial::OnIntroPanelOkPressed() {}
void PanelTutorial::OnStartDrawing(GlyphDrawInput&) {}
void PanelTutorial::OnEndDrawing(GlyphDrawInput&) {}
void PanelTutorial::OnNumberDrawn(int, GlyphMatchPtr) {}
void PanelTutorial::ClearDrawing() {}
void PanelTutorial::SkipDrawTutorial() {}
void PanelTutorial::ShowAgePanel() {}
void PanelTutorial::ShowWhatToLearnPanel() {}
void PanelTutorial::OnWhatToLearnToggled(Toggle*) {}
void PanelTutorial::OnWhatToLearnConfirmed() {}
void PanelTutorial::OnWhatToLearnSkipped() {}
void PanelTutorial::OnGetReadyConfirmed() {}
void PanelTutorial::OnDone() {}
void PanelTutorial::StartGame() {}
bool PanelTutorial::IsFieldDone(int) const { return false; }
void PanelTutorial::RefreshHints() {}
void PanelTutorial::PlaySound(const Ref<SoundContaner>&) {}
int PanelTutorial::FieldIndex(const GlyphDrawInput*) const { return -1; }
