/*
 * Plays the first-run tutorial one look at a time: each look finds the panel now showing, queues
 * at most one tap or one written number through the shared hand, and returns. Whatever has to be
 * remembered between looks, such as which field was written, its deadline and the failed attempts,
 * lives in the members, so an answer is written in one look and judged in a later one. Returning
 * true keeps the turn for the tutorial even while it merely waits; false passes the turn to the
 * other screens. Waiting branches push the hand's _notBefore forward so that the screen has time
 * to change.
 */
#include "app/AutoplayTutorial.h"

#include <algorithm>

#include "app/Autoplay.h"
#include "exams/MessagePopupWithEmojis.h"
#include "onboarding/PanelAge.h"
#include "onboarding/PanelBestPlaceToStart.h"
#include "onboarding/PanelTestSkills.h"
#include "onboarding/PanelTutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/log/Log.h"
#include "progress/LessonPanel.h"
#include "progress/PanelGift.h"

namespace
{
using Scrivio::InkMatch::GlyphDrawInput;

// A null pointer counts as not shown, so callers may pass optional panel references unchecked.
bool Shown(const GameObject* object)
{
    return object && object->activeInHierarchy();
}

// This overload asks only the game object: a disabled component on an active object still counts
// as shown. Where that matters the code uses isActiveAndEnabled instead.
bool Shown(const Component* component)
{
    return component && component->gameObject()->activeInHierarchy();
}

/// A button a finger can press now: on screen and awake.
bool Pressable(const Button* button)
{
    return Shown(button) && button->IsInteractable();
}

/// What a digit label shows: its text while it is visible, else nothing.
std::string Showing(const Text* label)
{
    return label && label->isActiveAndEnabled() ? label->text : std::string();
}

/// The fields a number of one or two digits is written into: units on the right, tens on the left.
std::vector<std::pair<int, const GlyphDrawInput*>> DigitPlaces(int number, const GlyphDrawInput* left,
    const GlyphDrawInput* right)
{
    // 42 gives {4, left} then {2, right}, so the tens are written first; 7 gives only {7, right}
    // and leaves the left field alone. The number must lie between 0 and 99, since 100 would ask
    // for the digit 10.
    if (number >= 10)
        return {{number / 10, left}, {number % 10, right}};
    return {{number, right}};
}
} // namespace

void AutoplayTutorial::Step(const std::string& name)
{
    // The same panel is looked at many times, so the search keeps the log to one line per step.
    // The list is also a memory: Look reads "thats-it" from it after the tutorial has closed.
    if (std::find(_steps.begin(), _steps.end(), name) != _steps.end())
        return;
    _steps.push_back(name);
    Log::Info("autoplay tutorial step=" + name);
}

bool AutoplayTutorial::PressOn(Autoplay& hand, const std::string& step, Button* button, double now)
{
    Step(step);
    // A button still asleep is not an error: the step keeps the turn and the next look tries
    // again.
    if (Pressable(button))
    {
        hand.Tap(button->transform(), now + Autoplay::kSettleSeconds);
        // The tap is due 0.3 s from now and the next look 0.9 s from now, which leaves the panel
        // 0.6 s to react before the same button could be pressed again.
        hand._notBefore = now + 3.0 * Autoplay::kSettleSeconds;
    }
    return true;
}

bool AutoplayTutorial::ClearFirst(Autoplay& hand, Button* clear, double now)
{
    // The age step and the skill test share _cleared. The first call taps and returns true, ending
    // that look; the next call returns false and the caller goes on to write. A clear button that
    // cannot be pressed also gives false, so writing is not held up by it. Callers reset the flag
    // once the new attempt is queued.
    if (_cleared || !Pressable(clear))
        return false;
    hand.Tap(clear->transform(), now + Autoplay::kSettleSeconds);
    _cleared = true;
    hand._notBefore = now + 2.0 * Autoplay::kSettleSeconds;
    return true;
}

