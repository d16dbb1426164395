// The tutorial as a child plays it through the game scene: the starting stars, the drawing
// practice, the way through the steps to the recommendation or the first gift, the events it
// logs, and a run killed half-way.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "exams/MathExams.h"
#include "exams/PersonalHandwriting.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/SettingsStore.h"
#include "menus/SoundContaner.h"
#include "progress/LessonInfo.h"
#include "progress/PanelGift.h"
#include "progress/SaveKeys.h"
#include "tests/onboarding/OnboardingSceneTest.h"

using namespace Scrivio::InkMatch;

namespace
{
class TutorialFlowTest : public OnboardingSceneTest
{
protected:
    // Fields 0, 1 and 2 ask for the digits 1, 3 and 5.
    GlyphDrawInput* Practice(int i) const { return tutorial->tutorialDrawnInputs[static_cast<std::size_t>(i)].get(); }
    bool HintShown(int i) const { return Shown(tutorial->drawTipAnimators[static_cast<std::size_t>(i)]); }

    /// From the intro to the what-to-learn step: OK, skip the practice, confirm the age as is.
    void ToWhatToLearn()
    {
        // Press() waits for the next panel to settle, so each button is already showing when its
        // turn comes.
        Press(tutorial->introOkButton.get());
        Press(tutorial->skipDrawTutorialButton.get());
        Press(age->confirmAgeButton.get());
        ASSERT_TRUE(Shown(tutorial->selectWhatToLearnPanel));
    }
    /// Writes `answer` (one or two digits) into the test's fields and presses check.
    void Answer(int answer)
    {
        // The units always go into the second field. 10 writes 1 and then 0, while 3 leaves the
        // first field untouched.
        if (answer >= 10)
            Write(test->drawnInput1.get(), answer / 10);
        Write(test->drawnInput2.get(), answer % 10);
        // Write() has waited for each digit to be judged, so the check sees the finished number.
        Press(test->checkButton.get());
    }
};

TEST_F(TutorialFlowTest, TheFirstStartGivesFiveStarsOnceAndShowsTheIntro)
{
    LoadGame();
    SettingsStore& store = SettingsStore::Current();
    EXPECT_EQ(store.GetInt(SaveKeys::TotalStars, 0), 5);
    EXPECT_EQ(store.GetInt(SaveKeys::GaveStars, 0), 1);
    EXPECT_TRUE(Shown(tutorial));
    EXPECT_TRUE(Shown(tutorial->introPanel));
    EXPECT_FALSE(Shown(tutorial->drawPanel));

    // Spent stars stay spent at the next start, and a finished tutorial stays hidden.
    store.SetInt(SaveKeys::TotalStars, 2);
    // The stars are set to 2 while GaveStars stays 1. It is that flag, not a low balance, that
    // keeps the next start from giving five again.
    store.SetInt(SaveKeys::TutorialDone, 1);
    // Loading again on the same store acts as the next start, and also points the fixture's panel
    // pointers at the new scene.
    LoadGame();
    EXPECT_EQ(store.GetInt(SaveKeys::TotalStars, 0), 2);
    EXPECT_FALSE(Shown(tutorial));
}

TEST_F(TutorialFlowTest, AWrongDigitKeepsTheFieldWaitingAndItsHintComesBack)
{
    LoadGame();
    Press(tutorial->introOkButton.get());
    ASSERT_TRUE(HintShown(0));
    // The step says what to do as it opens.
    const GameObject* voice = tutorial->drawPanel->Find("Voice");
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->GetComponent<AudioSource>()->isPlaying());
    Write(Practice(0), 3);
    EXPECT_FALSE(tutorial->IsFieldDone(0));
    EXPECT_EQ(tutorial->tutorialTexts[0]->color, tutorial->waitingToDrawColor);
    EXPECT_TRUE(HintShown(0));
    EXPECT_FALSE(Shown(tutorial->tutorialTexts[0].get())) << "the hint stands in for the digit";
    // The test device lets every clip last 2 s, so a sound started when the digit was judged is
    // still playing when Write() returns.
    EXPECT_TRUE(tutorial->wrongSound->sounds[0]->isPlaying());

    // The right digit there moves the hint on to the next field.
    Write(Practice(0), 1);
    EXPECT_TRUE(tutorial->IsFieldDone(0));
    EXPECT_EQ(tutorial->tutorialTexts[0]->text, "1");
    EXPECT_FALSE(HintShown(0));
    EXPECT_TRUE(HintShown(1));
    EXPECT_TRUE(log.Contains("Enabled: Finger Hint 1"));
    EXPECT_TRUE(tutorial->correctSound->sounds[0]->isPlaying());
}

