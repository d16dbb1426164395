#pragma once
/// PanelAge: the child writes its age with a finger into two drawing fields (tens and units)
/// and confirms it. Step 3 of the tutorial, and opened from the settings screen to change the
/// age. The age is stored under "Age" together with "AgeSet" (one batch), and the settings
/// screen's age line is refreshed. Times are scaled seconds. Main thread only.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/engine/util/Event.h"
#include "onboarding/internal/OnboardingFields.h"
#include "recognition/components/GlyphDrawInput.h"

class SettingsPanel;

class PanelAge : public ComponentOf<PanelAge>
{
public:
    /// Seconds without a finger on a field before its strokes are cast.
    static constexpr float kCastDelaySeconds = OnboardingFields::PairWriting::kCastDelaySeconds;
    /// Scale of the field the finger is on.
    static constexpr float kDrawingScale = OnboardingFields::PairWriting::kDrawingScale;
    /// Rate of the scale easing (per second, times the frame time).
    static constexpr float scalingUpSpeed = 10.0f;
    /// The age stored when nothing was written.
    static constexpr int kUnwrittenAge = 6;
    static constexpr const char* kNumberAnimationState = "Number Animation";

    // ---- Authored ----------------------------------------------------------------
    Ref<Button> confirmAgeButton;
    /// The recognised left (tens) and right (units) digit; shown only while a digit was read.
    Ref<Text> ageDrawnText1;
    Ref<Text> ageDrawnText2;
    Ref<Scrivio::InkMatch::GlyphDrawInput> ageDrawnInput1;
    Ref<Scrivio::InkMatch::GlyphDrawInput> ageDrawnInput2;
    /// Clears both fields (optional); shown once a digit was read.
    Ref<Button> buttonClear;
    /// Refreshed after the age changed (optional).
    Ref<SettingsPanel> settingsPanel;
    /// Leaves the panel without changing the age (optional); shown only while `mayClose`
    /// answers true when the panel opens (the settings screen's change, not the tutorial's step).
    Ref<Button> closeButton;
    std::function<bool()> mayClose;

    /// Raised after a confirmed age was stored and the panel hid (the tutorial moves on).
    Event<> onAgeConfirmed;

    // ---- Interface ---------------------------------------------------------------
    void OnAgeStartDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    void OnAgeEndDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    /// A field's cast (its OnGlyphCast): a read digit shows in that field's label.
    void OnAgeDrawn(int index, Scrivio::InkMatch::GlyphMatchPtr match);
    /// Wipes both fields and hides their digits and the clear button.
    void OnClearPressed();
    /// Hides the panel; the saved age stays as it was.
    void OnClosePressed();
    /// Reads strokes still waiting for their cast, then stores the age the labels show (6 when
    /// none) with "AgeSet", refreshes the settings and hides the panel.
    void OnAgeChanged();

    /// The age the visible labels give: left digit then right digit; kUnwrittenAge when
    /// neither shows.
    int ShownAge() const;

    // ---- Run-time state (read-only) ----------------------------------------------
    float castTime() const { return _writing.castTime(); }
    bool isDrawing() const { return _writing.isDrawing(); }
    float scaleUpSize() const { return _writing.scaleUpSize(); }

    PanelAge() = default;
    PanelAge(const PanelAge&) = delete;
    PanelAge& operator=(const PanelAge&) = delete;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Text* LabelOf(const Scrivio::InkMatch::GlyphDrawInput* input) const;

    OnboardingFields::PairWriting _writing;
    EventSubscription _confirm;
    EventSubscription _close;
};