bool AutoplayTutorial::Look(Autoplay& hand, double now)
{
    // The recommendation is asked for before the tutorial panel, so it is handled whether or not
    // that panel is still active.
    if (PanelBestPlaceToStart* best = Object::FindObjectOfType<PanelBestPlaceToStart>();
        best && best->isActiveAndEnabled())
        return LookAtBestPlace(hand, *best, now);

    PanelTutorial* tutorial = Object::FindObjectOfType<PanelTutorial>();
    if (!tutorial || !tutorial->isActiveAndEnabled())
    {
        // No category chosen: the tutorial ends with the first gift instead of a recommendation.
        const bool after = std::find(_steps.begin(), _steps.end(), "thats-it") != _steps.end();
        const PanelGift* gift = Object::FindObjectOfType<PanelGift>();
        // Only the step is logged here. The look still returns false, which leaves opening and
        // collecting the gift to the hand. A gift seen after the recommendation was closed is not
        // counted as this ending.
        if (after && !_bestPlaceClosed && gift && Shown(gift->content.get()))
            Step("first-gift");
        return false;
    }
    // The right last answer ends the test at once: its judgement is told first.
    PanelTestSkills* test = tutorial->panelTestSkills.get();
    // The closed test panel would never reach the skill-test branch below, so the open answer is
    // settled here. JudgeTestAnswer takes the inactive panel as "correct" and goes back to the
    // Write phase, so this happens once; then the look carries on with the panel that shows now.
    if (test && _testPhase == TestPhase::AwaitCheck && !test->isActiveAndEnabled())
        JudgeTestAnswer(hand, *test, now);
    // Later steps open over earlier ones: the last shown step is the one to play.
    if (Shown(tutorial->panelThatsIt.get()))
    {
        Step("thats-it");
        return true; // the game starts by itself two seconds later
    }
    if (test && test->isActiveAndEnabled())
        return LookAtSkillTest(hand, *test, now);
    if (Shown(tutorial->getReadyPanel.get()))
        return PressOn(hand, "get-ready", tutorial->getReadyButton.get(), now);
    if (Shown(tutorial->selectWhatToLearnPanel.get()))
        return LookAtWhatToLearn(hand, *tutorial, now);
    // An age object without a PanelAge component falls through to the earlier steps below.
    if (GameObject* age = tutorial->panelAge.get(); Shown(age))
        if (PanelAge* panel = age->GetComponent<PanelAge>())
            return LookAtAge(hand, *panel, now);
    if (Shown(tutorial->drawPanel.get()))
        return LookAtDraw(hand, *tutorial, now);
    if (Shown(tutorial->introPanel.get()))
        return PressOn(hand, "intro", tutorial->introOkButton.get(), now);
    return true; // between two steps
}

