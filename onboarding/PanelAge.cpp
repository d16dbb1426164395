#include "onboarding/PanelAge.h"

#include <string>

#include "menus/SettingsPanel.h"
#include "onboarding/internal/OnboardingFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"

using namespace Scrivio::InkMatch;
using OnboardingFields::IsShown;

namespace
{
void SetLabelShown(Text* label, bool shown)
{
    if (label)
        label->gameObject()->SetActive(shown);
}

void ResetLabel(Text* label)
{
    if (!label)
        return;
    label->text = "0";
    label->SetVerticesDirty();
    label->gameObject()->SetActive(false);
}
} // namespace

void PanelAge::Awake()
{
    // Bound once, not at every opening: the settings screen opens the panel again and again,
    // and each confirmation must store the age once.
    if (Button* button = confirmAgeButton.get())
        _confirm = button->onClick.Subscribe([this] { OnAgeChanged(); });
    if (Button* button = closeButton.get())
        _close = button->onClick.Subscribe([this] { OnClosePressed(); });
}

void PanelAge::OnEnable()
{
    SetLabelShown(ageDrawnText1.get(), false);
    SetLabelShown(ageDrawnText2.get(), false);
    // Opened again (from the settings), the panel starts empty: strokes left waiting for a cast
    // when it was confirmed must not turn up as a digit now.
    OnboardingFields::ClearInk(ageDrawnInput1.get());
    OnboardingFields::ClearInk(ageDrawnInput2.get());
    _writing.Reset();
    if (Button* clear = buttonClear.get())
        clear->gameObject()->SetActive(false);
    if (Button* close = closeButton.get())
        close->gameObject()->SetActive(mayClose && mayClose());
}

Text* PanelAge::LabelOf(const GlyphDrawInput* input) const
{
    if (!input)
        return nullptr;
    if (input == ageDrawnInput1.get())
        return ageDrawnText1.get();
    if (input == ageDrawnInput2.get())
        return ageDrawnText2.get();
    return nullptr;
}

void PanelAge::OnAgeStartDrawing(GlyphDrawInput& input)
{
    SetLabelShown(LabelOf(&input), false);
    _writing.StartDrawing(input);
}

void PanelAge::OnAgeEndDrawing(GlyphDrawInput& input)
{
    _writing.EndDrawing(input);
}

void PanelAge::Update()
{
    _writing.Update(Time::deltaTime(), ageDrawnInput1.get(), ageDrawnInput2.get(), scalingUpSpeed);
}

void PanelAge::OnAgeDrawn(int index, GlyphMatchPtr match)
{
    (void)index;
    const int number = OnboardingFields::MatchedNumber(match);
    if (number < 0)
        return;
    OnboardingFields::ShowDigit(LabelOf(_writing.currentDrawInput()), number, kNumberAnimationState);
    if (Button* clear = buttonClear.get())
    {
        const Button* confirm = confirmAgeButton.get();
        clear->gameObject()->SetActive(confirm && confirm->gameObject()->activeInHierarchy());
    }
}

void PanelAge::OnClearPressed()
{
    OnboardingFields::ClearInk(ageDrawnInput1.get());
    OnboardingFields::ClearInk(ageDrawnInput2.get());
    ResetLabel(ageDrawnText1.get());
    ResetLabel(ageDrawnText2.get());
    if (Button* clear = buttonClear.get())
        clear->gameObject()->SetActive(false);
}

void PanelAge::OnClosePressed()
{
    gameObject()->SetActive(false);
}

int PanelAge::ShownAge() const
{
    std::string text;
    if (const Text* left = ageDrawnText1.get(); IsShown(left))
        text += left->text;
    if (const Text* right = ageDrawnText2.get(); IsShown(right))
        text += right->text;
    if (text.empty())
        return kUnwrittenAge;
    // The labels hold single digits the panel itself wrote; anything else reads as unwritten.
    int age = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return kUnwrittenAge;
        age = age * 10 + (c - '0');
    }
    return age;
}

void PanelAge::OnAgeChanged()
{
    // A digit written just before the press counts: its strokes are read now, not lost.
    _writing.CastPending();
    const int age = ShownAge();
    SettingsStore& store = SettingsStore::Current();
    {
        // The age and its flag together: a kill between them keeps neither.
        SettingsStore::Batch batch(store);
        store.SetInt(SaveKeys::Age, age);
        store.SetInt(SaveKeys::AgeSet, 1);
    }
    if (SettingsPanel* settings = settingsPanel.get())
        settings->UpdateSettings();
    gameObject()->SetActive(false);
    onAgeConfirmed.Invoke();
}
