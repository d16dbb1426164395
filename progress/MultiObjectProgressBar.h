#pragma once
/// MultiObjectProgressBar: a progress bar made of repeated elements (copies of a template
/// whose first child is the element's fill), of which the first few are filled.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;

class MultiObjectProgressBar : public ComponentOf<MultiObjectProgressBar>
{
public:
    /// Inactive template of one element; its first child is the fill. Copies go under the
    /// template's parent.
    Ref<GameObject> elementTemplate;
    /// The elements made from the template, in order.
    std::vector<Ref<GameObject>> progressBarElements;

    /// Rebuilds the bar with `amount` empty elements (none for 0 or less).
    void SetMaxAmount(int amount);
    /// Fills the first `progress` elements and empties the rest.
    void SetProgress(int progress);

    MultiObjectProgressBar() = default;
    MultiObjectProgressBar(const MultiObjectProgressBar&) = delete;
    MultiObjectProgressBar& operator=(const MultiObjectProgressBar&) = delete;
};