bool AutoplayTutorial::LookAtDraw(Autoplay& hand, PanelTutorial& tutorial, double now)
{
    Step("draw");
    // The smallest of the three sizes keeps every index below valid in all three lists.
    const std::size_t count = std::min({tutorial.tutorialTexts.size(), tutorial.tutorialDrawnInputs.size(),
        kPracticeDigits.size()});
    // A field counts as read once its label has taken drawnNumberColor. A missing label never
    // does, so such a field uses up its attempts and leads to the skip button.
    const auto done = [&](std::size_t i) {
        const Text* label = tutorial.tutorialTexts[i].get();
        return label && label->color == tutorial.drawnNumberColor;
    };
    // One field is open at a time: nothing new is written until it has been read or its deadline
    // has passed. Only a field that was not read costs an attempt.
    if (_practiceField >= 0)
    {
        const auto field = static_cast<std::size_t>(_practiceField);
        const bool read = done(field);
        if (!read && now < _practiceDeadline)
        {
            hand._notBefore = now + 0.1;
            return true;
        }
        Log::Info("autoplay practice field=" + std::to_string(field) + " expected="
            + std::to_string(kPracticeDigits[field]) + " verdict=" + (read ? "done" : "waiting"));
        if (!read)
            ++_practiceAttempts[field];
        _practiceField = -1;
    }
    if (_practiceSkipped)
        return true;

    // Finds the first field not yet read, so a failed one is tried again before the next is begun;
    // next stays at count when all are done.
    std::size_t next = count;
    for (std::size_t i = 0; i < count && next == count; ++i)
        if (!done(i))
            next = i;
    Button* skip = tutorial.skipDrawTutorialButton.get();
    if (next == count)
    {
        // All three are written: the age step opens a second later. Should it not, skip on.
        if (_practiceDoneAt < 0.0)
            _practiceDoneAt = now;
        // The wait runs from the first look that found all fields done, with -1 meaning no such
        // look yet. Done at 10.0 s, the skip button is pressed no earlier than 14.0 s.
        if (now - _practiceDoneAt < kAgeStepWaitSeconds || !Pressable(skip))
        {
            hand._notBefore = now + 0.2;
            return true;
        }
    }
    // The test for count has to come first, because count can be 3, one past the end of
    // _practiceAttempts.
    if (next == count || _practiceAttempts[next] >= Autoplay::kMaxAttempts)
    {
        if (Pressable(skip))
        {
            Log::Info("autoplay practice skipped");
            hand.Tap(skip->transform(), now + Autoplay::kSettleSeconds);
            _practiceSkipped = true;
        }
        hand._notBefore = now + 3.0 * Autoplay::kSettleSeconds;
        return true;
    }
    const GlyphDrawInput* field = tutorial.tutorialDrawnInputs[next].get();
    if (!field)
        return true;
    const double lastUp = hand.WriteDigit(kPracticeDigits[next], field->transform(), now + Autoplay::kSettleSeconds);
    _practiceField = static_cast<int>(next);
    // The deadline counts from the last finger-up, not from now: if the last stroke ends at 11.5
    // s, the field counts as unread from 12.7 s on.
    _practiceDeadline = lastUp + kReadWaitSeconds;
    return true;
}

bool AutoplayTutorial::LookAtAge(Autoplay& hand, PanelAge& panel, double now)
{
    Step("age");
    if (_ageConfirmed)
    {
        hand._notBefore = now + 0.2;
        return true;
    }
    const int age = hand._options.age;
    if (_ageWritten)
    {
        // A hidden label adds nothing, so age 6 compares "" + "6" with "6", and age 12 compares
        // "1" + "2" with "12".
        const std::string shows = Showing(panel.ageDrawnText1.get()) + Showing(panel.ageDrawnText2.get());
        const bool right = shows == std::to_string(age);
        if (!right && now < _ageDeadline)
        {
            hand._notBefore = now + 0.1;
            return true;
        }
        _ageWritten = false;
        ++_ageAttempts;
        if (!right)
            Log::Info("autoplay age attempt=" + std::to_string(_ageAttempts) + " shows=\"" + shows + "\"");
        // After the third attempt the age is confirmed whatever the labels show, so a digit that
        // is never recognised cannot hold up the tutorial. The log line at the confirm tap then
        // shows how the written and the read age differ.
        _ageToConfirm = right || _ageAttempts >= Autoplay::kMaxAttempts;
    }
    if (_ageToConfirm)
    {
        if (Pressable(panel.confirmAgeButton.get()))
        {
            Log::Info("autoplay age wrote=" + std::to_string(age) + " read=" + std::to_string(panel.ShownAge()));
            hand.Tap(panel.confirmAgeButton->transform(), now + Autoplay::kSettleSeconds);
            _ageConfirmed = true;
        }
        hand._notBefore = now + 3.0 * Autoplay::kSettleSeconds;
        return true;
    }
    // Another attempt starts on wiped fields, as a child presses clear before writing again.
    if (_ageAttempts > 0 && ClearFirst(hand, panel.buttonClear.get(), now))
        return true;
    double t = now + Autoplay::kSettleSeconds;
    double lastUp = t;
    // Each digit starts 0.2 s after the last finger-up of the one before, so the strokes are
    // queued in time order and never overlap.
    for (const auto& [digit, field] : DigitPlaces(age, panel.ageDrawnInput1.get(), panel.ageDrawnInput2.get()))
    {
        if (!field)
            return true;
        lastUp = hand.WriteDigit(digit, field->transform(), t);
        t = lastUp + Autoplay::kDigitGapSeconds;
    }
    _ageWritten = true;
    // Lets ClearFirst press the clear button again should this attempt fail.
    _cleared = false;
    _ageDeadline = lastUp + kReadWaitSeconds;
    return true;
}

