#pragma once
/// PanelPets: the pets screen, the content of the tab bar's pets tab: the aquarium over a
/// bottom bar of decoration buttons on category pages, with the star balance and a back button
/// to the tab shown before. It also picks the decorations given as gifts. Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class DecoUIItem;
class FooterMenu;
class SoundContaner;

class PanelPets : public ComponentOf<PanelPets>
{
public:
    /// Holds every decoration button, inactive ones included.
    Ref<GameObject> bottomBarContent;
    /// One page of decoration buttons per category, and the highlight of each category tab.
    std::vector<Ref<GameObject>> decoCategories;
    std::vector<Ref<GameObject>> selectedImages;
    int defaultCategory = 1;
    Ref<Text> starsCount;
    /// Decorations handed out as gifts first, in this order.
    std::vector<Ref<DecoUIItem>> predefindedGifts;
    Ref<GameObject> videoResultPanel;
    Ref<Text> videoPanelText;
    Ref<SoundContaner> fishTankBackgroundSound;
    Ref<SoundContaner> categorySwitchSound;
    Ref<SoundContaner> itemUnlockedSound;
    Ref<Button> backButton;
    Ref<FooterMenu> footerMenu;
    /// Hidden while the screen is open (the tab bar is hidden too).
    Ref<GameObject> daysButton;

    void OnCategoryPressed(int categoryIndex);
    void OnBackButtonPressed();
    /// The next decoration to give: the first predefined gift not owned, else a random one
    /// neither owned nor unlocked by video; null when none is left.
    DecoUIItem* GetAvailableGift();
    /// Makes the gift owned and puts it into the aquarium.
    void OnGiftCollected(DecoUIItem& gift);
    /// Shows the balance now.
    void ShowBalance(int stars);
    /// Shows a video problem ("No video available", "Video skipped").
    void ShowVideoMessage(const std::string& text);
    /// Every decoration button (found once).
    const std::vector<DecoUIItem*>& DecoItems();
    int PreviousScreen() const { return previousScreen; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<DecoUIItem*> _decoItems;
    bool _found = false;
    int previousScreen = 0;
};
