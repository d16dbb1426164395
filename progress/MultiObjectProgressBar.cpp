/*
 * Builds a row of template copies and shows the fill child of the first few. SetMaxAmount comes
 * first, because SetProgress only touches elements that exist; a rebuild starts empty, so progress
 * must be set again afterwards.
 */
#include "progress/MultiObjectProgressBar.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"

namespace
{
void ShowFill(GameObject* element, bool shown)
{
    // An element without children has no fill to switch and is left alone.
    if (element && element->childCount() > 0)
        element->GetChild(0)->SetActive(shown);
}
} // namespace

void MultiObjectProgressBar::SetMaxAmount(int amount)
{
    for (auto it = progressBarElements.rbegin(); it != progressBarElements.rend(); ++it)
        if (GameObject* element = it->get())
        {
            // Hidden at once: the destruction waits for the end of the frame.
            element->SetActive(false);
            Object::Destroy(element);
        }
    progressBarElements.clear();
    const GameObject* original = elementTemplate.get();
    if (!original)
        return;
    GameObject* parent = original->transform().parent() ? original->transform().parent()->gameObject() : nullptr;
    for (int i = 0; i < amount; ++i)
    {
        GameObject* copy = Object::Instantiate(*original, parent);
        // The fill is hidden before the copy is activated, so a new element never becomes active
        // already filled.
        ShowFill(copy, false);
        copy->SetActive(true);
        progressBarElements.emplace_back(copy);
    }
}

void MultiObjectProgressBar::SetProgress(int progress)
{
    // With five elements, progress 3 fills indices 0 to 2; zero or less empties all, and more than
    // five fills all.
    for (std::size_t i = 0; i < progressBarElements.size(); ++i)
        ShowFill(progressBarElements[i].get(), static_cast<int>(i) < progress);
}
