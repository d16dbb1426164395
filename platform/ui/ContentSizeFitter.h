#pragma once
/// ContentSizeFitter: sizes its own rectangle to the layout size of its
/// content (the layout group or the text on the same object), per axis.
/// It keeps the anchors and the pivot, so the rectangle grows away from the pivot.

#include "platform/engine/Component.h"
#include "platform/ui/LayoutInterfaces.h"

class ContentSizeFitter : public ComponentOf<ContentSizeFitter>, public ILayoutSelfController
{
public:
    enum class FitMode
    {
        Unconstrained,
        MinSize,
        PreferredSize
    };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Fit(int axis, FitMode mode);
};