TEST_F(TutorialFlowTest, OneThreeAndFiveInAnyOrderOpenTheAgePanelASecondLater)
{
    LoadGame();
    Press(tutorial->introOkButton.get());
    Write(Practice(2), 5);
    Write(Practice(0), 1);
    // Touching a done field makes it waiting until it is written right again.
    WriteNow(Practice(0), 7);
    EXPECT_FALSE(tutorial->IsFieldDone(0));
    // The cast comes 0.5 s after the stroke, so by now the 7 has been judged and found wrong, not
    // merely left pending.
    StepSeconds(0.6f);
    EXPECT_FALSE(tutorial->IsFieldDone(0));
    Write(Practice(0), 1);
    // Fields 0 and 2 are done and only the 3 is missing, so the second before the age panel has
    // not begun.
    EXPECT_FALSE(Shown(age));
    WriteNow(Practice(1), 3);
    StepSeconds(0.55f); // the last digit is judged
    ASSERT_TRUE(tutorial->IsFieldDone(1));
    // The 3 is judged 0.5 s after its stroke and the panel is due at 1.5 s. This step reaches 0.55
    // + 0.8 = 1.35 s, still too early; the next reaches 1.65 s.
    StepSeconds(0.8f);
    EXPECT_FALSE(Shown(age)) << "opened before its second";
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown(age));
    // Field 0 was done, undone and done again, yet passing the practice is logged once.
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"Tutorial0_IntroPassed", "Tutorial1_DrawPassed"}));
}

TEST_F(TutorialFlowTest, APracticeFieldLearnsOnlyTheDigitItAsksFor)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("onboarding-hand-" + std::to_string(::getpid()) + ".json");
    // A file left by an earlier run with the same process id would bring learned drawings with it.
    std::filesystem::remove(file);
    PersonalHandwriting handwriting(file);
    LoadGame();
    // Comes after LoadGame(), which sets `tutorial`, and before the first stroke, so that no
    // drawing is missed.
    tutorial->UsePersonalHandwriting(handwriting);
    Press(tutorial->introOkButton.get());
    Write(Practice(0), 3);
    EXPECT_TRUE(handwriting.Templates().Empty()) << "a 3 where a 1 is asked for is not learned";
    Write(Practice(0), 1);
    ASSERT_EQ(handwriting.Templates().Templates().size(), 1u);
    // The set holds its templates by a base type; the digit is known only to the number template,
    // hence the cast.
    const auto* learned = dynamic_cast<const GlyphNumberExtension*>(handwriting.Templates().Templates()[0].get());
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->numberRepresentation, 1);
    // The field matches the learned drawing from now on.
    EXPECT_EQ(Practice(1)->core.targetGlyphSet->Length(), digits->Length() + 1);
    std::filesystem::remove(file);
}

TEST_F(TutorialFlowTest, TouchingTheNextFieldCastsThePendingOneAtOnce)
{
    LoadGame();
    Press(tutorial->introOkButton.get());
    WriteNow(Practice(0), 1);
    // A positive cast time means that a drawing is still waiting to be judged. Without this check
    // the test could pass on a 1 that was already done.
    ASSERT_GT(tutorial->castTime(), 0.0f);
    ASSERT_FALSE(tutorial->IsFieldDone(0));
    // The 3 starts within the half second: the 1 is judged as the finger goes down.
    WriteNow(Practice(1), 3);
    EXPECT_TRUE(tutorial->IsFieldDone(0));
    // The 3 gets no such shortcut, as no further field is touched; it waits out its own half
    // second.
    StepSeconds(0.6f);
    EXPECT_TRUE(tutorial->IsFieldDone(1));
}

