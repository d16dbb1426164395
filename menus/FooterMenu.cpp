/*
 * Connects tab buttons to a single switch routine that shows one tab's objects and hides the rest.
 */
#include "menus/FooterMenu.h"

void FooterMenu::Start()
{
    for (const FooterCategory& tab : footerCategories)
        if (Button* button = tab.button.get())
        {
            // The listener keeps its own copy of the number. ToggleCategory compares it with list
            // positions, so each tab's index must equal its place in the list.
            const int index = tab.index;
            button->onClick.AddListener([this, index] { ToggleCategory(index); });
        }
    ToggleCategory(0);
}

void FooterMenu::ToggleCategory(int index)
{
    for (std::size_t i = 0; i < footerCategories.size(); ++i)
    {
        const bool selected = static_cast<int>(i) == index;
        const FooterCategory& tab = footerCategories[i];
        if (Image* highlight = tab.activeState.get())
            highlight->gameObject()->SetActive(selected);
        for (const Ref<GameObject>& object : tab.toEnable)
            if (GameObject* shown = object.get())
                shown->SetActive(selected);
    }
    _selected = index;
}
