#pragma once
/// FoldButton: folds and unfolds one lesson section of the main screen. Folded, only the
/// section's header shows; unfolding grows the section to expandedSize over one second and
/// scrolls the list so that the section's top comes into view (unless the finger is on the
/// list). Every section starts folded, at once. A press in the middle of an animation reverses
/// it from the current height. Heights are reference units. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"

class MainPanel;

class FoldButton : public ComponentOf<FoldButton>
{
public:
    /// Length of the fold animation (scaled seconds).
    static constexpr float kFoldSeconds = 1.0f;

    // ---- Authored ----------------------------------------------------------------
    Ref<Button> foldButton;
    /// The section's layout; its rectangle is the one resized (it carries a content size fitter).
    Ref<VerticalLayoutGroup> verticalLayoutGroup;
    Ref<MainPanel> mainPanel;
    /// Holder of the section's lesson buttons.
    Ref<GameObject> tasksContainer;
    /// The section panel.
    Ref<GameObject> taskPanel;
    /// Content of the main scroll list.
    Ref<GameObject> mainContent;
    float expandedSize = 0.0f;
    float foldedSize = 558.0f;
    /// Marks the section's top inside the list.
    Ref<GameObject> topAnchor;
    /// Optional arrow that points down while folded and up while unfolded (turned at each press).
    Ref<GameObject> arrow;

    // ---- Shared by every fold button ----------------------------------------------
    /// The fold button pressed last: the one whose unfolding scrolls the list.
    static inline Ref<FoldButton> scrollToTarget;
    /// True while any fold animation runs.
    static inline bool isFoldingAnimationPlaying = false;

    /// The first call hides the lessons and sets the height at once; later calls show them and
    /// animate the height toward the folded or unfolded size.
    void SetFoldedState(bool folded);
    /// Reverses the state (bound to foldButton).
    void OnFoldPressed();

    bool IsFolded() const { return _folded; }
    bool IsAnimating() const { return _animating; }

protected:
    void Awake() override;
    void Start() override { SetFoldedState(true); }
    /// One step of the fold animation.
    void Update() override;
    /// Rebuilds the layouts after a state change.
    void LateUpdate() override;
    /// A section hidden mid-animation (the exam screen opened) ends at its target.
    void OnDisable() override;

private:
    void StepAnimation(float seconds);
    void FinishAnimation();
    float Height() const;
    void SetHeight(float height);

    RectTransform* _rectTransform = nullptr;
    bool _folded = false;
    bool _updateLayout = false;
    bool _firstUpdate = true;
    bool _animating = false;
    /// Share of the animation done, 0 to 1.
    float _t = 0.0f;
};
