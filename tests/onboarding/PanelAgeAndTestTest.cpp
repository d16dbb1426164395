// The age panel and the skill test's answer fields, written into with pointer drags: what age
// is stored for what is written, and how a two-digit answer is read and judged.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exams/MessagePopupWithEmojis.h"
#include "menus/FooterMenu.h"
#include "menus/MainScreenBuilder.h"
#include "menus/SettingsPanel.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"
#include "tests/onboarding/OnboardingSceneTest.h"

using namespace Scrivio::InkMatch;

namespace
{
// Takes the player through the onboarding steps by pressing the real buttons, so each helper works
// only from the step it starts on. The asserts inside the helpers end just the helper: a test body
// runs on after a failed one, and its later checks then fail as well.
class AgeAndTestTest : public OnboardingSceneTest
{
protected:
    void ToTheAgeStep()
    {
        LoadGame();
        Press(tutorial->introOkButton.get());
        Press(tutorial->skipDrawTutorialButton.get());
        ASSERT_TRUE(Shown(age));
    }
    /// Opens the skill test on `questions` as its only category's list.
    void StartTestWith(std::vector<PanelTestSkills::SkillTestInfo> questions)
    {
        // Confirming the untouched panel stores the default age of 6 and leads to the
        // what-to-learn step, where the other helper takes over.
        ToTheAgeStep();
        Press(age->confirmAgeButton.get());
        StartTestFromWhatToLearn(std::move(questions));
    }
    /// From the what-to-learn step: the test on `questions` alone.
    void StartTestFromWhatToLearn(std::vector<PanelTestSkills::SkillTestInfo> questions)
    {
        // Toggle 4 picks the division list, so the questions must be in that list before the test
        // is started from it.
        test->division = std::move(questions);
        Press(tutorial->whatToLearnToggles[4].get());
        Press(tutorial->confirmWhatToLearnButton.get());
        Press(tutorial->getReadyButton.get());
        ASSERT_TRUE(Shown(test));
    }
};

TEST_F(AgeAndTestTest, TheAgeIsWhatTheFieldsShow)
{
    struct Case
    {
        const char* name;
        int left;  // -1: nothing written
        int right;
        int stored;
    };
    // The left digit counts as tens only when the right one is written too: 1 and 0 give 1 * 10 +
    // 0 = 10, but 4 on the left alone gives 4, not 40. A written 0 is stored as 0, while empty
    // fields give 6.
    const std::vector<Case> cases = {
        {"nothing written", -1, -1, 6},
        {"1 and 0", 1, 0, 10},
        {"7 on the right only", -1, 7, 7},
        {"0 alone", -1, 0, 0},
        {"4 on the left only", 4, -1, 4},
    };
    ToTheAgeStep();
    SettingsPanel* settings = Object::FindObjectOfType<SettingsPanel>(true);
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first row finds the panel already open. Confirming closes it, so later rows reopen
        // it, and the checks below then also prove that the digits of the row before are gone.
        if (!Shown(age))
            tutorial->ShowAgePanel();
        StepSeconds(0.3f);
        ASSERT_TRUE(Shown(age));
        EXPECT_FALSE(Shown(age->closeButton.get())) << "the tutorial's step cannot be left";
        EXPECT_FALSE(Shown(age->ageDrawnText1.get()));
        EXPECT_FALSE(Shown(age->buttonClear.get()));
        if (c.left >= 0)
            Write(age->ageDrawnInput1.get(), c.left);
        if (c.right >= 0)
            Write(age->ageDrawnInput2.get(), c.right);
        // One digit in either field is enough to bring up the clear button.
        EXPECT_EQ(Shown(age->buttonClear.get()), c.left >= 0 || c.right >= 0);
        Press(age->confirmAgeButton.get());
        EXPECT_FALSE(Shown(age));
        // The fallback of -1 matches no row, so an age that was never stored cannot pass. The flag
        // on the next line is set even when nothing was written and the default was taken.
        EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::Age, -1), c.stored);
        EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::AgeSet, 0), 1);
        EXPECT_EQ(settings->ageText->text, SettingsPanel::AgeLine(c.stored));
    }
}

TEST_F(AgeAndTestTest, ClearWipesBothDigits)
{
    ToTheAgeStep();
    Write(age->ageDrawnInput1.get(), 3);
    Write(age->ageDrawnInput2.get(), 5);
    ASSERT_TRUE(Shown(age->buttonClear.get()));
    Press(age->buttonClear.get());
    EXPECT_FALSE(Shown(age->ageDrawnText1.get()));
    EXPECT_FALSE(Shown(age->ageDrawnText2.get()));
    EXPECT_FALSE(Shown(age->buttonClear.get()));
    EXPECT_EQ(age->ageDrawnInput1->InkPoints(), 0);
    Press(age->confirmAgeButton.get());
    // The age is 6, as for a panel never written on. A wipe that cleared only the shown text could
    // still store 35.
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::Age, -1), 6);
}

