// The counting pages through the real exam screen: figures to count, the tap-answer buttons,
// the count-and-write groups and the how-to-write hints with their erasing of wrong digits,
// all driven by pointer events.

#include "tests/exams/ExamTestSupport.h"

#include "exams/CountAndWriteExamLayout.h"
#include "exams/FiguresExamLayout.h"
#include "exams/FiguresTapAnswerExamLayout.h"
#include "exams/HowToWriteExamLayout.h"
#include "exams/MessagePopupWithEmojis.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/// An early-maths exam of authored questions on `layout`.
std::shared_ptr<ExamInfo> CountingExam(LayoutType layout, int within, std::vector<std::vector<int>> questions)
{
    auto exam = std::make_shared<ExamInfo>();
    exam->name = "Counting_Test";
    exam->layoutType = layout;
    exam->within = within;
    exam->questionsCount = static_cast<int>(questions.size());
    // With randomAfter equal to the question count no question lies past the authored ones, so a
    // test meets exactly the operands it passed in. An exam of 3 questions with randomAfter 2
    // would redraw its third.
    exam->randomAfter = exam->questionsCount;
    std::vector<PredefinedQuestion> authored;
    // The parameter is this function's own copy, so its inner vectors can be moved out. The
    // non-const reference is what makes that a move; through a const one the values would be
    // copied.
    for (std::vector<int>& values : questions)
        authored.push_back(PredefinedQuestion{std::move(values), "+"});
    exam->predefinedQuestions = std::move(authored);
    return exam;
}

/// Which children of `container` are shown, as their 1-based numbers.
std::vector<int> ShownChildren(const GameObject* container)
{
    std::vector<int> shown;
    int k = 1;
    for (const GameObject* child : container->children())
    {
        // The child's own flag is read, not the hierarchy's, so the groups of the next question
        // can be checked even while a parent hides them.
        if (child->activeSelf())
            shown.push_back(k);
        // Hidden children are numbered too, so shown, hidden, shown gives {1, 3}. Expecting {1, 2,
        // 3} therefore also checks that a group fills from its front without gaps.
        ++k;
    }
    return shown;
}

// An empty reference counts as hidden. Unlike ShownChildren this asks the whole hierarchy, so an
// object under a hidden parent is not shown.
bool Shown(const Ref<GameObject>& object)
{
    return object && object->activeInHierarchy();
}
} // namespace

class FigurePagesTest : public ExamScreenTest
{
protected:
    // Looks up the layout that is active at the moment of the call, so it has to be called after
    // StartExam, and again after each further StartExam, which builds a new scene.
    template <class T>
    T& Page() const
    {
        T* page = dynamic_cast<T*>(exams().activeLayout());
        EXPECT_NE(page, nullptr) << "the exam is not on the expected page";
        return *page;
    }
    /// Taps the "let's learn" overlay away, as a child does.
    void DismissLetsLearn(HowToWriteExamLayout& page)
    {
        // The overlay must be up before the tap and gone after it, so a test that goes on to write
        // does so on the bare page. The point is halfway across the panel and 40% along its
        // height.
        ASSERT_TRUE(Shown(page.letsLearnPanel));
        Tap(UiTest::PointInRect(page.letsLearnPanel->transform(), {0.5f, 0.4f}));
        ASSERT_FALSE(Shown(page.letsLearnPanel));
    }
};

