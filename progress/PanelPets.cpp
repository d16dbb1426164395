/*
 * Runs the pets screen and chooses which decoration is given as a gift. Showing the screen grants
 * the decorations owned from the start, refreshes every button and the star balance, and hides the
 * tab bar; the back button restores the bar and returns to the tab remembered on opening.
 * PanelGift calls in from outside, asking for a candidate first and passing the same item back
 * once its box is opened.
 */
#include "progress/PanelPets.h"

#include "menus/FooterMenu.h"
#include "menus/SoundContaner.h"
#include "platform/engine/util/Random.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DecoUIItem.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"

namespace
{
void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.get())
        o->SetActive(shown);
}
} // namespace

void PanelPets::Awake()
{
    if (Button* back = backButton.get())
        back->onClick.AddListener([this] { OnBackButtonPressed(); });
}

const std::vector<DecoUIItem*>& PanelPets::DecoItems()
{
    // The search happens once, at the first call from OnEnable or GetAvailableGift, and even an
    // empty result is kept. The bar and its buttons must therefore be in place before then.
    if (!_found)
    {
        if (GameObject* bar = bottomBarContent.get())
            _decoItems = bar->GetComponentsInChildren<DecoUIItem>(true);
        _found = true;
    }
    return _decoItems;
}

void PanelPets::OnEnable()
{
    if (auto* game = HyperCasual::GameInterface::Instance())
        game->CustomAnalyticsLogEvent("Screen", "Open", "Pets");
    for (DecoUIItem* item : DecoItems())
    {
        // Granted and selected only while not yet owned, so a later visit does not select it again
        // over the player's choice.
        if (item->preOwned && !item->IsItemPurchased())
        {
            item->SetDecoPurchased();
            item->OnItemSelected();
        }
        item->UpdateItemStatus();
    }
    OnCategoryPressed(defaultCategory);
    ShowBalance(SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0));
    if (SoundContaner* sound = fishTankBackgroundSound.get())
        sound->PlayRandomSound();
    if (FooterMenu* footer = footerMenu.get())
    {
        footer->gameObject()->SetActive(false);
        // The tab bar switches a tab's objects before it records the tab: this is the one before.
        previousScreen = footer->SelectedCategoryIndex();
    }
    SetShown(daysButton, false);
}

void PanelPets::OnDisable()
{
    if (SoundContaner* sound = fishTankBackgroundSound.get())
        sound->StopSound();
}

void PanelPets::OnBackButtonPressed()
{
    FooterMenu* footer = footerMenu.get();
    if (!footer)
        return;
    // The bar comes back before the tab is switched. If the remembered tab is the pets tab itself,
    // tab 0 is used instead, or the button would lead straight back here.
    footer->gameObject()->SetActive(true);
    SetShown(daysButton, true);
    if (previousScreen == FooterMenu::kPetsTab)
        previousScreen = 0;
    footer->ToggleCategory(previousScreen);
}

void PanelPets::OnCategoryPressed(int categoryIndex)
{
    // An index that matches no page hides them all.
    for (std::size_t i = 0; i < decoCategories.size(); ++i)
        SetShown(decoCategories[i], static_cast<int>(i) == categoryIndex);
    for (std::size_t i = 0; i < selectedImages.size(); ++i)
        SetShown(selectedImages[i], static_cast<int>(i) == categoryIndex);
    if (SoundContaner* sound = categorySwitchSound.get())
        sound->PlayRandomSound();
}

DecoUIItem* PanelPets::GetAvailableGift()
{
    const std::vector<DecoUIItem*>& items = DecoItems();
    for (const Ref<DecoUIItem>& gift : predefindedGifts)
        if (gift && !gift->IsItemPurchased())
            return gift.get();
    std::vector<DecoUIItem*> candidates;
    // Decorations unlocked by video are left out of the random draw, though a predefined one is
    // given regardless.
    for (DecoUIItem* item : items)
        if (!item->IsItemPurchased() && !item->unlockWithVideo)
            candidates.push_back(item);
    if (candidates.empty())
        return nullptr;
    return candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

void PanelPets::OnGiftCollected(DecoUIItem& gift)
{
    gift.SetDecoPurchased();
    gift.OnItemSelected();
}

void PanelPets::ShowBalance(int stars)
{
    if (Text* text = starsCount.get())
        text->text = std::to_string(stars);
}

void PanelPets::ShowVideoMessage(const std::string& text)
{
    if (Text* label = videoPanelText.get())
        label->text = text;
    SetShown(videoResultPanel, true);
}
