#include "onboarding/PanelAge.h"

using namespace Scrivio::InkMatch;

void PanelAge::Awake() {}
void PanelAge::OnEnable() {}
void PanelAge::Update() {}
void PanelAge::OnAgeStartDrawing(GlyphDrawInput&) {}
void PanelAge::OnAgeEndDrawing(GlyphDrawInput&) {}
void PanelAge::OnAgeDrawn(int, GlyphMatchPtr) {}
void PanelAge::OnClearPressed() {}
void PanelAge::OnAgeChanged() {}
int PanelAge::ShownAge() const { return kUnwrittenAge; }
Text* PanelAge::LabelOf(const GlyphDrawInput*) const { return nullptr; }
