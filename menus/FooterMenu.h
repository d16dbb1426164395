#pragma once
/// FooterMenu: the bottom tab bar. Selecting a tab shows the objects of that tab and hides those
/// of the others; tab 0 is selected on the first frame. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <vector>

/// One tab (authored).
struct FooterCategory
{
    Ref<Button> button;
    /// The tab's highlight, shown while it is selected.
    Ref<Image> activeState;
    /// The tab number: its position in footerCategories.
    int index = 0;
    /// Shown while the tab is selected, hidden otherwise.
    std::vector<Ref<GameObject>> toEnable;
};

class FooterMenu : public ComponentOf<FooterMenu>
{
public:
    /// The tab of the pets screen (the gift popup selects it to hand over a decoration).
    static constexpr int kPetsTab = 4;

    std::vector<FooterCategory> footerCategories;

    /// Selects tab `index`: for every tab in list order, its highlight and its objects are shown
    /// exactly when it is the selected one (an object listed under two tabs ends in the state of
    /// the later one). SelectedCategoryIndex changes only after the objects were switched, so a
    /// screen shown by the switch still reads the former tab.
    void ToggleCategory(int index);
    /// The tab shown (0 until the first selection).
    int SelectedCategoryIndex() const { return _selected; }

protected:
    /// Binds every tab's button to its tab, then selects tab 0.
    void Start() override;

private:
    int _selected = 0;
};
