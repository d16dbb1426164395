// The text pages on their own: the question line, Result, the list kept by SetValues, the
// notebook's row markers and rows, and the question hidden under the feedback popups.

#include "tests/exams/ExamTestSupport.h"

#include "exams/MessagePopupBuilder.h"

#include <gtest/gtest.h>

// The page is a plain local object here: the question line and the result need neither a scene nor
// a canvas.
TEST(ExamLayout, QuestionLineAndResult)
{
    struct Case
    {
        std::vector<int> values;
        const char* op;
        const char* line;
        int result;
    };
    // Operands are taken from left to right: 10 - 3 gives 7, then 7 - 2 gives 5. A single value is
    // its own result. The bytes C3 B7 are the division sign in UTF-8, and "X" multiplies.
    const Case cases[] = {
        {{3, 4}, "+", "3 + 4 =", 7},
        {{12, 3}, "\xC3\xB7", "12 \xC3\xB7 3 =", 4},
        {{7}, "+", "7 =", 7},
        {{10, 3, 2}, "-", "10 - 3 - 2 =", 5},
        {{6, 7}, "X", "6 X 7 =", 42},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        SingleNumberExamLayout layout;
        layout.SetValues(std::make_shared<std::vector<int>>(c.values), c.op);
        EXPECT_EQ(ExamLayout::QuestionLine(c.values, c.op), c.line);
        EXPECT_EQ(layout.Result(), c.result);
    }
}

TEST(ExamLayout, TheListFormKeepsTheCallersList)
{
    SingleNumberExamLayout layout;
    auto values = std::make_shared<std::vector<int>>(std::vector<int>{2, 5});
    layout.SetValues(values, "+");
    // Compares the pointers, not the numbers: the page shares the caller's list instead of copying
    // it.
    EXPECT_EQ(layout.questionValues(), values);
    layout.SetValues(2, 5, "+");
    EXPECT_NE(layout.questionValues(), values) << "the two-operand form makes a new list";
    // Here the contents are compared: a different list that holds the same 2 and 5.
    EXPECT_EQ(*layout.questionValues(), *values);
}

TEST_F(ExamScreenTest, TheNotebookShowsOneMarkerPerRowOfTheExam)
{
    for (int rows : {8, 5})
    {
        SCOPED_TRACE(rows);
        // The last argument is randomAfter, and the question count stays at 10 in both rounds. The
        // expected 8 and 5 markers therefore follow randomAfter, not the number of questions.
        StartExam(AdditionExam("Markers_Test", 1, 1, 10, 10, rows));
        int shown = 0;
        for (const Ref<GameObject>& marker : screen.notebook->questionIndexes)
            shown += marker->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, rows);
    }
}

TEST_F(ExamScreenTest, TheQuestionHidesUnderEveryPopup)
{
    StartExam(AdditionExam("Popup_Test", 1, 1, 10, 10, 8));
    struct Case
    {
        const char* name;
        ExamLayout* page;
        MessagePopupWithEmojis* popup;
    };
    // The single-number page also has popups of its own.
    MessagePopupWithEmojis* own = BuildMessagePopup(screen.popupLayer, FeedbackKind::Correct);
    // Set before the cases run, so that the single page has to hide its question for the shared
    // popups and for this one.
    screen.singlePage->panelCorrect = own;
    const Case cases[] = {
        {"notebook, wrong popup", screen.notebook, screen.panelWrong},
        {"notebook, correct popup", screen.notebook, screen.panelCorrect},
        {"single page, wrong popup", screen.singlePage, screen.panelWrong},
        {"single page, its own popup", screen.singlePage, own},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Exactly one of the two pages is active in each case.
        screen.notebook->gameObject()->SetActive(c.page == screen.notebook);
        screen.singlePage->gameObject()->SetActive(c.page == screen.singlePage);
        c.page->ShowQuestion(true);
        StepFrames(1);
        EXPECT_TRUE(c.page->IsQuestionVisible());
        c.popup->Show(false);
        // The page is given a frame to follow the popup, both after showing and after hiding it.
        StepFrames(1);
        EXPECT_FALSE(c.page->IsQuestionVisible());
        c.popup->Hide();
        StepFrames(1);
        // Hiding the popup alone brings the question back; ShowQuestion is not called again.
        EXPECT_TRUE(c.page->IsQuestionVisible());
        c.page->ShowQuestion(false);
        // No frame is stepped before this check: ShowQuestion(false) takes effect at once, with no
        // popup involved.
        EXPECT_FALSE(c.page->IsQuestionVisible());
    }
}
