#pragma once
/// PanelTestSkills: the skill test of the tutorial. It asks the questions of the categories the
/// child chose, easy to hard; the child writes an answer of one or two digits into two drawing
/// fields (tens left, units right) and presses check. A right answer moves on, a wrong one
/// shows the wrong popup and repeats the question. The last milestone passed (or the first
/// question) is the recommendation (`lastPassedTestInfo`). When the questions are done or the
/// test is skipped it tells the tutorial (OnDone) and hides. Times are scaled seconds.
/// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/engine/util/Event.h"
#include "progress/LessonPanel.h"
#include "onboarding/internal/OnboardingFields.h"
#include "recognition/components/GlyphDrawInput.h"

class MessagePopupWithEmojis;
class PanelTutorial;
class SoundContaner;

class PanelTestSkills : public ComponentOf<PanelTestSkills>
{
public:
    /// One question of the test.
    struct SkillTestInfo
    {
        /// Shown unchanged ("3 + 2 =").
        std::string question;
        /// The expected answer (1 to 99: zero cannot be entered).
        int result = 0;
        /// Milestone: a right answer makes this question the recommendation and scrolls the
        /// lesson list to scrollRectPosition.
        bool scrollContent = false;
        /// Local y of the lesson list for this milestone (reference units).
        float scrollRectPosition = 0.0f;
        /// The recommended lesson's id in the catalogue ("" for none), from the content.
        std::string lessonId;
        /// The recommended lesson's button, found by lessonId when the scene is built.
        Ref<LessonPanel> lesson;
        std::string bestPlacePanelExamName = "Basic Addition";
        std::string bestPlacePanelExample = "1+1, 2+2, 5+3...";
    };

    /// Seconds without a finger on a field before its strokes are cast.
    static constexpr float kCastDelaySeconds = OnboardingFields::PairWriting::kCastDelaySeconds;
    /// Scale of the field the finger is on.
    static constexpr float kDrawingScale = OnboardingFields::PairWriting::kDrawingScale;
    /// Rate of the scale easing (per second, times the frame time).
    static constexpr float scalingUpSpeed = 10.0f;
    static constexpr const char* kNumberAnimationState = "Number Animation";
    /// Number of categories and their order in examsSelectionToggles.
    static constexpr int kCategoryCount = 5;

    // ---- Authored ----------------------------------------------------------------
    Ref<Button> checkButton;
    Ref<Button> skipButton;
    /// Optional clear button (bound to OnClearPressed).
    Ref<Button> clearButton;
    /// The recognised tens (left) and units (right) digit; shown only while a digit was read.
    Ref<Text> drawnText1;
    Ref<Text> drawnText2;
    Ref<Scrivio::InkMatch::GlyphDrawInput> drawnInput1;
    Ref<Scrivio::InkMatch::GlyphDrawInput> drawnInput2;
    Ref<Text> questionText;
    Ref<MessagePopupWithEmojis> wrongPanel;
    /// Feedback sounds (optional).
    Ref<SoundContaner> successSoundVoice;
    Ref<SoundContaner> correctSound;
    Ref<SoundContaner> wrongSound;
    Ref<PanelTutorial> tutorialPanel;
    /// The five category toggles: writing and counting, addition, subtraction,
    /// multiplication, division.
    std::vector<Ref<Toggle>> examsSelectionToggles;
    std::vector<SkillTestInfo> writingAndCounting;
    std::vector<SkillTestInfo> addition;
    std::vector<SkillTestInfo> subtraction;
    std::vector<SkillTestInfo> multiplication;
    std::vector<SkillTestInfo> division;
    /// The scrolled content of the main screen's lesson list (optional).
    Ref<GameObject> examsContent;

    // ---- Run-time ----------------------------------------------------------------
    /// The current recommendation: the first question, then the last milestone passed.
    std::optional<SkillTestInfo> lastPassedTestInfo;
    /// The questions of the chosen categories, in toggle order.
    std::vector<SkillTestInfo> questions;
    int currentQuestionIndex = 0;

    // ---- Interface ---------------------------------------------------------------
    void OnNumberStartDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    void OnNumberEndDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    /// A field's cast (its OnGlyphCast): a read digit shows in that field's label.
    void OnNumberDrawn(int index, Scrivio::InkMatch::GlyphMatchPtr match);
    void OnClearPressed();
    /// Wipes the ink of both fields; `clearText` also hides both digits.
    void ClearDrawing(bool clearText);
    /// Reads strokes still waiting for their cast, then judges the answer the labels show.
    void OnCheckButtonPressed();
    void OnSkipButtonPressed();
    /// Ends the test: tells the tutorial and hides the panel.
    void SkipTest();

    /// The answer the visible labels give ("" when none shows).
    std::string AnswerText() const;

    // ---- Run-time state (read-only) ----------------------------------------------
    float castTime() const { return _writing.castTime(); }
    bool isDrawing() const { return _writing.isDrawing(); }

    PanelTestSkills() = default;
    PanelTestSkills(const PanelTestSkills&) = delete;
    PanelTestSkills& operator=(const PanelTestSkills&) = delete;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Text* LabelOf(const Scrivio::InkMatch::GlyphDrawInput* input) const;
    void ShowQuestion();
    void PlaySound(const Ref<SoundContaner>& sound);

    OnboardingFields::PairWriting _writing;
    EventSubscription _check;
    EventSubscription _skip;
    EventSubscription _clear;
};
