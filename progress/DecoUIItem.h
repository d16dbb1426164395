#pragma once
/// DecoUIItem: one decoration button of the pets screen. A decoration is bought with stars or
/// unlocked by a rewarded video (or won as a gift, or owned from the start); once owned a tap
/// puts it into the aquarium or takes it out. Members of a toggle group (the buttons under one
/// parent with isToggle) replace each other and cannot be taken out by a tap. Saved as
/// "DecoPurchased_" + pictureName and "DecoSelected_" + pictureName. Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class PanelPets;

class DecoUIItem : public ComponentOf<DecoUIItem>
{
public:
    static constexpr std::string_view PREFIX_PURCHASED = "DecoPurchased_";
    static constexpr std::string_view PREFIX_SELECTED = "DecoSelected_";
    /// The shake state of `notEnoghtStars`.
    static constexpr const char* kShakeState = "GiftNotAvailableYet";

    Ref<Button> button;
    Ref<Image> decoImage;
    /// The name of the decoration's picture: keys its saved state.
    std::string pictureName;
    Ref<GameObject> itemSelector;
    Ref<GameObject> priceBar;
    Ref<Text> priceText;
    Ref<GameObject> starImage;
    Ref<GameObject> checkmarkImage;
    Ref<GameObject> itemOnScene;
    int priceInStars = 50;
    bool unlockWithVideo = false;
    Ref<Animator> notEnoghtStars;
    Ref<PanelPets> panelPets;
    bool preOwned = false;
    bool isToggle = false;
    Ref<GameObject> videoBar;

    /// The tap: buy (stars or video), else put into or take out of the aquarium.
    void OnClicked();
    /// Shows the scene item, the check mark, the price or the video bar as the saved state says.
    void UpdateItemStatus();
    bool IsItemPurchased() const;
    bool IsItemSelected() const;
    void SetDecoPurchased();
    void OnItemSelected();
    void OnItemDeselected();
    /// Shows or hides the scene item and the selection frame; showing a toggle member hides
    /// every other decoration under the same parent and clears its "DecoSelected_" key.
    void ShowSceneItem(bool show);
    void OnDecoPurchaseFailed();
    /// The rewarded-video callback (called once).
    void OnRewardedVideoFinish(bool success);

protected:
    void Awake() override;

private:
    std::string PurchasedKey() const;
    std::string SelectedKey() const;
};