TEST_F(TutorialFlowTest, SkippingEverythingEndsWithTheFirstGift)
{
    LoadGame();
    ToWhatToLearn();
    EXPECT_TRUE(Shown(tutorial->skipWhatToLearnButton.get()));
    EXPECT_FALSE(Shown(tutorial->confirmWhatToLearnButton.get()));
    Press(tutorial->skipWhatToLearnButton.get());
    // No category: the test ends at once, the closing panel shows for two seconds.
    EXPECT_FALSE(Shown(test));
    EXPECT_TRUE(Shown(tutorial->panelThatsIt));
    StepSeconds(1.5f); // 1.8 s after the skip
    EXPECT_TRUE(Shown(tutorial));
    // Press() already waited 0.3 s, so the total is now 0.3 + 1.5 + 0.3 = 2.1 s, just past the two
    // seconds.
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown(tutorial));

    SettingsStore& store = SettingsStore::Current();
    EXPECT_EQ(store.GetInt(SaveKeys::TutorialDone, 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::FirstGift, 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::DailyGoalGifts, 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::Age, 0), 6) << "nothing written: 6";
    // The argument `true` lets the search find the panel even while it is hidden, so a gift that
    // was not shown fails the next check and not this one.
    const PanelGift* gift = Object::FindObjectOfType<PanelGift>(true);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(Shown(gift->content));
    // The gift and the recommendation exclude each other: without a tested category there is no
    // lesson to recommend.
    EXPECT_FALSE(Shown(bestPlace));
    // A skipped step logs its skip and then its pass. The order is that of the steps themselves,
    // not of the numbers in the names: 5 comes before 4.
    EXPECT_EQ(TutorialEvents(),
        (std::vector<std::string>{"Tutorial0_IntroPassed", "Tutorial1_DrawSkipped", "Tutorial1_DrawPassed",
            "Tutorial2_AgeSetPassed", "Tutorial1_ExamSelectionSkipped", "Tutorial3_ExamSelectionPassed",
            "Tutorial5_GetReadyPassed", "Tutorial4_TestSkillsPassed", "TutorialCompleted"}));
    EXPECT_TRUE(log.Contains("Log event level_select_enter"));
}

TEST_F(TutorialFlowTest, TheLastMilestonePassedIsRecommendedAndClosingStartsItsLesson)
{
    LoadGame();
    // The real addition questions: 2+1, 3+2 (milestone A), 6+3, 7+3 (milestone B), 9+6 ...
    ASSERT_GE(test->addition.size(), 5u);
    // A question with scrollContent is a milestone. Here these are indexes 1 (3+2) and 3 (7+3),
    // and the recommendation below depends on that.
    ASSERT_TRUE(test->addition[1].scrollContent && test->addition[3].scrollContent);
    ASSERT_FALSE(test->addition[2].scrollContent);
    Press(tutorial->introOkButton.get());
    Write(Practice(0), 1);
    Write(Practice(1), 3);
    Write(Practice(2), 5);
    // The 5 was judged about 0.1 s ago. Another 1.3 s covers the one-second delay and the 0.25 s
    // pop-in.
    StepSeconds(1.3f); // the age panel opens and pops in
    ASSERT_TRUE(Shown(age));
    // Only the units field is written, which gives the age 7.
    Write(age->ageDrawnInput2.get(), 7);
    Press(age->confirmAgeButton.get());
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::Age, 0), 7);

    Press(tutorial->whatToLearnToggles[1].get()); // addition
    EXPECT_TRUE(tutorial->whatToLearnAnyToggleOn());
    EXPECT_TRUE(Shown(tutorial->whatToLearnToggles[1]->graphic->gameObject()->GetChild(0)));
    EXPECT_FALSE(Shown(tutorial->skipWhatToLearnButton.get()));
    Press(tutorial->confirmWhatToLearnButton.get());
    ASSERT_TRUE(Shown(tutorial->getReadyPanel));
    Press(tutorial->getReadyButton.get());
    ASSERT_TRUE(Shown(test));
    EXPECT_EQ(test->questions.size(), test->addition.size()) << "only the chosen category";
    EXPECT_EQ(test->questionText->text, "2 + 1 =");
    ASSERT_TRUE(test->lastPassedTestInfo);
    EXPECT_EQ(test->lastPassedTestInfo->question, "2 + 1 =") << "the first question until a milestone";

    // A wrong answer repeats the question with the wrong popup.
    Answer(4);
    EXPECT_EQ(test->currentQuestionIndex, 0);
    EXPECT_FALSE(Shown(test->drawnText2.get()));
    // Answers 2+1, 3+2, 6+3 and 7+3 in turn, taking the index from 0 to 4. The last one needs both
    // fields.
    for (const int answer : {3, 5, 9, 10})
        Answer(answer);
    ASSERT_EQ(test->currentQuestionIndex, 4);
    EXPECT_EQ(test->lastPassedTestInfo->question, "7 + 3 =");
    // Skips at 9+6, which stays unanswered, so 7+3 remains the last milestone passed and decides
    // the lesson.
    Press(test->skipButton.get());
    EXPECT_TRUE(Shown(tutorial->panelThatsIt));
    StepSeconds(2.1f);

    ASSERT_TRUE(Shown(bestPlace));
    EXPECT_EQ(bestPlace->examName->text, "Adding within 20");
    EXPECT_EQ(bestPlace->taskExamleText->text, test->addition[3].bestPlacePanelExample);
    EXPECT_FALSE(Shown(tutorial));
    // The recommendation takes the place of the first gift, so that flag stays unset.
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::FirstGift, 0), 0);
    EXPECT_EQ(TutorialEvents(),
        (std::vector<std::string>{"Tutorial0_IntroPassed", "Tutorial1_DrawPassed", "Tutorial2_AgeSetPassed",
            "Tutorial3_ExamSelectionPassed", "Tutorial5_GetReadyPassed", "Tutorial1_TestSkillsSkipped",
            "Tutorial4_TestSkillsPassed", "TutorialCompleted"}));

    Press(bestPlace->closeButton.get());
    StepFrames(2);
    const MathExams* exams = Object::FindObjectOfType<MathExams>(true);
    ASSERT_NE(exams, nullptr);
    EXPECT_TRUE(Shown(exams->rootPanel));
    ASSERT_NE(exams->LessonInfo.get(), nullptr);
    EXPECT_EQ(exams->LessonInfo->uniqueId, "add-within-20");
    EXPECT_FALSE(Shown(bestPlace));
}

