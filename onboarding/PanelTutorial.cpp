/*
 * Steps a new player through the onboarding panels and judges the digits written in the practice
 * fields. A pointer lift starts a short countdown, Update casts the strokes when it runs out, and
 * the reading comes back to OnNumberDrawn, which finds its field through _currentDrawInput. The
 * label colours are the practice progress: IsFieldDone and RefreshHints read them instead of
 * separate flags. Once every field is done, delayed calls and button handlers open the later
 * panels in turn, until StartGame stores the completion and switches the object off.
 */
#include "onboarding/PanelTutorial.h"

#include <string>

#include "exams/PersonalHandwriting.h"
#include "menus/SoundContaner.h"
#include "onboarding/PanelBestPlaceToStart.h"
#include "onboarding/PanelTestSkills.h"
#include "onboarding/internal/OnboardingFields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Input.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/PanelGift.h"
#include "progress/SaveKeys.h"
#include "recognition/core/PersonalTemplates.h"
#include "services/GameInterface.h"

using namespace Scrivio::InkMatch;

namespace
{
void LogEvent(const char* name)
{
    if (HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance())
        game->CustomAnalyticsLogEvent(name);
}

void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.get())
        o->SetActive(shown);
}

template <class T>
void SetShown(const Ref<T>& component, bool shown)
{
    if (T* c = component.get())
        c->gameObject()->SetActive(shown);
}
} // namespace

void PanelTutorial::Awake()
{
    // Invoke looks these methods up by name, so the strings must stay equal to the ones passed in
    // OnNumberDrawn and OnDone.
    RegisterInvoke("ShowAgePanel", &PanelTutorial::ShowAgePanel);
    RegisterInvoke("StartGame", &PanelTutorial::StartGame);
}

void PanelTutorial::Initialize()
{
    SettingsStore& store = SettingsStore::Current();
    if (showTutorial && store.GetInt(SaveKeys::TutorialDone, 0) != 1)
    {
        SetShown(introPanel, true);
        SetShown(drawPanel, false);
        gameObject()->SetActive(true);
    }
    else
        gameObject()->SetActive(false);

    // From here on the steps run even when the tutorial stays hidden, so a run without it still
    // gets its stars.
    SetShown(confirmWhatToLearnButton, false);
    SetShown(skipWhatToLearnButton, true);

    // GaveStars is checked apart from TutorialDone: a tutorial broken off and shown again does not
    // reset TotalStars to the starting amount.
    if (store.GetInt(SaveKeys::GaveStars, 0) == 0)
    {
        // Both or neither: a kill between them must not give the stars a second time.
        SettingsStore::Batch batch(store);
        store.SetInt(SaveKeys::TotalStars, SaveDefaults::StartingStars);
        store.SetInt(SaveKeys::GaveStars, 1);
    }

    if (Button* button = skipDrawTutorialButton.get())
        _skipDraw = button->onClick.Subscribe([this] { SkipDrawTutorial(); });
}

void PanelTutorial::OnEnable()
{
    // Enabling the object starts the practice over, because setting the waiting colour also clears
    // the done state. Labels beyond the three expected digits get an empty text.
    for (std::size_t i = 0; i < tutorialTexts.size(); ++i)
        if (Text* label = tutorialTexts[i].get())
        {
            label->color = waitingToDrawColor;
            label->text = i < std::size(expectedValues) ? std::to_string(expectedValues[i]) : "";
            label->SetVerticesDirty();
        }
    for (const Ref<GameObject>& hint : drawTipAnimators)
        SetShown(hint, false);
    // The hint replaces the digit of the first field.
    if (!drawTipAnimators.empty())
        SetShown(drawTipAnimators[0], true);
    if (!tutorialTexts.empty())
        SetShown(tutorialTexts[0], false);
}

void PanelTutorial::OnIntroPanelOkPressed()
{
    LogEvent("Tutorial0_IntroPassed");
    SetShown(drawPanel, true);
    SetShown(introPanel, false);
}

// Gives -1 for null or for an input that is not a practice field. The null test matters because an
// empty entry in the list would otherwise match a null input.
int PanelTutorial::FieldIndex(const GlyphDrawInput* input) const
{
    for (std::size_t i = 0; i < tutorialDrawnInputs.size(); ++i)
        if (input && tutorialDrawnInputs[i].get() == input)
            return static_cast<int>(i);
    return -1;
}

