/*
 * Runs a written quiz: activation collects the questions of the switched-on categories, strokes
 * become digits in two labels, and the check button compares those labels with the expected
 * result. The pen callbacks and Update feed the shared writing helper, whose casts come back
 * through OnNumberDrawn. The labels are the only record of the answer, so they are hidden whenever
 * an answer must not be read again. The test ends by calling the tutorial's OnDone and then
 * deactivating the panel.
 */
#include "onboarding/PanelTestSkills.h"

#include "exams/MessagePopupWithEmojis.h"
#include "menus/SoundContaner.h"
#include "onboarding/PanelTutorial.h"
#include "onboarding/internal/OnboardingFields.h"
#include "platform/engine/Time.h"
#include "services/GameInterface.h"

using namespace Scrivio::InkMatch;
using OnboardingFields::IsShown;

namespace
{
void SetLabelShown(Text* label, bool shown)
{
    if (label)
        label->gameObject()->SetActive(shown);
}
} // namespace

void PanelTestSkills::Awake()
{
    // Bound once: a second activation must not answer a press twice.
    if (Button* button = checkButton.get())
        _check = button->onClick.Subscribe([this] { OnCheckButtonPressed(); });
    if (Button* button = skipButton.get())
        _skip = button->onClick.Subscribe([this] { OnSkipButtonPressed(); });
    if (Button* button = clearButton.get())
        _clear = button->onClick.Subscribe([this] { OnClearPressed(); });
}

void PanelTestSkills::OnEnable()
{
    SetLabelShown(drawnText1.get(), false);
    SetLabelShown(drawnText2.get(), false);

    // The questions are built once per activation, from the categories chosen now.
    questions.clear();
    currentQuestionIndex = 0;
    // The order must match examsSelectionToggles, because toggle i selects list i.
    const std::vector<SkillTestInfo>* lists[kCategoryCount] = {
        &writingAndCounting, &addition, &subtraction, &multiplication, &division};
    // Bounded by both sizes: with three toggles only the first three lists can be asked, and a
    // sixth toggle is ignored.
    for (std::size_t i = 0; i < examsSelectionToggles.size() && i < std::size(lists); ++i)
    {
        const Toggle* toggle = examsSelectionToggles[i].get();
        if (toggle && toggle->isOn())
            questions.insert(questions.end(), lists[i]->begin(), lists[i]->end());
    }
    // With no category on, or only empty lists, the test ends at once; ShowQuestion and front()
    // below need at least one question.
    if (questions.empty())
    {
        SkipTest();
        return;
    }
    ShowQuestion();
    lastPassedTestInfo = questions.front();
}

void PanelTestSkills::ShowQuestion()
{
    if (Text* text = questionText.get())
    {
        text->text = questions[static_cast<std::size_t>(currentQuestionIndex)].question;
        text->SetVerticesDirty();
    }
}

void PanelTestSkills::SkipTest()
{
    if (PanelTutorial* tutorial = tutorialPanel.get())
        tutorial->OnDone();
    gameObject()->SetActive(false);
}

// Matches a field to its label by address. An unknown field gives null, which SetLabelShown
// ignores.
Text* PanelTestSkills::LabelOf(const GlyphDrawInput* input) const
{
    if (!input)
        return nullptr;
    if (input == drawnInput1.get())
        return drawnText1.get();
    if (input == drawnInput2.get())
        return drawnText2.get();
    return nullptr;
}

void PanelTestSkills::OnNumberStartDrawing(GlyphDrawInput& input)
{
    // The old digit goes as soon as the field is written on again, so it cannot count as part of
    // the new answer.
    SetLabelShown(LabelOf(&input), false);
    _writing.StartDrawing(input);
}

void PanelTestSkills::OnNumberEndDrawing(GlyphDrawInput& input)
{
    _writing.EndDrawing(input);
}

void PanelTestSkills::Update()
{
    _writing.Update(Time::deltaTime(), drawnInput1.get(), drawnInput2.get(), scalingUpSpeed);
}