bool AutoplayTutorial::LookAtWhatToLearn(Autoplay& hand, PanelTutorial& tutorial, double now)
{
    Step("what-to-learn");
    // Every category, one tap each, then confirm.
    for (const auto& toggle : tutorial.whatToLearnToggles)
        if (toggle && !toggle->isOn() && Shown(toggle.get()) && toggle->IsInteractable())
        {
            // One toggle per look: 0.6 s later its new state can be read and the next one still
            // off is found. Looking again before the tap has landed would tap the same toggle
            // twice and turn it off.
            hand.Tap(toggle->transform(), now + Autoplay::kSettleSeconds);
            hand._notBefore = now + 2.0 * Autoplay::kSettleSeconds;
            return true;
        }
    if (Pressable(tutorial.confirmWhatToLearnButton.get()))
    {
        hand.Tap(tutorial.confirmWhatToLearnButton->transform(), now + Autoplay::kSettleSeconds);
        hand._notBefore = now + 3.0 * Autoplay::kSettleSeconds;
    }
    return true;
}

bool AutoplayTutorial::LookAtSkillTest(Autoplay& hand, PanelTestSkills& test, double now)
{
    Step("skill-test");
    if (_testPhase != TestPhase::Write)
        return JudgeTestAnswer(hand, test, now);
    if (_testSkipped)
        return true;
    const MessagePopupWithEmojis* wrong = test.wrongPanel.get();
    const int question = test.currentQuestionIndex;
    // No answer is written while the wrong-answer popup shows or while the index lies outside the
    // question list.
    if ((wrong && wrong->IsShown()) || question < 0 || question >= static_cast<int>(test.questions.size()))
    {
        hand._notBefore = now + 0.1;
        return true;
    }
    // The counters belong to one question. They survive a wrong answer to it, so a deliberate
    // mistake is made at most once per question.
    if (question != _question)
    {
        _question = question;
        _attemptsOnQuestion = 0;
        _mistakeMadeOnQuestion = false;
    }
    Button* skip = test.skipButton.get();
    const std::optional<int>& skipAfter = hand._options.skipTestAfter;
    // A limit of 0 skips the test before the first answer, because _rightAnswers starts at 0.
    if ((skipAfter && _rightAnswers >= *skipAfter) || _attemptsOnQuestion >= Autoplay::kMaxAttempts)
    {
        if (Pressable(skip))
        {
            Log::Info("autoplay skill-test skipped right=" + std::to_string(_rightAnswers));
            hand.Tap(skip->transform(), now + Autoplay::kSettleSeconds);
            _testSkipped = true;
        }
        hand._notBefore = now + 3.0 * Autoplay::kSettleSeconds;
        return true;
    }

    _expected = test.questions[static_cast<std::size_t>(question)].result;
    if (_expected < 1 || _expected > 99)
    {
        hand.Warn("autoplay cannot write " + std::to_string(_expected) + " into the skill test; skipping it");
        // Using up the attempts sends the next look into the skip branch above.
        _attemptsOnQuestion = Autoplay::kMaxAttempts;
        return true;
    }
    // An unread answer may have left a digit shown: wipe it before the next attempt.
    if (_lastTestUnread && ClearFirst(hand, test.clearButton.get(), now))
        return true;
    _wrote = _expected;
    _deliberate = false;
    // The random source is drawn from only when mistakes are asked for. With a chance of 0.25 a
    // draw of 0.1 writes a wrong number and 0.6 the right one; later attempts on the question draw
    // again until a mistake has been made.
    if (!_mistakeMadeOnQuestion && hand._options.mistakes > 0.0
        && static_cast<double>(hand._random.Value()) < hand._options.mistakes)
    {
        _wrote = hand.WrongNumber(_expected);
        _deliberate = true;
        _mistakeMadeOnQuestion = true;
    }
    double t = now + Autoplay::kSettleSeconds;
    double lastUp = t;
    for (const auto& [digit, field] : DigitPlaces(_wrote, test.drawnInput1.get(), test.drawnInput2.get()))
    {
        if (!field)
            return true;
        lastUp = hand.WriteDigit(digit, field->transform(), t);
        t = lastUp + Autoplay::kDigitGapSeconds;
    }
    _testPhase = TestPhase::AwaitDigits;
    _cleared = false;
    _testDeadline = lastUp + kReadWaitSeconds;
    return true;
}

