#pragma once
/// PanelTutorial: the first-run onboarding over the main screen. Until it was finished once it
/// leads the child through its steps, each a panel of its own: the intro, the drawing practice
/// (write 1, 3 and 5 into three fields, a finger hint over the next field), the age entry
/// (PanelAge), the choice of what to learn, get ready, the skill test (PanelTestSkills) and the
/// closing panel; then it starts the game with the recommended lesson (PanelBestPlaceToStart)
/// or the first gift. Every step logs an analytics event through the game interface.
///
/// The main panel calls Initialize() when it is created. The tutorial panel is this
/// component's own object. Times are scaled seconds. Main thread only.

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/engine/util/Event.h"
#include "recognition/components/GlyphDrawInput.h"

class PanelBestPlaceToStart;
class PanelTestSkills;
class PersonalHandwriting;
class SoundContaner;

class PanelTutorial : public ComponentOf<PanelTutorial>
{
public:
    /// Seconds from the last correct practice digit to the age step.
    static constexpr float kShowAgePanelDelay = 1.0f;
    /// Seconds the closing panel stays before the game starts.
    static constexpr float kStartGameDelay = 2.0f;
    /// Seconds without a finger on a practice field before its strokes are cast.
    static constexpr float kCastDelaySeconds = 0.5f;
    /// Scale of the practice field the finger is on.
    static constexpr float kDrawingScale = 1.15f;
    /// Rate of the scale easing (per second, times the frame time).
    static constexpr float scalingUpSpeed = 10.0f;
    /// The animator state a practice label plays when a digit was judged.
    static constexpr const char* kNumberAnimationState = "Number Animation";
    /// The digit expected in practice field i.
    static constexpr int expectedValues[3] = {1, 3, 5};

    // ---- Authored ----------------------------------------------------------------
    /// One label per practice field: the digit to write, then the digit written.
    std::vector<Ref<Text>> tutorialTexts;
    /// The practice fields, in the order of tutorialTexts.
    std::vector<Ref<Scrivio::InkMatch::GlyphDrawInput>> tutorialDrawnInputs;
    /// Label colour of a field written correctly ("done").
    Color drawnNumberColor = Color::FromBytes(40, 160, 90);
    /// Label colour of a field still to write ("waiting").
    Color waitingToDrawColor = Color::FromBytes(150, 170, 190);
    Ref<GameObject> introPanel;
    Ref<GameObject> drawPanel;
    /// The age entry panel (its own object, also opened from the settings screen).
    Ref<GameObject> panelAge;
    Ref<GameObject> selectWhatToLearnPanel;
    Ref<GameObject> getReadyPanel;
    Ref<GameObject> panelThatsIt;
    /// The finger hint of each practice field, same order.
    std::vector<Ref<GameObject>> drawTipAnimators;
    /// The five category toggles (writing and counting, addition, subtraction,
    /// multiplication, division), shared with the skill test.
    std::vector<Ref<Toggle>> whatToLearnToggles;
    Ref<Button> confirmWhatToLearnButton;
    Ref<Button> skipWhatToLearnButton;
    Ref<Button> skipDrawTutorialButton;
    /// The intro panel's OK button (bound to OnIntroPanelOkPressed by the builder).
    Ref<Button> introOkButton;
    /// The get-ready panel's button (bound to OnGetReadyConfirmed by the builder).
    Ref<Button> getReadyButton;
    /// Played for a right or a wrong practice digit (optional).
    Ref<SoundContaner> correctSound;
    Ref<SoundContaner> wrongSound;
    Ref<PanelTestSkills> panelTestSkills;
    Ref<PanelBestPlaceToStart> panelBestPlaceToStart;
    /// False when this run starts a lesson at once: Initialize then keeps the tutorial hidden
    /// (the starting stars are still given).
    bool showTutorial = true;

    // ---- Interface ---------------------------------------------------------------
    /// Shows the tutorial from the intro unless "TutorialDone" is 1, and gives the 5 starting
    /// stars once ("TotalStars" and "GaveStars" in one batch).
    void Initialize();
    void OnIntroPanelOkPressed();
    /// Pointer-down on a practice field.
    void OnStartDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    /// Pointer-up of a practice field.
    void OnEndDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    /// A practice field's cast (its OnGlyphCast); (-1, null) is a failed drawing.
    void OnNumberDrawn(int index, Scrivio::InkMatch::GlyphMatchPtr match);
    /// Wipes the ink of every practice field.
    void ClearDrawing();
    void SkipDrawTutorial();
    void ShowAgePanel();
    /// The age step is confirmed: the what-to-learn panel.
    void ShowWhatToLearnPanel();
    void OnWhatToLearnToggled(Toggle* toggle);
    void OnWhatToLearnConfirmed();
    void OnWhatToLearnSkipped();
    void OnGetReadyConfirmed();
    /// Called by the skill test when it ends: the closing panel, the game 2 s later.
    void OnDone();
    void StartGame();

    /// From now on the practice fields match their set together with the templates learned by
    /// `handwriting` (which must outlive this component), and each drawing read as the digit
    /// its field asks for is learned as that digit. Call it before the first drawing.
    void UsePersonalHandwriting(PersonalHandwriting& handwriting);

    // ---- Run-time state (read-only) ----------------------------------------------
    float castTime() const { return _castTime; }
    bool isDrawing() const { return _isDrawing; }
    float scaleUpSize() const { return _scaleUpSize; }
    Scrivio::InkMatch::GlyphDrawInput* currentDrawInput() const { return _currentDrawInput.get(); }
    Scrivio::InkMatch::GlyphDrawInput* currentHoveredInput() const { return _currentHoveredInput.get(); }
    bool whatToLearnAnyToggleOn() const { return _whatToLearnAnyToggleOn; }
    /// True while practice field i is done (its label has drawnNumberColor).
    bool IsFieldDone(int i) const;

    PanelTutorial() = default;
    PanelTutorial(const PanelTutorial&) = delete;
    PanelTutorial& operator=(const PanelTutorial&) = delete;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void RefreshHints();
    void PlaySound(const Ref<SoundContaner>& sound);
    int FieldIndex(const Scrivio::InkMatch::GlyphDrawInput* input) const;

    float _castTime = 0.0f;
    bool _isDrawing = false;
    float _scaleUpSize = 1.0f;
    Ref<Scrivio::InkMatch::GlyphDrawInput> _currentDrawInput;
    Ref<Scrivio::InkMatch::GlyphDrawInput> _currentHoveredInput;
    bool _whatToLearnAnyToggleOn = false;
    PersonalHandwriting* _handwriting = nullptr;
    EventSubscription _skipDraw;
};
