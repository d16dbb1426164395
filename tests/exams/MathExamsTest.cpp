// The exam screen driven as a child would: digits dragged into the answer fields, the skip,
// restart and back buttons tapped. Judging of the answer row, feedback, the notebook rows and
// the flying text, the switch to the single-number page, the progress bar and the completed
// screen.

#include "tests/exams/ExamTestSupport.h"

#include "exams/MathExams.h"
#include "exams/MessagePopupWithEmojis.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"

#include <gtest/gtest.h>

namespace
{
// A popup that was not built counts as not shown, so tests can ask without checking for null
// first.
bool Shown(const MessagePopupWithEmojis* popup)
{
    return popup && popup->IsShown();
}

bool Active(const Component* component)
{
    // Asks the whole hierarchy, so a page whose own flag is on but whose parent is hidden is not
    // active.
    return component && component->gameObject()->activeInHierarchy();
}

int ShownRows(const NotebookExamLayout& notebook)
{
    int n = 0;
    // The condition groups as (row && active) ? 1 : 0, so empty entries of the table add nothing.
    for (const Ref<Text>& row : notebook.questionsTableElements)
        n += row && row->gameObject()->activeSelf() ? 1 : 0;
    return n;
}
} // namespace

TEST_F(ExamScreenTest, AWholeExamFromTheNotebookToTheCompletedScreen)
{
    // 2 + 3, 3 + 3 in the notebook, then a random first addend on the single-number page.
    StartExam(AdditionExam("Add_Test", 2, 3, 10, 3, 2));
    ASSERT_EQ(exams().activeLayout(), screen.notebook);
    EXPECT_EQ(QuestionLine(), "2 + 3 =");
    EXPECT_EQ(exams().numbers().size(), 2u) << "answers within 10 have two fields";
    EXPECT_FLOAT_EQ(screen.progressBar->fillAmount, 0.0f);

    // 5 is written into the first of the two fields and the second stays empty; an unused field
    // does not hold up the verdict.
    Answer(5);
    EXPECT_TRUE(Shown(screen.panelCorrect));
    EXPECT_EQ(exams().currentTask(), 1);
    EXPECT_NEAR(screen.progressBar->fillAmount, 1.0f / 3.0f, 1e-5f);
    EXPECT_FALSE(screen.skipButton->interactable) << "no skipping while the row flies";
    // 0.6 s outlasts the flight of the answered line. Only then is the row filled in, the skip
    // button live again and the next question shown.
    StepSeconds(0.6f);
    EXPECT_EQ(screen.notebook->questionsTableElements[0]->text, "2 + 3 = 5");
    EXPECT_TRUE(screen.notebook->questionsTableElements[0]->gameObject()->activeSelf());
    EXPECT_TRUE(screen.skipButton->interactable);
    EXPECT_EQ(QuestionLine(), "3 + 3 =");
    StepSeconds(1.0f); // the popup fades and the fields are wiped
    EXPECT_FALSE(Field(0).hasCurrentNumber());

    Answer(6);
    StepSeconds(0.6f);
    EXPECT_EQ(screen.notebook->questionsTableElements[1]->text, "3 + 3 = 6");
    ASSERT_EQ(exams().activeLayout(), screen.singlePage) << "the notebook has two rows";
    EXPECT_FALSE(Active(screen.notebook));
    EXPECT_TRUE(Active(screen.singlePage));
    const std::string line = QuestionLine();
    // Seven characters, as in "4 + 3 =", mean that the first addend is one digit, which is what
    // makes reading it from line[0] below valid.
    ASSERT_EQ(line.size(), 7u);
    EXPECT_EQ(line.substr(1), " + 3 =") << line;
    const int first = line[0] - '0';
    // The upper end follows from the limit: 7 + 3 = 10 is the largest sum within 10.
    EXPECT_TRUE(first >= 2 && first <= 7) << "redrawn within 10: " << line;
    StepSeconds(1.0f);

    // The question is random, so the answer comes from the line on screen. A first addend of 7
    // gives 10 and uses both fields.
    Answer(first + 3);
    EXPECT_TRUE(exams().ExamCompleted());
    EXPECT_FLOAT_EQ(screen.progressBar->fillAmount, 1.0f);
    EXPECT_FALSE(screen.skipButton->interactable);
    // The fallback is 0, so reading 1 proves that the value was stored. Both keys end in the name
    // of the exam.
    EXPECT_EQ(SettingsStore::Current().GetFloat("Progress:Add_Test", 0.0f), 1.0f);
    EXPECT_EQ(SettingsStore::Current().GetInt("Stars:Add_Test", 0), 2) << "three correct answers: two stars";
    EXPECT_FALSE(LessonInfo::CurrentLesson);
    EXPECT_FALSE(Active(completed));
    // Just past the 1.2 s delay. The check before it shows that the screen does not open together
    // with the verdict.
    StepSeconds(1.3f);
    EXPECT_TRUE(Active(completed)) << "the completed screen opens 1.2 s after the last answer";
}

