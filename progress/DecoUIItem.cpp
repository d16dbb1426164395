/*
 * Runs one decoration button from the tap to the saved state. OnClicked is the entry: an item not
 * yet owned goes through a rewarded video or a star payment, both ending in SetDecoPurchased and
 * OnItemSelected, while an owned one switches between OnItemSelected and OnItemDeselected. The
 * settings store holds the state under two keys per picture name, and UpdateItemStatus redraws the
 * button from it. Showing and hiding go through ShowSceneItem, which also keeps a toggle group
 * down to one member.
 */
#include "progress/DecoUIItem.h"

#include "menus/SoundContaner.h"
#include "platform/engine/Object.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/PanelGift.h"
#include "progress/PanelPets.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"

using HyperCasual::GameInterface;

namespace
{
constexpr const char* kVideoPlace = "Rewarded_Video_ID";

void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.get())
        o->SetActive(shown);
}

void LogEvent(const std::string& name, const std::string& deco = {})
{
    if (GameInterface* game = GameInterface::Instance())
    {
        if (deco.empty())
            game->CustomAnalyticsLogEvent(name);
        else
            game->CustomAnalyticsLogEvent(name, "DecoName", deco);
    }
}
} // namespace

// Both keys hang on pictureName alone, so two buttons with the same name share one saved state,
// and renaming a picture makes an owned decoration look unbought.
std::string DecoUIItem::PurchasedKey() const
{
    return std::string(PREFIX_PURCHASED) + pictureName;
}

std::string DecoUIItem::SelectedKey() const
{
    return std::string(PREFIX_SELECTED) + pictureName;
}

void DecoUIItem::Awake()
{
    if (Button* b = button.get())
        b->onClick.AddListener([this] { OnClicked(); });
}

bool DecoUIItem::IsItemPurchased() const
{
    return SettingsStore::Current().GetInt(PurchasedKey(), 0) == 1;
}

bool DecoUIItem::IsItemSelected() const
{
    return SettingsStore::Current().GetInt(SelectedKey(), 0) == 1;
}

void DecoUIItem::UpdateItemStatus()
{
    // For a toggle member this can also write: if two members were saved as selected, the first
    // one refreshed clears the other's key, and the other then reads 0 and stays hidden.
    ShowSceneItem(IsItemSelected());
    const bool owned = IsItemPurchased();
    SetShown(checkmarkImage, owned);
    if (Text* price = priceText.get())
    {
        price->text = std::to_string(priceInStars);
        price->gameObject()->SetActive(!owned);
    }
    SetShown(starImage, !owned);
    // Only an unowned video decoration shows the video bar; once owned it gets the price bar, with
    // the price and the star already switched off.
    const bool priceShown = !unlockWithVideo || owned;
    SetShown(priceBar, priceShown);
    SetShown(videoBar, !priceShown);
}

void DecoUIItem::OnClicked()
{
    if (!IsItemPurchased())
    {
        if (unlockWithVideo)
        {
            GameInterface* game = GameInterface::Instance();
            if (game && game->IsRewardedVideoAvailable())
            {
                LogEvent("GiftFishTank_VideoStart");
                Ref<DecoUIItem> self(this);
                // The ad can end after this call has returned, so the callback holds a Ref and
                // checks it instead of using a bare this.
                game->ShowRewardedAd(kVideoPlace, [self](bool success) {
                    if (DecoUIItem* item = self.get())
                        item->OnRewardedVideoFinish(success);
                });
                return;
            }
            LogEvent("GiftFishTank_VideoNotAvailable");
            if (PanelPets* panel = panelPets.get())
                panel->ShowVideoMessage("No video available");
            LogEvent("UnlockDecoVideo_Failed", pictureName);
            return;
        }
        SettingsStore& store = SettingsStore::Current();
        const int stars = store.GetInt(SaveKeys::TotalStars, 0);
        // A balance equal to the price is enough: 50 stars buy a 50-star item and leave 0, while
        // 49 only start the shake.
        if (stars < priceInStars)
        {
            OnDecoPurchaseFailed();
            return;
        }
        {
            // Balance, ownership and selection together: a kill keeps all or nothing.
            SettingsStore::Batch batch(store);
            store.SetInt(SaveKeys::TotalStars, stars - priceInStars);
            SetDecoPurchased();
            OnItemSelected();
        }
        if (PanelPets* panel = panelPets.get())
            panel->ShowBalance(stars - priceInStars);
        Log::Info("aquarium: bought " + pictureName + " for " + std::to_string(priceInStars) + " stars");
        return;
    }
    if (IsItemSelected())
        OnItemDeselected();
    else
        OnItemSelected();
}

// Marks the item as owned and redraws the button, but takes no stars and selects nothing; that is
// left to the caller.
void DecoUIItem::SetDecoPurchased()
{
    SettingsStore::Current().SetInt(PurchasedKey(), 1);
    LogEvent("UnlockDeco_Success", pictureName);
    SetShown(checkmarkImage, true);
    if (Text* price = priceText.get())
        price->gameObject()->SetActive(false);
    SetShown(starImage, false);
    SetShown(priceBar, true);
    SetShown(videoBar, false);
    if (PanelPets* panel = panelPets.get())
        if (SoundContaner* sound = panel->itemUnlockedSound.get(); sound && sound->gameObject()->activeInHierarchy())
            sound->PlayRandomSound();
}

void DecoUIItem::OnItemSelected()
{
    // Runs before the own key is written: for a toggle member it clears the siblings' keys first,
    // so the group ends with one key at 1.
    ShowSceneItem(true);
    SettingsStore::Current().SetInt(SelectedKey(), 1);
    LogEvent("DecoSelected", pictureName);
}

void DecoUIItem::OnItemDeselected()
{
    if (isToggle)
        return;
    ShowSceneItem(false);
    SettingsStore::Current().SetInt(SelectedKey(), 0);
    LogEvent("DecoDeselected", pictureName);
}

void DecoUIItem::ShowSceneItem(bool show)
{
    // The search goes through all levels and includes inactive buttons, so the parent check keeps
    // it to direct siblings. The nested call passes false and so does not enter this loop again.
    if (isToggle && show)
        if (GameObject* parent = gameObject()->parent())
            for (DecoUIItem* other : parent->GetComponentsInChildren<DecoUIItem>(true))
                if (other != this && other->gameObject()->parent() == parent)
                {
                    other->ShowSceneItem(false);
                    SettingsStore::Current().SetInt(other->SelectedKey(), 0);
                }
    SetShown(itemOnScene, show);
    SetShown(itemSelector, show);
}

void DecoUIItem::OnDecoPurchaseFailed()
{
    if (Animator* shake = notEnoghtStars.get())
        shake->Play(kShakeState);
    LogEvent("UnlockDeco_Failed", pictureName);
}

void DecoUIItem::OnRewardedVideoFinish(bool success)
{
    // A skipped video saves nothing, so the item stays locked and a later tap can start another
    // video.
    if (!success)
    {
        LogEvent("GiftFishTank_VideoSkipped");
        if (PanelPets* panel = panelPets.get())
            panel->ShowVideoMessage("Video skipped");
        LogEvent("UnlockDecoVideo_Failed", pictureName);
        return;
    }
    LogEvent("GiftFishTank_VideoCompleted");
    SetDecoPurchased();
    OnItemSelected();
    if (PanelGift* gift = Object::FindObjectOfType<PanelGift>(true))
        gift->ShowCustomGift(true, decoImage.get(), true);
}