void PanelTestSkills::OnNumberDrawn(int index, GlyphMatchPtr match)
{
    (void)index;
    const int number = OnboardingFields::MatchedNumber(match);
    // A negative number means no digit was read, and the label stays as it is. The label is chosen
    // by the writing helper's current field, not by index.
    if (number >= 0)
        OnboardingFields::ShowDigit(LabelOf(_writing.currentDrawInput()), number, kNumberAnimationState);
}

void PanelTestSkills::ClearDrawing(bool clearText)
{
    OnboardingFields::ClearInk(drawnInput1.get());
    OnboardingFields::ClearInk(drawnInput2.get());
    if (clearText)
        for (Text* label : {drawnText1.get(), drawnText2.get()})
            if (label)
            {
                // Hiding is what removes the digit from the answer, since AnswerText reads only
                // shown labels.
                label->text = "0";
                label->SetVerticesDirty();
                label->gameObject()->SetActive(false);
            }
    _writing.ForgetHovered();
}

void PanelTestSkills::OnClearPressed()
{
    ClearDrawing(true);
}

// Joins the digits as text, left first: 4 and 2 give "42". A single digit counts as itself in
// either field, so a 4 on the left alone is "4", not 40.
std::string PanelTestSkills::AnswerText() const
{
    std::string text;
    if (const Text* left = drawnText1.get(); IsShown(left))
        text += left->text;
    if (const Text* right = drawnText2.get(); IsShown(right))
        text += right->text;
    return text;
}

void PanelTestSkills::PlaySound(const Ref<SoundContaner>& sound)
{
    if (SoundContaner* s = sound.get())
        s->PlayRandomSound();
}

void PanelTestSkills::OnCheckButtonPressed()
{
    // The index equals the size once the last question is passed, so a later press must stop here
    // before it indexes the list.
    if (questions.empty() || currentQuestionIndex >= static_cast<int>(questions.size()))
        return;
    // A digit written just before the press counts: its strokes are read now.
    _writing.CastPending();
    const std::string answer = AnswerText();
    // Zero cannot be an answer: "0" and "00" count as nothing written.
    if (answer.empty() || answer == "0" || answer == "00")
    {
        PlaySound(wrongSound);
        if (MessagePopupWithEmojis* popup = wrongPanel.get())
            popup->Show(true);
        // Only the ink is wiped; a shown 0 stays until OnNumberStartDrawing hides it.
        ClearDrawing(false);
        return;
    }
    int value = 0;
    // For "42" the value goes 0, 4, 42, and "07" gives 7. A character that is not a digit counts
    // as 0.
    for (char c : answer)
        value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);

    // A reference into questions, so the list must not change before the last use of question
    // below.
    const SkillTestInfo& question = questions[static_cast<std::size_t>(currentQuestionIndex)];
    if (value != question.result)
    {
        PlaySound(wrongSound);
        if (MessagePopupWithEmojis* popup = wrongPanel.get())
            popup->Show(true);
        // The index is unchanged, so the same question is asked again with empty fields.
        ClearDrawing(true);
        return;
    }
    PlaySound(correctSound);
    PlaySound(successSoundVoice);
    // A right answer without this flag moves on but leaves the recommendation alone: if question 1
    // is a milestone and question 2 is not, passing both still recommends question 1.
    if (question.scrollContent)
    {
        if (GameObject* content = examsContent.get())
        {
            Vector3 position = content->transform().localPosition();
            position.y = question.scrollRectPosition;
            content->transform().SetLocalPosition(position);
        }
        lastPassedTestInfo = question;
    }
    ++currentQuestionIndex;
    // Compared after the increment: with three questions, the third right answer makes the index 3
    // and ends the test.
    if (currentQuestionIndex == static_cast<int>(questions.size()))
    {
        if (PanelTutorial* tutorial = tutorialPanel.get())
            tutorial->OnDone();
        gameObject()->SetActive(false);
        return;
    }
    // The passed answer must go before the next question shows, or another press would judge it
    // against that one.
    ClearDrawing(true);
    ShowQuestion();
}

void PanelTestSkills::OnSkipButtonPressed()
{
    // Logged here and not in SkipTest, so a test that ends because it has no questions does not
    // count as skipped by the player.
    if (HyperCasual::GameInterface* game = HyperCasual::GameInterface::Instance())
        game->CustomAnalyticsLogEvent("Tutorial1_TestSkillsSkipped");
    SkipTest();
}