TEST_F(TutorialFlowTest, AFullRunLogsEveryStepInOrder)
{
    LoadGame();
    // Replaced before the category is chosen, as the test takes its questions from it. With a
    // single question, one right answer ends the test.
    test->division = {Question("6 ÷ 2 =", 3)};
    Press(tutorial->introOkButton.get());
    Write(Practice(0), 1);
    Write(Practice(1), 3);
    Write(Practice(2), 5);
    StepSeconds(1.3f);
    Write(age->ageDrawnInput2.get(), 5);
    Press(age->confirmAgeButton.get());
    Press(tutorial->whatToLearnToggles[4].get());
    Press(tutorial->confirmWhatToLearnButton.get());
    Press(tutorial->getReadyButton.get());
    Answer(3);
    // Together with the 0.3 s inside Press() this makes 2.3 s, enough for the two-second closing
    // panel to go.
    StepSeconds(2.0f);
    EXPECT_EQ(TutorialEvents(),
        (std::vector<std::string>{"Tutorial0_IntroPassed", "Tutorial1_DrawPassed", "Tutorial2_AgeSetPassed",
            "Tutorial3_ExamSelectionPassed", "Tutorial5_GetReadyPassed", "Tutorial4_TestSkillsPassed",
            "TutorialCompleted"}));
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::TutorialDone, 0), 1);
    EXPECT_TRUE(Shown(bestPlace));
    EXPECT_EQ(bestPlace->examName->text, test->division[0].bestPlacePanelExamName);
}

TEST_F(TutorialFlowTest, ARunKilledHalfWayStartsAgainFromTheIntroWithoutMoreStars)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("onboarding-killed-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    // A store on disk takes the place of the in-memory one, since only a file can outlast the
    // simulated kill.
    SettingsStore::Install(SettingsStore::Open(file));
    LoadGame();
    Press(tutorial->introOkButton.get());
    Press(tutorial->skipDrawTutorialButton.get());
    Write(age->ageDrawnInput2.get(), 7);
    Press(age->confirmAgeButton.get());
    ASSERT_TRUE(Shown(tutorial->selectWhatToLearnPanel));
    SettingsStore::Current().SetInt(SaveKeys::TotalStars, 1); // a brush bought meanwhile, say
    // The process dies here: only what the store holds on disk counts at the next start.
    Shutdown();
    // The argument is evaluated first, so the new store opens while the old one still exists. What
    // it finds was saved during play, not when the old store was closed.
    SettingsStore::Install(SettingsStore::Open(file));

    UiScene next;
    next.Load([](Scene& s) { BuildGameScene(s); }, "game");
    next.StepFrames(20);
    // The fixture's `tutorial` belonged to the scene that was shut down, so the panel has to be
    // looked up again.
    const PanelTutorial* again = Object::FindObjectOfType<PanelTutorial>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Shown(again));
    EXPECT_TRUE(Shown(again->introPanel));
    EXPECT_FALSE(Shown(again->drawPanel));
    EXPECT_FALSE(Shown(again->selectWhatToLearnPanel));
    SettingsStore& store = SettingsStore::Current();
    // One star, not five or six: the flag for the starting stars was saved too.
    EXPECT_EQ(store.GetInt(SaveKeys::TotalStars, 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::TutorialDone, 0), 0);
    // The tutorial starts over, but the age confirmed before the kill is kept.
    EXPECT_EQ(store.GetInt(SaveKeys::Age, 0), 7);
    EXPECT_EQ(store.GetInt(SaveKeys::AgeSet, 0), 1);
    next.Shutdown();
    // Drops the store, and with it its hold on the file, before the files are deleted.
    SettingsStore::Install(nullptr);
    std::filesystem::remove(file);
    // SQLite can keep these two companion files beside a database in write-ahead mode.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}
} // namespace