TEST_F(ExamScreenTest, TheRowOfFieldsIsReadLeftToRight)
{
    struct Case
    {
        const char* name;
        int left;   // the question is left + 3
        int within; // 20: two fields, 100: three
        std::vector<std::pair<int, int>> writes; // (field, digit), each judged before the next
        int judgedAfter; // writes after which a popup shows
        bool correct;
    };
    // Empty fields before the number are ignored, but a gap inside it holds the verdict back. For
    // 12 in three fields, a blank followed by 1 and 2 is judged after two digits, while 1, blank,
    // 3 waits until the middle is filled and is then read as 123.
    const Case cases[] = {
        {"7 in the first field", 4, 20, {{0, 7}}, 1, true},
        {"7 in the second field, the first empty", 4, 20, {{1, 7}}, 1, true},
        {"1 then 7 for 7: one digit is enough to judge", 4, 20, {{0, 1}, {1, 7}}, 1, false},
        {"12 written in two steps", 9, 20, {{0, 1}, {1, 2}}, 2, true},
        {"12 in the last two of three fields", 9, 100, {{1, 1}, {2, 2}}, 2, true},
        {"1, 3 with a gap, then 2 between: 123 for 12", 9, 100, {{0, 1}, {2, 3}, {1, 2}}, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Ten questions leave the run far from its end, so a correct answer only moves it to
        // question 1. Each case starts from a newly built scene.
        StartExam(AdditionExam("Row_Test", c.left, 3, c.within, 10, 8));
        // The row is sized by the limit, not by the answer: within 20 gives two fields and within
        // 100 three, even where the answer is 7.
        ASSERT_EQ(exams().numbers().size(), static_cast<std::size_t>(DecimalDigits(c.within)));
        int written = 0;
        for (const auto& [field, digit] : c.writes)
        {
            Write(field, digit);
            WaitForJudging();
            ++written;
            // A digit written before the verdict must still stand in its field, which tells a
            // failed recognition from a mistake in judging. The write that brings the verdict is
            // exempt.
            EXPECT_TRUE(Field(field).hasCurrentNumber() || written == c.judgedAfter) << "digit " << written << " read";
            const bool judged = Shown(screen.panelCorrect) || Shown(screen.panelWrong);
            // Checked after each write, so a popup that comes too early fails just like one that
            // does not come.
            EXPECT_EQ(judged, written >= c.judgedAfter) << "after " << written << " digits";
            // Once judged, the rest is not written. In the case "1 then 7" the 7 is therefore not
            // drawn: the 1 alone has settled it.
            if (judged)
                break;
        }
        EXPECT_EQ(Shown(screen.panelCorrect), c.correct);
        EXPECT_EQ(Shown(screen.panelWrong), !c.correct);
        EXPECT_EQ(exams().currentTask(), c.correct ? 1 : 0);
    }
}

TEST_F(ExamScreenTest, AWrongAnswerStaysOnTheQuestionAndWipesTheFields)
{
    StartExam(AdditionExam("Wrong_Test", 2, 3, 9, 10, 8));
    ASSERT_EQ(exams().numbers().size(), 1u);
    Answer(4);
    EXPECT_TRUE(Shown(screen.panelWrong));
    EXPECT_FALSE(screen.notebook->IsQuestionVisible()) << "the question hides under the popup";
    EXPECT_EQ(exams().currentTask(), 0);
    EXPECT_FLOAT_EQ(screen.progressBar->fillAmount, 0.0f);
    // Right after the verdict the digit is still there, so the child can see what was judged. The
    // wipe comes later, which the next step checks.
    EXPECT_TRUE(Field(0).hasCurrentNumber());
    StepSeconds(1.1f);
    EXPECT_FALSE(Field(0).hasCurrentNumber()) << "wiped 1 s after the answer";
    // 1.6 s after the verdict in total: the fields are wiped first, and the question has come back
    // by then.
    StepSeconds(0.5f);
    EXPECT_TRUE(screen.notebook->IsQuestionVisible());

    // Another try is judged again.
    Answer(5);
    EXPECT_TRUE(Shown(screen.panelCorrect));
    EXPECT_EQ(exams().currentTask(), 1);
}

TEST_F(ExamScreenTest, AScribbleIsNeitherRightNorWrong)
{
    StartExam(AdditionExam("Scribble_Test", 2, 3, 9, 10, 8));
    Scribble(0);
    WaitForJudging();
    // Proves that the drawing was cast and found no match. Without it the missing popups could
    // just as well mean that nothing had been processed.
    EXPECT_TRUE(log.Contains("recognitionType == RecognitionType.MatchFound: False"));
    EXPECT_FALSE(Shown(screen.panelCorrect));
    EXPECT_FALSE(Shown(screen.panelWrong));
    EXPECT_FALSE(Field(0).hasCurrentNumber());
    EXPECT_EQ(exams().currentTask(), 0);
}

TEST_F(ExamScreenTest, SkippingWritesTheRowWithoutAnAnswer)
{
    StartExam(AdditionExam("Skip_Test", 2, 3, 10, 3, 2));
    Write(0, 8); // ink left in a field when skipping is wiped
    // Pressed straight after the stroke, before the cast countdown of that field has run out.
    Press(screen.skipButton);
    EXPECT_EQ(exams().currentTask(), 1);
    // A skipped question counts towards progress just like an answered one.
    EXPECT_NEAR(screen.progressBar->fillAmount, 1.0f / 3.0f, 1e-5f);
    EXPECT_FALSE(screen.skipButton->interactable);
    EXPECT_FALSE(Shown(screen.panelCorrect));
    Press(screen.skipButton); // not interactable during the flight
    EXPECT_EQ(exams().currentTask(), 1);
    StepSeconds(0.6f);
    // 0.6 s is longer than the 0.5 s cast countdown, so a cast that had survived the skip would
    // have been logged by now.
    EXPECT_EQ(log.Count("expectedResult: "), 0) << "the skipped ink was wiped before its cast";
    // The row ends in a space where the answer would stand, so the expected text must keep it.
    EXPECT_EQ(screen.notebook->questionsTableElements[0]->text, "2 + 3 = ");
    EXPECT_EQ(ShownRows(*screen.notebook), 1);
    EXPECT_TRUE(screen.skipButton->interactable);

    Press(screen.skipButton);
    StepSeconds(0.6f);
    ASSERT_EQ(exams().activeLayout(), screen.singlePage);
    EXPECT_TRUE(screen.skipButton->interactable);
    // The third skip finishes the exam: two questions belonged to the notebook and this one to the
    // single-number page.
    Press(screen.skipButton);
    EXPECT_TRUE(exams().ExamCompleted());
    EXPECT_FALSE(screen.skipButton->interactable) << "nothing left to skip";
    EXPECT_EQ(SettingsStore::Current().GetInt("Stars:Skip_Test", 0), 1) << "a finished exam earns at least one star";
}

TEST_F(ExamScreenTest, RestartBeginsAFreshRun)
{
    StartExam(AdditionExam("Restart_Test", 2, 3, 10, 2, 8));
    Answer(5);
    StepSeconds(1.0f);
    Answer(6);
    ASSERT_TRUE(exams().ExamCompleted());
    // The completed screen is due 1.2 s after the last answer, so at this point its opening is
    // still pending and the restart has to call it off.
    Press(screen.restartButton); // before the completed screen opened
    EXPECT_TRUE(log.Contains("LevelRestarted skipped")) << "no game interface in this scene";
    EXPECT_EQ(exams().currentTask(), 0);
    EXPECT_FLOAT_EQ(screen.progressBar->fillAmount, 0.0f);
    EXPECT_EQ(ShownRows(*screen.notebook), 0);
    EXPECT_EQ(QuestionLine(), "2 + 3 =");
    // Well past those 1.2 s, so an opening left over from the finished run would have happened by
    // now.
    StepSeconds(2.0f);
    EXPECT_FALSE(Active(completed)) << "the left run's completed screen does not open over the new run";
}

TEST_F(ExamScreenTest, ARestartedRunEarnsOnlyItsOwnStars)
{
    // Three correct answers give two stars; the left run's answers must not count.
    StartExam(AdditionExam("Rerun_Test", 2, 3, 10, 4, 8));
    // The answers to 2 + 3 and 3 + 3, leaving two correct answers behind in the run that is about
    // to be dropped.
    for (int answer : {5, 6})
    {
        Answer(answer);
        StepSeconds(1.0f);
    }
    Press(screen.restartButton);
    ASSERT_EQ(exams().currentTask(), 0);
    EXPECT_EQ(lesson->QuestionsDone(), 0);
    Answer(5);
    StepSeconds(1.0f);
    // One correct answer and three skips finish the four questions. If the two earlier answers
    // still counted, the total would be three and the result two stars instead of one.
    for (int skip = 0; skip < 3; ++skip)
    {
        Press(screen.skipButton);
        StepSeconds(0.6f);
    }
    ASSERT_TRUE(exams().ExamCompleted());
    EXPECT_EQ(SettingsStore::Current().GetInt("Stars:Rerun_Test", 0), 1);
}

TEST_F(ExamScreenTest, BackHidesTheExamScreen)
{
    StartExam(AdditionExam("Back_Test", 2, 3, 10, 10, 8));
    Write(0, 5);
    // Back is pressed before the field has cast. The wait of 1 s further down is longer than the
    // 0.9 s a verdict takes, so a judgement that still ran would show in the log.
    Press(screen.backButton);
    EXPECT_FALSE(screen.root->activeSelf());
    EXPECT_TRUE(log.Contains("HomeScreenEnter skipped"));
    StepSeconds(1.0f);
    EXPECT_FALSE(log.Contains("expectedResult: ")) << "a drawing on a hidden screen is not judged";
}

TEST_F(ExamScreenTest, TheFirstExamAfterInstallationShowsNoBanner)
{
    StartExam(AdditionExam("Banner_Test", 2, 3, 10, 10, 8));
    // The fallback is 1, so reading 0 proves that the first exam stored the setting.
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::SkipBanner, 1), 0);
    EXPECT_FALSE(log.Contains("ShowBanner skipped"));
    // A restart counts as a later exam here. The log had no banner line up to this point, so the
    // one found next comes from the restart.
    Press(screen.restartButton);
    EXPECT_TRUE(log.Contains("ShowBanner skipped")) << "later exams ask for the banner";
}

