#pragma once
/// PanelProgress: the progress screen. Each time it is shown it counts the lessons under
/// `mainContent` that have stars and shows as many star icons as their average stars
/// (integer division; none without such a lesson).

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;
class LessonInfo;
class RectTransform;

class PanelProgress : public ComponentOf<PanelProgress>
{
public:
    /// The star icons in order.
    std::vector<Ref<GameObject>> stars;
    /// The object (transform) every lesson lies below; hidden lessons count too.
    Ref<GameObject> mainContent;

    /// The integer mean of the stars above 0 of `lessons`; 0 when none has stars.
    static int AverageStars(const std::vector<LessonInfo*>& lessons);
    /// The star icons shown now (as of the last activation).
    int ShownStars() const { return _shown; }

protected:
    void OnEnable() override;

private:
    int _shown = 0;
};