TEST_F(AgeAndTestTest, TheSettingsChangeButtonOpensTheAgePanel)
{
    // The flag has to be stored before the game loads, so that the game starts past the tutorial
    // and the footer can be used.
    SettingsStore::Current().SetInt(SaveKeys::TutorialDone, 1);
    LoadGame();
    SettingsPanel* settings = Object::FindObjectOfType<SettingsPanel>(true);
    ASSERT_NE(settings, nullptr);
    FooterMenu* footer = Object::FindObjectOfType<FooterMenu>(true);
    ASSERT_NE(footer, nullptr);
    footer->ToggleCategory(MainScreen::kSettingsTab);
    StepSeconds(0.3f);
    Press(settings->editAgeButton.get());
    ASSERT_TRUE(Shown(age));
    // Closed, the age stays; a second opening changes it.
    SettingsStore::Current().SetInt(SaveKeys::Age, 5);
    // The 5 was stored behind the open panel and differs from the default of 6, so a close button
    // that saved like the confirm button would be noticed.
    Press(age->closeButton.get());
    EXPECT_FALSE(Shown(age));
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::Age, -1), 5);
    Press(settings->editAgeButton.get());
    Write(age->ageDrawnInput1.get(), 8);
    Press(age->confirmAgeButton.get());
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::Age, -1), 8);
    EXPECT_EQ(settings->ageText->text, "8 years old");
    // The tutorial uses this same panel as one of its steps. Opened from the settings, confirming
    // must end there and not lead on to the choice of what to learn.
    EXPECT_FALSE(Shown(tutorial));
    EXPECT_FALSE(Shown(tutorial->selectWhatToLearnPanel));
}

TEST_F(AgeAndTestTest, ADigitWrittenJustBeforeThePressCounts)
{
    ToTheAgeStep();
    Write(age->ageDrawnInput1.get(), 1);
    // The press itself has to read the ink still waiting on the right. If it did not, the lone 1
    // on the left would be stored as 1.
    WriteNow(age->ageDrawnInput2.get(), 0); // pressed before the 0 would be read
    Press(age->confirmAgeButton.get());
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::Age, -1), 10);
    // Opened again, the panel starts empty.
    tutorial->ShowAgePanel();
    // The wait gives ink left over from the last opening time to turn into a digit, which the
    // checks below would then see.
    StepSeconds(0.8f);
    EXPECT_FALSE(Shown(age->ageDrawnText1.get()));
    EXPECT_FALSE(Shown(age->ageDrawnText2.get()));
    EXPECT_EQ(age->ageDrawnInput2->InkPoints(), 0);

    Press(age->confirmAgeButton.get());
    StartTestFromWhatToLearn({Question("4 + 3 =", 7)});
    // The answer field follows the same rule as the age field: the 7 is unread when the check
    // button is pressed, and must still count. It answers the only question, so the test ends.
    WriteNow(test->drawnInput2.get(), 7);
    Press(test->checkButton.get());
    EXPECT_FALSE(test->wrongPanel->IsShown());
    EXPECT_TRUE(Shown(tutorial->panelThatsIt));
}

TEST_F(AgeAndTestTest, TwelveIsOneLeftAndTwoRightNotTwoAlone)
{
    // The second question is there so that a right answer shows as a move from index 0 to 1 and
    // does not end the test.
    StartTestWith({Question("Write: twelve", 12), Question("3 + 4 =", 7)});
    Write(test->drawnInput2.get(), 2);
    Press(test->checkButton.get());
    EXPECT_EQ(test->currentQuestionIndex, 0);
    EXPECT_TRUE(test->wrongPanel->IsShown());
    EXPECT_FALSE(Shown(test->drawnText2.get())) << "a wrong answer clears the digits";

    // Both digits are written again because the wrong answer wiped the fields. Left 1 and right 2
    // read as 12, where the 2 alone was judged as 2.
    Write(test->drawnInput1.get(), 1);
    Write(test->drawnInput2.get(), 2);
    EXPECT_EQ(test->AnswerText(), "12");
    Press(test->checkButton.get());
    EXPECT_EQ(test->currentQuestionIndex, 1);
    EXPECT_EQ(test->questionText->text, "3 + 4 =");
    EXPECT_FALSE(Shown(test->drawnText1.get()));
}

TEST_F(AgeAndTestTest, ZeroCountsAsNoAnswerAndKeepsTheDigits)
{
    StartTestWith({Question("5 - 4 =", 1)});
    // The second pass builds on the first: the right field still shows its 0 when a 0 is added on
    // the left. Both 0 and 00 bring up the wrong panel, but unlike a wrong answer such as 2 for 12
    // they leave the digits in place.
    for (const bool both : {false, true})
    {
        SCOPED_TRACE(both ? "00" : "0");
        if (both)
            Write(test->drawnInput1.get(), 0);
        Write(test->drawnInput2.get(), 0);
        // Hidden first, so that the panel seen after the press was brought up by this press and
        // not by the pass before.
        test->wrongPanel->Hide();
        Press(test->checkButton.get());
        EXPECT_TRUE(test->wrongPanel->IsShown());
        EXPECT_TRUE(Shown(test->drawnText2.get())) << "the digits stay";
        EXPECT_EQ(test->drawnInput2->InkPoints(), 0) << "the ink goes";
        EXPECT_EQ(test->currentQuestionIndex, 0);
    }
    // The last right answer ends the test.
    test->OnClearPressed();
    // The kept zeros were cleared just above, so the 1 is read alone from the right field.
    Write(test->drawnInput2.get(), 1);
    Press(test->checkButton.get());
    EXPECT_FALSE(Shown(test));
    EXPECT_TRUE(Shown(tutorial->panelThatsIt));
}
} // namespace