TEST_F(ExamScreenTest, ADrawingAfterTheLastQuestionIsWipedUnjudged)
{
    StartExam(AdditionExam("Done_Test", 2, 3, 10, 1, 8));
    Write(0, 5); // the last answer
    // Written without waiting for the verdict on the first field, so both drawings are under way
    // when the only question is answered.
    Write(1, 1); // cast after the exam is completed
    StepSeconds(1.0f);
    ASSERT_TRUE(exams().ExamCompleted());
    EXPECT_EQ(log.Count("expectedResult: "), 2) << "both fields were cast";
    // The two log texts mark different stages: "expectedResult: " appears for each cast,
    // "numberOfDigits" only when the row is judged. Two of the first and one of the second mean
    // that the late drawing was read but not judged.
    EXPECT_EQ(log.Count("numberOfDigits"), 1) << "only the answer was judged";
    EXPECT_FALSE(Field(1).hasCurrentNumber());
    // The late drawing must not replace the popup of the right answer either.
    EXPECT_TRUE(Shown(screen.panelCorrect));
}

TEST_F(ExamScreenTest, TheExamsLayoutPicksThePageTheFieldsAndTheSkipButton)
{
    enum class Page
    {
        Notebook,
        Single,
        Tap, // the tap-answer page, or the single-number page standing in when there is none
    };
    struct Case
    {
        const char* name;
        LayoutType layout;
        bool allRandom;
        Page page;
        std::size_t fields;
        bool skipShown;
    };
    const Case cases[] = {
        {"notebook", LayoutType::Notebook, false, Page::Notebook, 2, true},
        {"notebook, all random", LayoutType::Notebook, true, Page::Single, 2, true},
        {"single number", LayoutType::SingleNumber, false, Page::Single, 2, true},
        {"tap the number", LayoutType::FiguresTapNumber, false, Page::Tap, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ExamInfo> exam = AdditionExam("Layout_Test", 2, 3, 10, 10, 8);
        // AdditionExam makes a notebook exam, so the layout and the random flag are set on it
        // before StartExam reads them.
        exam->layoutType = c.layout;
        exam->allTasksRandom = c.allRandom;
        StartExam(exam);
        // The casts give the branches of the conditional a common type, ExamLayout*. The tap page
        // is expected only if the screen has one; otherwise the single-number page stands in.
        ExamLayout* expected = c.page == Page::Notebook ? static_cast<ExamLayout*>(screen.notebook)
            : c.page == Page::Tap && exams().figuresTapAnswerPageLayout ? exams().figuresTapAnswerPageLayout.get()
                                                                        : static_cast<ExamLayout*>(screen.singlePage);
        EXPECT_EQ(exams().activeLayout(), expected);
        EXPECT_TRUE(Active(expected));
        // Written as equalities so that they work both ways: the expected page must be on, and the
        // other text page must be off. On the tap page both have to be off.
        EXPECT_EQ(Active(screen.notebook), expected == screen.notebook);
        EXPECT_EQ(Active(screen.singlePage), expected == screen.singlePage);
        EXPECT_EQ(exams().numbers().size(), c.fields);
        EXPECT_EQ(screen.skipButton->gameObject()->activeSelf(), c.skipShown);
        // QuestionLine is asked only on the two text pages.
        if (expected == screen.notebook || expected == screen.singlePage)
        {
            EXPECT_FALSE(QuestionLine().empty());
        }
    }
}

TEST_F(ExamScreenTest, WithoutACurrentLessonTheExamStillCompletes)
{
    StartExam(AdditionExam("Orphan_Test", 2, 3, 10, 1, 8));
    // Cleared after the exam has started, so only the recording of the result has to cope with the
    // lesson being gone.
    LessonInfo::CurrentLesson = nullptr;
    Answer(5);
    ASSERT_TRUE(exams().ExamCompleted());
    EXPECT_TRUE(log.Contains("WARNING: Task is already finished"));
    // With a fallback of 0 these checks hold both for a missing entry and for a stored zero; what
    // matters is that nothing was earned.
    EXPECT_EQ(SettingsStore::Current().GetInt("Stars:Orphan_Test", 0), 0) << "no stars recorded";
    EXPECT_EQ(SettingsStore::Current().GetFloat("Progress:Orphan_Test", 0.0f), 0.0f);
    // The missing lesson must not stop the end of the exam: the completed screen still opens after
    // its usual delay.
    StepSeconds(1.3f);
    EXPECT_TRUE(Active(completed));
}