TEST_F(FigurePagesTest, FiguresPageShowsBothGroupsAndBlinksBetweenQuestions)
{
    StartExam(CountingExam(LayoutType::Figures, 10, {{3, 2}, {1, 4}}), TaskType::EarlyMath);
    auto& page = Page<FiguresExamLayout>();
    EXPECT_EQ(ShownChildren(page.leftSideFigures.get()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ShownChildren(page.rightSideFigures.get()), (std::vector<int>{1, 2}));
    EXPECT_EQ(page.operatorText->text, "+");
    EXPECT_TRUE(page.IsQuestionVisible());

    // Answer returns only once the verdict has fallen, so the exam has already moved on to 1 + 4.
    // The groups are refilled while the question is still hidden, which is why the checks below
    // can read them before the blink ends.
    Answer(5);
    EXPECT_EQ(exams().currentTask(), 1);
    EXPECT_FALSE(page.IsQuestionVisible()) << "the pictures blink off between questions";
    EXPECT_EQ(ShownChildren(page.leftSideFigures.get()), (std::vector<int>{1}));
    EXPECT_EQ(ShownChildren(page.rightSideFigures.get()), (std::vector<int>{1, 2, 3, 4}));
    StepSeconds(1.05f);
    EXPECT_TRUE(page.IsQuestionVisible());

    // An operand beyond the pictures of a group shows as many as there are.
    page.SetValues(15, 0, "+");
    // 15 is more than a group holds, so it is compared with the number of children instead of a
    // fixed figure.
    EXPECT_EQ(ShownChildren(page.leftSideFigures.get()).size(), page.leftSideFigures->children().size());
    // The right group showed four pictures a moment ago, so a zero has to switch pictures off and
    // not merely leave them as they are.
    EXPECT_TRUE(ShownChildren(page.rightSideFigures.get()).empty());
}

TEST_F(FigurePagesTest, EveryPictureShowsTheSameKindAndFiguresNeverOverlap)
{
    // 10 + 10 fills both groups, the most crowded state of this page and so the hardest one for
    // overlaps.
    StartExam(CountingExam(LayoutType::Figures, 20, {{10, 10}}), TaskType::EarlyMath);
    auto& page = Page<FiguresExamLayout>();
    ASSERT_GE(page.figureTypes.size(), 8u);
    // figureKind() is an index into figureTypes. One index serves the whole page, so both groups
    // are compared with the same sprite and colour.
    const FigureKind& kind = page.figureTypes[static_cast<std::size_t>(page.figureKind())];
    for (const Ref<Image>& image : page.figureImages)
    {
        EXPECT_EQ(image->sprite, kind.sprite);
        EXPECT_EQ(image->color, kind.color);
    }
    // Shown pictures, in window pixels, touch none of their neighbours.
    std::vector<Rect> rects;
    // Children are collected without asking whether they are shown. That is right only because
    // both operands fill their groups; with a smaller operand hidden pictures would be measured
    // too, and the count of 20 below would not tell.
    for (GameObject* side : {page.leftSideFigures.get(), page.rightSideFigures.get()})
        for (GameObject* figure : side->children())
                    {
            const Vector2 low = UiTest::PointInRect(figure->transform(), {0.0f, 0.0f});
            const Vector2 high = UiTest::PointInRect(figure->transform(), {1.0f, 1.0f});
            rects.push_back(Rect(low, high - low));
        }
    ASSERT_EQ(rects.size(), 20u);
    // Starting b at a + 1 compares each pair once and no picture with itself: 20 pictures make 190
    // pairs.
    for (std::size_t a = 0; a < rects.size(); ++a)
        for (std::size_t b = a + 1; b < rects.size(); ++b)
            EXPECT_FALSE(rects[a].Overlaps(rects[b])) << a << " and " << b;
}

TEST_F(FigurePagesTest, TapPageOffersTheAnswerAndThreeDistinctWrongDigits)
{
    // 3 + 4 = 7 is itself one digit, so the draw of wrong digits has to leave out 7. 10 + 2 = 12
    // has two digits and cannot collide with a wrong one.
    for (const std::vector<int>& question : {std::vector<int>{3, 4}, std::vector<int>{10, 2}})
    {
        const int result = question[0] + question[1];
        SCOPED_TRACE(result);
        StartExam(CountingExam(LayoutType::FiguresTapNumber, 20, {question, question}), TaskType::EarlyMath);
        auto& page = Page<FiguresTapAnswerExamLayout>();
        EXPECT_EQ(page.questionText->text, std::to_string(question[0]) + "+" + std::to_string(question[1]));
        EXPECT_TRUE(exams().numbers().empty()) << "no answer fields on the tap page";
        EXPECT_FALSE(Shown(Ref<GameObject>(screen.skipButton->gameObject())));
        ASSERT_EQ(page.tapAnswerTexts.size(), 4u);
        // Each new question draws again: many draws, every one distinct.
        for (int round = 0; round < 40; ++round)
        {
            // Round 0 checks what StartExam drew; later rounds redraw the same question in place.
            // The answer's position is read again for each text, since a redraw may move it.
            if (round > 0)
                page.UpdateLayout();
            std::set<std::string> wrong;
            for (int i = 0; i < 4; ++i)
            {
                const std::string& text = page.tapAnswerTexts[static_cast<std::size_t>(i)]->text;
                if (i == page.answerIndex())
                {
                    EXPECT_EQ(text, std::to_string(result));
                    continue;
                }
                ASSERT_EQ(text.size(), 1u) << "a wrong answer is one digit";
                EXPECT_NE(text, std::to_string(result));
                wrong.insert(text);
            }
            // A set drops repeats, so a size of 3 proves three different wrong answers. Draws of
            // 5, 5 and 8 would leave only 2.
            ASSERT_EQ(wrong.size(), 3u) << "the wrong answers differ from each other, round " << round;
        }
    }
}

TEST_F(FigurePagesTest, WrongTapHidesItsButtonThenTheRightTapCounts)
{
    StartExam(CountingExam(LayoutType::FiguresTapNumber, 9, {{2, 1}, {1, 1}}), TaskType::EarlyMath);
    auto& page = Page<FiguresTapAnswerExamLayout>();
    const int right = page.answerIndex();
    // The button after the right one, wrapping round: if the answer is on button 3, the wrong tap
    // goes to button 0.
    const int wrong = (right + 1) % 4;
    Button* wrongButton = page.tapAnswerButtons[static_cast<std::size_t>(wrong)].get();
    Press(wrongButton);
    EXPECT_TRUE(screen.panelWrong->IsShown());
    // A wrong tap costs only its own button. The question stays, so the remaining buttons can
    // still be tried.
    EXPECT_FALSE(wrongButton->gameObject()->activeSelf());
    EXPECT_EQ(page.tapAnswerTexts[static_cast<std::size_t>(wrong)]->text, "X");
    EXPECT_EQ(exams().currentTask(), 0);

    // The right button is pressed at once, without waiting for the wrong popup to fade, so that
    // popup must not block a second try.
    Press(page.tapAnswerButtons[static_cast<std::size_t>(right)].get());
    EXPECT_TRUE(screen.panelCorrect->IsShown());
    EXPECT_EQ(exams().currentTask(), 1);
    for (const Ref<Button>& button : page.tapAnswerButtons)
        EXPECT_TRUE(button->gameObject()->activeSelf()) << "the next question shows all four again";
}

TEST_F(FigurePagesTest, CountAndWriteShowsOnlyTheGroupOfTheCountWhileVisible)
{
    StartExam(CountingExam(LayoutType::CountAndWriteLayout, 20, {{4}, {13}}), TaskType::EarlyMath);
    auto& page = Page<CountAndWriteExamLayout>();
    // Entry n holds the group of n + 1 figures: a count of 4 is entry 3, and the later count of 13
    // is entry 12. The loop also proves that no other group is left on.
    for (std::size_t n = 0; n < page.numbers.size(); ++n)
        EXPECT_EQ(Shown(page.numbers[n]), n == 3) << "entry " << n;
    EXPECT_EQ(page.numbers[3]->GetComponentsInChildren<Image>().size(), 4u);
    // The exam is within 20, which gives two fields on the notebook, yet the answer 4 gets one.
    // After the step to 13 the row has to grow to two.
    EXPECT_EQ(exams().numbers().size(), 1u) << "the row is sized by the answer alone";
    page.ShowQuestion(false);
    EXPECT_FALSE(Shown(page.numbers[3]));
    page.ShowQuestion(true);

    Answer(4);
    EXPECT_EQ(exams().currentTask(), 1);
    EXPECT_TRUE(Shown(page.numbers[12]));
    EXPECT_EQ(exams().numbers().size(), 2u);
}

TEST_F(FigurePagesTest, OneDigitHintReturnsASecondAfterTheFingerLifts)
{
    StartExam(CountingExam(LayoutType::HowToDrawLayout, 9, {{3}, {4}}), TaskType::EarlyMath);
    auto& page = Page<HowToWriteExamLayout>();
    DismissLetsLearn(page);
    const Ref<GameObject>& hint = page.oneNumberAnimators[0];
    EXPECT_TRUE(Shown(hint)) << "the hint plays from the start of a question";
    EXPECT_EQ(page.taskTexts[0]->gameObject()->activeSelf(), true);

    // A scribble is used because it reads as no digit: the hint reacts to the finger while no
    // verdict is given and the question stays.
    Scribble(0);
    EXPECT_FALSE(Shown(hint));
    StepSeconds(0.9f);
    EXPECT_FALSE(Shown(hint)) << "not before a second of idleness";
    // The two waits bracket the limit: 0.9 s is just short of a second, 1.1 s in total just past
    // it.
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(hint));

    Answer(5);
    EXPECT_TRUE(screen.panelWrong->IsShown()) << "a wrong one-digit answer is judged by the driver";
}