// The colour itself is the state and is compared exactly, so drawnNumberColor and
// waitingToDrawColor must differ, or waiting fields would count as done. An index out of range or
// an empty label is not done.
bool PanelTutorial::IsFieldDone(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= tutorialTexts.size())
        return false;
    const Text* label = tutorialTexts[static_cast<std::size_t>(i)].get();
    return label && label->color == drawnNumberColor;
}

void PanelTutorial::OnStartDrawing(GlyphDrawInput& input)
{
    const int index = FieldIndex(&input);
    // Touching a done field makes it waiting again.
    if (index >= 0 && static_cast<std::size_t>(index) < tutorialTexts.size())
        if (Text* label = tutorialTexts[static_cast<std::size_t>(index)].get())
            label->color = waitingToDrawColor;
    _scaleUpSize = kDrawingScale;

    // A positive _castTime means lifted strokes still wait for their cast. Lift from field 0 and
    // touch field 1 after 0.2 s: 0.3 s are left, so field 0 is cast at once. Touching the same
    // field again skips this, and its strokes go on as one drawing.
    if (_castTime > 0.0f && _currentHoveredInput.get() != &input)
    {
        // The other field's strokes are judged now rather than mixed with these.
        if (GlyphDrawInput* pending = _currentHoveredInput.get())
        {
            // OnNumberDrawn judges whichever field is stored here, so it has to be set before the
            // cast.
            _currentDrawInput = pending;
            _castTime = 0.0f;
            if (!pending->Cast())
                OnNumberDrawn(-1, nullptr);
        }
        _scaleUpSize = 1.0f;
    }
    _currentHoveredInput = &input;
    // Stops the countdown in Update while the finger is down; OnEndDrawing then starts it again
    // from the full delay, which lets a digit be written in several strokes.
    _isDrawing = true;

    // Has to follow the cast above: judging the other field ends in RefreshHints, which may put
    // the hint on this very field and hide its label.
    if (index >= 0)
    {
        const auto i = static_cast<std::size_t>(index);
        if (i < drawTipAnimators.size())
            SetShown(drawTipAnimators[i], false);
        if (i < tutorialTexts.size())
            SetShown(tutorialTexts[i], true);
    }
}

// May run twice for one lift, from the field's own pointer-up and from Update; the second call
// only sets the same values again.
void PanelTutorial::OnEndDrawing(GlyphDrawInput& input)
{
    if (!_currentHoveredInput.get())
        return;
    _isDrawing = false;
    _castTime = kCastDelaySeconds;
    _scaleUpSize = 1.0f;
    _currentDrawInput = &input;
}

void PanelTutorial::Update()
{
    // A finger lifted outside the field still ends its stroke.
    if (_isDrawing && Input::GetMouseButtonUp(0))
        if (GlyphDrawInput* hovered = _currentHoveredInput.get())
            OnEndDrawing(*hovered);

    const float dt = Time::deltaTime();
    if (!_isDrawing && _castTime > 0.0f)
    {
        _castTime -= dt;
        if (_castTime <= 0.0f)
        {
            // Zero means that nothing is pending. Without the clamp the value would stay slightly
            // negative; it is set before Cast so that the handler already sees the countdown as
            // finished.
            _castTime = 0.0f;
            GlyphDrawInput* input = _currentDrawInput.get();
            // A cast that returns false is reported here as a failed drawing, so the field still
            // gets its sound and its hint.
            if (input && !input->Cast())
                OnNumberDrawn(-1, nullptr);
        }
    }
    // Eases each field every frame: the last touched one towards _scaleUpSize, the others back to
    // 1.
    GlyphDrawInput* hovered = _currentHoveredInput.get();
    for (const Ref<GlyphDrawInput>& field : tutorialDrawnInputs)
        OnboardingFields::EaseScale(field.get(), field.get() == hovered ? _scaleUpSize : 1.0f, scalingUpSpeed, dt);
}

void PanelTutorial::PlaySound(const Ref<SoundContaner>& sound)
{
    if (SoundContaner* s = sound.get())
        s->PlayRandomSound();
}

