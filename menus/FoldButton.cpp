/*
 * Resizes a section between two heights and scrolls the list along with it. A press flips the
 * state and restarts the progress _t; Update then steps it until FinishAnimation settles which
 * objects are active. Layout rebuilding is only flagged by these steps and done in LateUpdate,
 * which also ends the initial phase in which the height is set without animation.
 */
#include "menus/FoldButton.h"

#include "menus/MainPanel.h"
#include "platform/engine/Time.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/engine/util/MathUtil.h"

#include <algorithm>
#include <optional>

void FoldButton::Awake()
{
    if (VerticalLayoutGroup* group = verticalLayoutGroup.get())
        _rectTransform = &group->transform();
    if (Button* button = foldButton.get())
        button->onClick.AddListener([this] { OnFoldPressed(); });
}

float FoldButton::Height() const
{
    return _rectTransform ? _rectTransform->sizeDelta.y : 0.0f;
}

void FoldButton::SetHeight(float height)
{
    if (_rectTransform)
        _rectTransform->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

void FoldButton::SetFoldedState(bool folded)
{
    // The lessons stay active during folding too, so they remain visible while the section
    // shrinks; FinishAnimation hides them at the end.
    if (GameObject* container = tasksContainer.get())
        container->SetActive(!_firstUpdate);
    _folded = folded;
    _updateLayout = true;
    if (GameObject* turned = arrow.get())
        turned->transform().localRotation = folded ? 0.0f : 180.0f;
    if (_firstUpdate)
    {
        SetHeight(foldedSize);
        return;
    }
    _animating = true;
    isFoldingAnimationPlaying = true;
    _t = 0.0f;
    // The animation's first step runs at once, in the frame of the press.
    StepAnimation(Time::deltaTime());
}

void FoldButton::OnFoldPressed()
{
    scrollToTarget = this;
    _animating = false; // the new animation starts from the current height
    // The fitter must stop driving the height, or it would compete with the heights set by the
    // animation.
    if (VerticalLayoutGroup* group = verticalLayoutGroup.get())
        if (auto* fitter = group->GetComponent<ContentSizeFitter>())
            fitter->verticalFit = ContentSizeFitter::FitMode::Unconstrained;
    SetFoldedState(!_folded);
}

void FoldButton::Update()
{
    if (_animating)
        StepAnimation(Time::deltaTime());
}

void FoldButton::StepAnimation(float seconds)
{
    // Reaching 1 sets the final height; finishing waits for the following step.
    if (_t >= 1.0f)
    {
        FinishAnimation();
        return;
    }
    _t = std::min(1.0f, _t + seconds / kFoldSeconds);
    const float target = _folded ? foldedSize : expandedSize;
    // Blends from the current height, not the starting one, so progress is faster than linear.
    // From 558 to 1558, steps at _t = 0.1 and 0.2 give 658 and then 838. At _t = 1 it lands on the
    // target, wherever a reversed animation began.
    SetHeight(MathUtil::Lerp(Height(), target, _t));

    GameObject* content = mainContent.get();
    const MainPanel* panel = mainPanel.get();
    const bool dragging = panel && panel->IsDraggingScrollRect();
    if (!_folded && !dragging && scrollToTarget.get() == this && content && topAnchor)
    {
        // Bring the anchor to the top of the list: the content moves up by the anchor's
        // depth below the content's top, no further than the list's bottom end allows.
        RectTransform& ct = content->transform();
        // Without an inverse matrix the anchor counts as being at the content's top, so the goal
        // becomes 0.
        const std::optional<Matrix> toContent = ct.worldToLocalMatrix();
        const float anchorY = toContent ? toContent->MultiplyPoint(topAnchor->transform().position()).y : ct.rect().yMax();
        const float depth = ct.rect().yMax() - anchorY;
        const RectTransform* view = ct.parent();
        // Content 3000 tall in a view of 2000 leaves 1000 to scroll, so an anchor 1400 deep gets a
        // goal of 1000.
        const float room = view ? std::max(0.0f, ct.rect().height - view->rect().height) : 0.0f;
        const float goal = std::clamp(depth, 0.0f, room);
        ct.anchoredPosition.y = MathUtil::Lerp(ct.anchoredPosition.y, goal, _t);
    }
}

void FoldButton::FinishAnimation()
{
    if (GameObject* container = tasksContainer.get())
        container->SetActive(!_folded);
    _animating = false;
    isFoldingAnimationPlaying = false;
    _updateLayout = true;
}

void FoldButton::LateUpdate()
{
    if (!_updateLayout)
        return;
    // Runs from the lesson buttons outwards to the list content, so outer layouts measure inner
    // ones already rebuilt.
    for (const Ref<GameObject>& object : {tasksContainer, taskPanel, mainContent})
        if (GameObject* target = object.get(); target && target->activeInHierarchy())
            LayoutRebuilder::ForceRebuildLayoutImmediate(target->transform());
    _firstUpdate = false;
    _updateLayout = false;
}

void FoldButton::OnDisable()
{
    if (!_animating)
        return;
    // Update does not step a disabled component, so the height jumps to its target here, and
    // finishing also clears the shared animation flag.
    SetHeight(_folded ? foldedSize : expandedSize);
    FinishAnimation();
}