TEST_F(FigurePagesTest, TwoDigitsEraseAWrongDigitAndHintTheNextField)
{
    // The answer 12 needs two fields. Index 0 of the exam10 lists belongs to the left field, index
    // 1 to the right one.
    StartExam(CountingExam(LayoutType::HowToDrawLayout, 20, {{12}}), TaskType::EarlyMath);
    auto& page = Page<HowToWriteExamLayout>();
    DismissLetsLearn(page);
    ASSERT_EQ(exams().numbers().size(), 2u);
    EXPECT_TRUE(Shown(page.exam10Animators[0]));
    EXPECT_FALSE(Shown(page.exam10Animators[1])) << "the right field waits for a correct left digit";

    Write(0, 7);
    // 0.6 s passes the 0.5 s cast countdown but not the 0.35 s judging delay that follows it, so
    // the digit is erased before any verdict could fall.
    StepSeconds(0.6f); // the field casts
    StepFrames(1);
    EXPECT_FALSE(Field(0).hasCurrentNumber()) << "the wrong digit is erased at once";
    EXPECT_EQ(page.erasedCount(), 1);
    WaitForJudging();
    EXPECT_FALSE(screen.panelWrong->IsShown());
    EXPECT_FALSE(screen.panelCorrect->IsShown());

    Write(0, 1);
    WaitForJudging();
    EXPECT_TRUE(Field(0).hasCurrentNumber());
    EXPECT_FALSE(screen.panelWrong->IsShown()) << "1 alone is not judged";
    // Together with the 0.9 s of WaitForJudging this makes 1.1 s since the finger lifted, enough
    // for the hint to return, now on the right field.
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(page.exam10Animators[1]));
    EXPECT_TRUE(Shown(page.exam10FingerObjects[1]));
    EXPECT_FALSE(Shown(page.exam10Animators[0]));

    Write(1, 2);
    WaitForJudging();
    EXPECT_TRUE(screen.panelCorrect->IsShown());
    EXPECT_TRUE(exams().ExamCompleted());
    // The hints of both kinds of question are checked, so one left running from an earlier state
    // would be caught too.
    StepFrames(2);
    for (const auto* hints : {&page.exam10Animators, &page.exam10FingerObjects, &page.oneNumberAnimators})
        for (const Ref<GameObject>& hint : *hints)
            EXPECT_FALSE(Shown(hint)) << "no hint once the exam is done";
}
