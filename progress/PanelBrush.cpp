/*
 * Sells and selects brushes, keeping unlock flags, star balance and selected index in the settings
 * store and reading them afresh when needed. A press finds the brush's index, buys it if locked,
 * then saves the index and redraws the check marks. Brushes, check marks and lock badges are
 * matched by index, so their lists must keep the same order.
 */
#include "progress/PanelBrush.h"

#include <string>

#include "menus/SoundContaner.h"
#include "platform/engine/Object.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"

using HyperCasual::GameInterface;

namespace
{
void LogEvent(const std::string& name, const std::string& brush)
{
    if (GameInterface* game = GameInterface::Instance())
        game->CustomAnalyticsLogEvent(name, "BrushName", brush);
}

void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.get())
        o->SetActive(shown);
}
} // namespace

void PanelBrush::OnEnable()
{
    UpdateActiveBrushUI();
    ShowBalance(SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0));
    // Starts at 1 because the first brush is free, and stops at the shorter list.
    for (std::size_t i = 1; i < lockedImages.size() && i < brushes.size(); ++i)
        SetShown(lockedImages[i], !IsBrushUnlocked(brushes[i]));
    if (GameInterface* game = GameInterface::Instance())
    {
        game->CustomAnalyticsLogEvent("Screen", "Open", "Brushes");
        game->ShowInterstitial("INTERSTITIAL_ID");
    }
}

bool PanelBrush::IsBrushUnlocked(const Material& brush) const
{
    // Compared by name, not address, so a copy of the first brush's material also counts as free.
    if (!brushes.empty() && brush.name == brushes.front().name)
        return true;
    // The brush's name is itself the store key, so renaming a brush loses its saved unlock.
    return SettingsStore::Current().GetInt(brush.name, 0) == 1;
}

int PanelBrush::IndexOf(const Material& brush) const
{
    // The first match wins, so brush names must be unique for each to be selectable.
    for (std::size_t i = 0; i < brushes.size(); ++i)
        if (brushes[i].name == brush.name)
            return static_cast<int>(i);
    return -1;
}

void PanelBrush::OnBrushPressed(const Material& brush)
{
    const int index = IndexOf(brush);
    if (index < 0)
        return; // every button is bound to a brush of the list
    SettingsStore& store = SettingsStore::Current();
    if (!IsBrushUnlocked(brush))
    {
        const int stars = store.GetInt(SaveKeys::TotalStars, 0);
        // A balance of exactly 20 is enough and leaves 0; with 19 the press ends here and the
        // earlier selection stays.
        if (stars < kBrushPrice)
        {
            if (Animator* shake = notEnoghtStars.get())
                shake->Play(kShakeState);
            LogEvent("UnlockBrush_Failed", brush.name);
            return;
        }
        {
            SettingsStore::Batch batch(store);
            store.SetInt(brush.name, 1);
            store.SetInt(SaveKeys::TotalStars, stars - kBrushPrice);
        }
        ShowBalance(stars - kBrushPrice);
        LogEvent("UnlockBrush_Success", brush.name);
        LogEvent("BrushSelected", brush.name);
    }
    LogEvent("BrushSelected", brush.name);
    // Reached after a purchase as well as for a brush unlocked earlier, so buying a brush also
    // selects it.
    store.SetInt(SaveKeys::BrushIndex, index);
    if (static_cast<std::size_t>(index) < lockedImages.size() && index > 0)
        SetShown(lockedImages[static_cast<std::size_t>(index)], false);
    UpdateActiveBrushUI();
    if (SoundContaner* sound = brushPickedSound.get())
        sound->PlayRandomSound();
}

int PanelBrush::ActiveBrushIndex() const
{
    const int index = SettingsStore::Current().GetInt(SaveKeys::BrushIndex, 0);
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // five brushes, a saved 7 reads as 0. An empty list also gives 0, so callers must check for
    // that before indexing.
    return index >= 0 && static_cast<std::size_t>(index) < brushes.size() ? index : 0;
}

const Material* PanelBrush::GetActiveBrush() const
{
    if (brushes.empty())
        return nullptr;
    // Points into `brushes`, so the result is valid only while that list is unchanged.
    return &brushes[static_cast<std::size_t>(ActiveBrushIndex())];
}

void PanelBrush::UpdateActiveBrushUI()
{
    const int active = ActiveBrushIndex();
    for (std::size_t i = 0; i < checkMarks.size(); ++i)
        SetShown(checkMarks[i], static_cast<int>(i) == active);
}

const Material* PanelBrush::FindActiveBrush()
{
    const PanelBrush* panel = Object::FindObjectOfType<PanelBrush>(true);
    return panel ? panel->GetActiveBrush() : nullptr;
}

void PanelBrush::ShowBalance(int stars)
{
    if (Text* text = starsText.get())
        text->text = std::to_string(stars);
}