bool AutoplayTutorial::JudgeTestAnswer(Autoplay& hand, PanelTestSkills& test, double now)
{
    // Stays null while the answer is still open, which ends the look with a short wait. A right
    // answer shows only indirectly, by the question index moving on or the panel closing.
    const char* verdict = nullptr;
    if (_testPhase == TestPhase::AwaitDigits)
    {
        // The check waits until every field written shows a digit, as a child looks before pressing.
        bool allShown = true;
        // DigitPlaces gets the number written, so it yields the same fields as the writing did: 7
        // needs only the right label, 42 both. Any visible digit will do, since a misread one is
        // for the game to judge.
        for (const auto& [digit, field] : DigitPlaces(_wrote, test.drawnInput1.get(), test.drawnInput2.get()))
        {
            const Text* label = field == test.drawnInput1.get() ? test.drawnText1.get() : test.drawnText2.get();
            allShown &= label && label->isActiveAndEnabled();
        }
        if (allShown && Pressable(test.checkButton.get()))
        {
            hand.Tap(test.checkButton->transform(), now + Autoplay::kSettleSeconds);
            _testPhase = TestPhase::AwaitCheck;
            // The tap lands 0.3 s from now and the judgement gets 0.8 s after that, 1.1 s in all.
            _testDeadline = now + Autoplay::kSettleSeconds + kCheckWaitSeconds;
            return true;
        }
        if (now < _testDeadline)
        {
            hand._notBefore = now + 0.1;
            return true;
        }
        verdict = "unread";
    }
    else if (!test.isActiveAndEnabled() || test.currentQuestionIndex != _question)
        verdict = "correct";
    else if (test.wrongPanel && test.wrongPanel->IsShown())
        verdict = "wrong";
    else if (now >= _testDeadline)
        verdict = "unread";
    if (!verdict)
    {
        hand._notBefore = now + 0.05;
        return true;
    }
    Log::Info("autoplay skill-test question=" + std::to_string(_question) + " expected=" + std::to_string(_expected)
        + " wrote=" + std::to_string(_wrote) + " verdict=" + verdict);
    // As a string_view the verdict is compared by its characters; comparing the bare pointers
    // would not do that.
    const std::string_view v = verdict;
    _lastTestUnread = v == "unread";
    // A deliberate mistake costs no attempt, so the right number still gets its full three.
    if (v == "correct")
        ++_rightAnswers;
    else if (!_deliberate)
        ++_attemptsOnQuestion;
    _testPhase = TestPhase::Write;
    hand._notBefore = now + 0.1;
    return true;
}

bool AutoplayTutorial::LookAtBestPlace(Autoplay& hand, PanelBestPlaceToStart& panel, double now)
{
    Step("best-place");
    if (!_recommendationLogged)
    {
        _recommendationLogged = true;
        const LessonPanel* lesson = panel.firstLesson.get();
        Log::Info("autoplay recommended lesson=" + (lesson ? lesson->uniqueId : std::string("none")));
    }
    if (Pressable(panel.closeButton.get()))
    {
        hand.Tap(panel.closeButton->transform(), now + Autoplay::kSettleSeconds);
        // Tells Look that a gift appearing from now on is not the ending without a recommendation.
        _bestPlaceClosed = true;
    }
    hand._notBefore = now + 3.0 * Autoplay::kSettleSeconds;
    return true;
}