// Judges one cast. The index is ignored; the field is the one in _currentDrawInput and the digit
// comes from the match, where a negative number means nothing was recognised.
void PanelTutorial::OnNumberDrawn(int index, GlyphMatchPtr match)
{
    (void)index;
    const int number = OnboardingFields::MatchedNumber(match);
    const GlyphDrawInput* current = _currentDrawInput.get();
    const std::size_t fields = tutorialDrawnInputs.size();
    if (number < 0)
    {
        for (const Ref<GameObject>& hint : drawTipAnimators)
            SetShown(hint, false);
        const int i = FieldIndex(current);
        if (i >= 0 && static_cast<std::size_t>(i) < tutorialTexts.size())
            if (Text* label = tutorialTexts[static_cast<std::size_t>(i)].get())
                label->color = waitingToDrawColor;
        PlaySound(wrongSound);
    }
    else
    {
        for (std::size_t i = 0; i < fields; ++i)
        {
            if (i < drawTipAnimators.size())
                SetShown(drawTipAnimators[i], false);
            // Hints up to the judged field are hidden on the way; the loop ends at that field, and
            // RefreshHints settles the rest.
            if (tutorialDrawnInputs[i].get() != current)
                continue;
            Text* label = i < tutorialTexts.size() ? tutorialTexts[i].get() : nullptr;
            // A digit counts only in its own field: 3 in field 1 is correct, while 5 there is
            // wrong although field 2 asks for it.
            if (i < std::size(expectedValues) && number == expectedValues[i])
            {
                if (label)
                {
                    label->color = drawnNumberColor;
                    label->text = std::to_string(number);
                }
                PlaySound(correctSound);
                // Read as the digit the field asks for: it is that digit in the child's hand.
                if (_handwriting && current && current->castedGlyph())
                    _handwriting->Learn(PersonalTemplates::AsRead(current->castedGlyph(), current->currentMatch()), number);
                // The label was coloured just above, so this search already skips the field just
                // written and finds the first one still open.
                for (std::size_t k = 0; k < tutorialTexts.size(); ++k)
                    if (!IsFieldDone(static_cast<int>(k)))
                    {
                        if (k < drawTipAnimators.size() && drawTipAnimators[k].get())
                        {
                            SetShown(drawTipAnimators[k], true);
                            Log::Info("Enabled: " + drawTipAnimators[k]->name);
                        }
                        SetShown(tutorialTexts[k], false);
                        break;
                    }
            }
            else
            {
                if (label)
                    label->color = waitingToDrawColor;
                PlaySound(wrongSound);
            }
            if (label)
            {
                // Reached for a right and a wrong digit alike, so both replay the label animation.
                label->SetVerticesDirty();
                if (Animator* animator = label->GetComponent<Animator>())
                    animator->Play(kNumberAnimationState, 0, 0.0f);
            }
            break;
        }
        // Counts afresh from the colours, so the fields may be written in any order: after 5 and 1
        // the count is 2 of 3, and a correct 3 brings it to 3 and schedules the age step. Without
        // the check for zero fields, 0 == 0 would open that step too.
        int done = 0;
        for (std::size_t i = 0; i < tutorialTexts.size(); ++i)
            done += IsFieldDone(static_cast<int>(i)) ? 1 : 0;
        if (fields > 0 && static_cast<std::size_t>(done) == fields)
            Invoke("ShowAgePanel", kShowAgePanelDelay);
    }
    RefreshHints();
}

// Puts the hint on the first waiting field and hides that label beneath it. With field 0 done and
// 1 and 2 waiting, only hint 1 shows, and labels 0 and 2 stay visible.
void PanelTutorial::RefreshHints()
{
    // The size stands for "no field": if no label is waiting, no index equals it, so the hints go
    // off and the labels come on.
    std::size_t hinted = tutorialTexts.size();
    for (std::size_t i = 0; i < tutorialTexts.size(); ++i)
    {
        const Text* label = tutorialTexts[i].get();
        if (label && label->color == waitingToDrawColor)
        {
            hinted = i;
            break;
        }
    }
    for (std::size_t i = 0; i < tutorialTexts.size(); ++i)
    {
        if (i < drawTipAnimators.size())
            SetShown(drawTipAnimators[i], i == hinted);
        SetShown(tutorialTexts[i], i != hinted);
    }
}

void PanelTutorial::UsePersonalHandwriting(PersonalHandwriting& handwriting)
{
    // The sets are combined on the first call only; doing it again would build on a set that is
    // already combined.
    if (!_handwriting)
        for (const Ref<GlyphDrawInput>& field : tutorialDrawnInputs)
            if (GlyphDrawInput* input = field.get())
                input->core.targetGlyphSet = handwriting.CombinedSet(input->core.targetGlyphSet);
    _handwriting = &handwriting;
}

