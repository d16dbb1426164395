#pragma once
/// PanelBrush: the brushes screen. The child picks the look of the ink; the first brush is
/// free, every other costs kBrushPrice stars once and stays unlocked. The selected brush
/// ("BrushIndex") is what every drawing field draws with (GetActiveBrush, through
/// SampleGlyphDrawer::sceneBrush). Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Material.h"
#include "platform/ui/Text.h"

class SoundContaner;

class PanelBrush : public ComponentOf<PanelBrush>
{
public:
    /// Stars one locked brush costs.
    static constexpr int kBrushPrice = 20;
    /// The shake state of `notEnoghtStars`.
    static constexpr const char* kShakeState = "GiftNotAvailableYet";

    /// The brushes in display order; the first is always unlocked.
    std::vector<Material> brushes;
    /// Check mark of each brush, same order.
    std::vector<Ref<GameObject>> checkMarks;
    /// The star balance.
    Ref<Text> starsText;
    /// Lock badge of each brush, same order (the first is never touched).
    std::vector<Ref<GameObject>> lockedImages;
    /// Plays the shake that tells the balance is too small.
    Ref<Animator> notEnoghtStars;
    Ref<SoundContaner> brushPickedSound;

    /// A brush button: a locked brush is bought when the balance covers kBrushPrice (the unlock
    /// flag and the new balance are written as one batch, so a kill keeps both or neither),
    /// else the shake plays and nothing changes; an unlocked one is selected.
    void OnBrushPressed(const Material& brush);
    /// True when the brush's key holds 1 or it is the first brush.
    bool IsBrushUnlocked(const Material& brush) const;
    /// The material at "BrushIndex"; a saved index outside the list reads as the first brush.
    /// Null when the list is empty.
    const Material* GetActiveBrush() const;
    /// "BrushIndex", or 0 when it lies outside the list.
    int ActiveBrushIndex() const;
    /// Shows the check mark of the selected brush only.
    void UpdateActiveBrushUI();
    /// The active brush of the scene's brushes screen (inactive included), or null without one;
    /// installed as the drawers' scene brush source.
    static const Material* FindActiveBrush();

protected:
    void OnEnable() override;

private:
    void ShowBalance(int stars);
    int IndexOf(const Material& brush) const;
};
