#pragma once
/// The robot child's part in the first-run tutorial: it reads the step panels and acts on them
/// with the same pointer events as everywhere else. It presses the intro's button, writes 1, 3
/// and 5 into the practice fields (a field that stays waiting gets other samples, three
/// attempts, then the practice is skipped), writes its age, turns every category on and
/// confirms, presses get-ready, answers the skill test (the expected answer is the question's
/// result, which a test robot may read) and closes the recommendation, which starts the lesson.
///
/// Log lines:
///   autoplay tutorial step=<intro|draw|age|what-to-learn|get-ready|skill-test|thats-it|best-place|first-gift>
///   autoplay practice field=<i> expected=<d> verdict=<done|waiting>   (per attempt)
///   autoplay practice skipped
///   autoplay age attempt=<k> shows="<digits the labels show>"   (an attempt not read as written)
///   autoplay age wrote=<n> read=<n>
///   autoplay skill-test question=<k> expected=<n> wrote=<n> verdict=<correct|wrong|unread>
///   autoplay skill-test skipped right=<right answers before the skip button>
///   autoplay recommended lesson=<id>

#include <array>
#include <optional>
#include <string>
#include <vector>

class Autoplay;
class Button;
class PanelAge;
class PanelBestPlaceToStart;
class PanelTestSkills;
class PanelTutorial;
class Text;

class AutoplayTutorial
{
public:
    /// The digits the practice fields ask for, in field order.
    static constexpr std::array<int, 3> kPracticeDigits = {1, 3, 5};
    /// Seconds after the last finger-up before a practice or test field counts as unread: the
    /// field casts 0.5 s after the finger lifts.
    static constexpr double kReadWaitSeconds = 1.2;
    /// Seconds after the check button's tap before a test answer without a visible judgement
    /// counts as unread (the judgement comes in the tap's frame).
    static constexpr double kCheckWaitSeconds = 0.8;
    /// Seconds the robot waits for the age step after the third practice digit (it opens 1 s
    /// later) before it presses the skip button instead.
    static constexpr double kAgeStepWaitSeconds = 4.0;

    /// Acts on the tutorial or its recommendation when one is on screen; true when it did or
    /// is waiting for one, false when neither shows (the other screens' turn).
    bool Look(Autoplay& hand, double now);

private:
    bool LookAtDraw(Autoplay& hand, PanelTutorial& tutorial, double now);
    bool LookAtAge(Autoplay& hand, PanelAge& panel, double now);
    bool LookAtWhatToLearn(Autoplay& hand, PanelTutorial& tutorial, double now);
    bool LookAtSkillTest(Autoplay& hand, PanelTestSkills& test, double now);
    bool LookAtBestPlace(Autoplay& hand, PanelBestPlaceToStart& panel, double now);
    /// Judges the written test answer or the pressed check button; true while it waits.
    bool JudgeTestAnswer(Autoplay& hand, PanelTestSkills& test, double now);
    /// A step of one button: logs the step and presses the button once it is awake.
    bool PressOn(Autoplay& hand, const std::string& step, Button* button, double now);
    /// Presses `clear` once before another attempt (when it shows); true when it did.
    bool ClearFirst(Autoplay& hand, Button* clear, double now);
    /// Logs `name` once per run.
    void Step(const std::string& name);

    std::vector<std::string> _steps;

    // Drawing practice: the field written last (-1 for none) and when it counts as unread.
    int _practiceField = -1;
    double _practiceDeadline = 0.0;
    std::array<int, kPracticeDigits.size()> _practiceAttempts{};
    double _practiceDoneAt = -1.0;
    bool _practiceSkipped = false;

    // Age: the number written and when its digits count as unread.
    bool _ageWritten = false;
    bool _ageToConfirm = false; ///< read as written, or out of attempts: press confirm
    bool _ageConfirmed = false;
    double _ageDeadline = 0.0;
    int _ageAttempts = 0;

    // Skill test: the answer written, then the check pressed.
    enum class TestPhase
    {
        Write,      ///< write the next answer
        AwaitDigits,///< the answer was written: wait for its digits
        AwaitCheck  ///< the check button was pressed: wait for the judgement
    };
    TestPhase _testPhase = TestPhase::Write;
    int _question = -1;
    int _expected = 0;
    int _wrote = 0;
    bool _deliberate = false;
    bool _mistakeMadeOnQuestion = false;
    int _attemptsOnQuestion = 0;
    int _rightAnswers = 0;
    double _testDeadline = 0.0;
    bool _testSkipped = false;

    /// The clear button was pressed for the attempt to come.
    bool _cleared = false;
    bool _lastTestUnread = false;
    bool _recommendationLogged = false;
    bool _bestPlaceClosed = false;
};