void PanelTutorial::ClearDrawing()
{
    for (const Ref<GlyphDrawInput>& field : tutorialDrawnInputs)
        OnboardingFields::ClearInk(field.get());
}

void PanelTutorial::SkipDrawTutorial()
{
    LogEvent("Tutorial1_DrawSkipped");
    // ShowAgePanel logs its own event, so a skipped practice is logged as skipped and then also as
    // passed.
    ShowAgePanel();
}

void PanelTutorial::ShowAgePanel()
{
    LogEvent("Tutorial1_DrawPassed");
    SetShown(panelAge, true);
}

void PanelTutorial::ShowWhatToLearnPanel()
{
    LogEvent("Tutorial2_AgeSetPassed");
    SetShown(selectWhatToLearnPanel, true);
}

void PanelTutorial::OnWhatToLearnToggled(Toggle* toggle)
{
    (void)toggle;
    // Reads every toggle again instead of trusting the one that changed: with two on, switching
    // one off must keep the confirm button.
    bool any = false;
    for (const Ref<Toggle>& t : whatToLearnToggles)
        any = any || (t.get() && t->isOn());
    // Kept for StartGame, which recommends a lesson only if something was chosen here.
    _whatToLearnAnyToggleOn = any;
    for (const Ref<Toggle>& t : whatToLearnToggles)
    {
        const Toggle* each = t.get();
        const Graphic* check = each ? each->graphic.get() : nullptr;
        // The visible mark is the first child of the toggle's graphic; a graphic without children
        // is passed over.
        if (check && check->gameObject()->childCount() > 0)
            check->gameObject()->GetChild(0)->SetActive(each->isOn());
    }
    SetShown(confirmWhatToLearnButton, any);
    SetShown(skipWhatToLearnButton, !any);
}

void PanelTutorial::OnWhatToLearnConfirmed()
{
    LogEvent("Tutorial3_ExamSelectionPassed");
    SetShown(getReadyPanel, true);
    SetShown(selectWhatToLearnPanel, false);
}

void PanelTutorial::OnWhatToLearnSkipped()
{
    LogEvent("Tutorial1_ExamSelectionSkipped");
    // Skipping runs both confirm handlers and logs their events as well. The order matters: the
    // first shows the get-ready panel and the second hides it again, leaving the skill test open.
    OnWhatToLearnConfirmed();
    OnGetReadyConfirmed();
}

void PanelTutorial::OnGetReadyConfirmed()
{
    LogEvent("Tutorial5_GetReadyPassed");
    SetShown(panelTestSkills, true);
    SetShown(getReadyPanel, false);
}

void PanelTutorial::OnDone()
{
    LogEvent("Tutorial4_TestSkillsPassed");
    SetShown(panelThatsIt, true);
    Invoke("StartGame", kStartGameDelay);
}

void PanelTutorial::StartGame()
{
    LogEvent("TutorialCompleted");
    if (HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance())
        game->LevelSelectEnter();
    SettingsStore& store = SettingsStore::Current();
    // Stored in this last step, so a run broken off before it does not count as finished and
    // Initialize starts again from the intro.
    store.SetInt(SaveKeys::TutorialDone, 1);
    SetShown(panelThatsIt, false);

    const PanelTestSkills* test = panelTestSkills.get();
    PanelBestPlaceToStart* bestPlace = panelBestPlaceToStart.get();
    // The recommendation needs a chosen category and a passed test entry; lacking either, the
    // player gets the daily goal gift instead.
    if (_whatToLearnAnyToggleOn && test && test->lastPassedTestInfo && bestPlace)
        bestPlace->Show(*test->lastPassedTestInfo);
    else if (PanelGift* gift = Object::FindObjectOfType<PanelGift>(true))
    {
        // Added before the count is read, so the new gift can be the one that opens the popup.
        gift->AddDailyGoalGift();
        if (gift->GetDailyGoalGiftCount() > 0)
            gift->Show(true);
        store.SetInt(SaveKeys::FirstGift, 1);
    }
    else
    {
        Log::Warning("tutorial: no gift popup in the scene; the first gift waits for the completed screen");
    }
    gameObject()->SetActive(false);
}
