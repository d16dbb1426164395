#pragma once
/// The robot child (`--autoplay FILE`): plays the game through the same pointer queue that
/// recorded input uses, never by calling the game's operations. It reads what is on screen
/// (which screen is open, where the answer fields and buttons are, which popup shows) and the
/// exam driver's expected answer, writes that answer digit by digit with real handwriting taken
/// from a UNIPEN file, waits for the judgement, and moves on: a new attempt with other samples
/// when a field shows no number (three attempts, then the skip button), the continue button of
/// the completed screen, then back on the main screen the button of the lesson named by
/// --autoplay-lesson, or else of the first lesson not yet complete today (main-screen order;
/// once all are, the one after the lesson played last), unfolding its section and scrolling the
/// list like a finger would. On a
/// tap-answer page it taps the button that shows the expected number. It also accepts the
/// privacy popup of a first start (ticks the box, then presses the button, found by name), and
/// on a first run it plays the tutorial before anything else (AutoplayTutorial), then the
/// lesson the tutorial recommends.
///
/// Log lines (one per lesson button pressed, per attempt, per finished exam):
///   autoplay tap lesson=<id>
///   autoplay answer lesson=<id> question=<k> expected=<n> wrote=<n> verdict=<correct|wrong|unread>
///   autoplay exam done lesson=<id> stars=<s> total_stars=<TotalStars after the exam>
///   autoplay privacy accepted
///   autoplay gift collected kind=<star|deco> name=<star|picture name>
/// With `--autoplay-shop` it also buys brushes and decorations as its stars allow:
///   autoplay bought brush=<name> stars=<before>-><after>
///   autoplay bought deco=<picture name> stars=<before>-><after>
/// It watches the video the completed screen offers for double stars (to its end), closes
/// interstitials as soon as their close button wakes, taps a cross-promotion dialog, and
/// answers the parental gate wrongly unless it plays the parent (`--autoplay-parent`):
///   autoplay ad kind=<interstitial|rewarded> place=<place> closed_after=<seconds> rewarded=<0|1>
///   autoplay gate passed=<0|1>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayTutorial.h"
#include "platform/engine/Vector2.h"
#include "platform/device/PointerInput.h"
#include "platform/engine/util/Random.h"

class Button;
class FiguresTapAnswerExamLayout;
class GameObject;
class MathExams;
class RecognizeNumber;
class RectTransform;

struct AutoplayOptions
{
    /// The lesson to play again and again; empty: the first lesson not yet complete today.
    std::string lesson;
    /// Chance (0 to 1) of writing a wrong number before the right one.
    double mistakes = 0.0;
    /// Seeds the order of the handwriting samples and the mistakes.
    std::uint64_t seed = 0;
    /// Answers the parental gate rightly, as a grown-up would (`--autoplay-parent`).
    bool parent = false;
    /// Spends stars on brushes and decorations whenever they suffice (`--autoplay-shop`).
    bool shop = false;
    /// The age written in the first-run tutorial (0 to 99).
    int age = 6;
    /// Skips the rest of the tutorial's skill test after this many right answers; none: answers all.
    std::optional<int> skipTestAfter;
};

/// One handwritten digit: strokes of points in the tablet's units (y up).
struct AutoplayDigitSample
{
    std::vector<std::vector<Vector2>> strokes;
};

class Autoplay
{
public:
    /// Seconds after the last finger-up of an attempt before it counts as unread: the field
    /// casts 0.5 s after the finger lifts and the driver judges 0.35 s later.
    static constexpr double kVerdictWaitSeconds = 1.6;
    /// Attempts with the right number before the robot presses skip.
    static constexpr int kMaxAttempts = 3;
    /// Finger speed while writing, in digit heights per second (a child's steady stroke).
    static constexpr double kStrokeSpeedHeights = 2.2;
    /// Pause between the strokes of one digit and between two digits (seconds, below the cast delay).
    static constexpr double kStrokeGapSeconds = 0.12;
    static constexpr double kDigitGapSeconds = 0.2;
    /// The written digit's height as a share of the field's shorter side.
    static constexpr float kDigitHeightShare = 0.62f;
    /// Pause before each action, so that the screen has settled (seconds).
    static constexpr double kSettleSeconds = 0.3;

    /// Reads the handwriting: every sample labelled with one digit. Empty `error` on success;
    /// otherwise one line naming the file and the problem.
    static std::optional<Autoplay> Load(const std::filesystem::path& unipen, AutoplayOptions options,
        std::string& error);

    /// Reads the scene as the last frame left it and queues the pointer events that are due by
    /// `now` (seconds of the run's real time). Call once per frame, before the engine steps.
    void Feed(double now, PointerQueue& queue);

    /// Samples per digit (for tests).
    int SampleCount(int digit) const { return static_cast<int>(_samples[static_cast<std::size_t>(digit)].size()); }

private:
    friend class AutoplayTutorial; // writes and taps with this hand

    enum class Phase
    {
        Look,          ///< decide the next action from the screen
        AwaitVerdict,  ///< an answer was written; wait for the popup or the timeout
        AwaitPrivacy   ///< the accept button was pressed; wait for the popup to go
    };

    struct Attempt
    {
        std::string lesson;
        int question = -1;
        int expected = 0;
        int wrote = 0;
        bool tapped = false;     ///< answered by tapping the button that shows `wrote`
        bool deliberate = false; ///< a wrong number on purpose
        double deadline = 0.0;
    };

    Autoplay(std::array<std::vector<AutoplayDigitSample>, 10> samples, AutoplayOptions options);
    /// What the open gift box holds, logged when it is collected ("" while none is open).
    std::string _giftLog;
    /// The brush or decoration the last shop tap bought ("" for none), and the balance before.
    std::string _boughtKind, _boughtName;
    int _starsBefore = 0;
    /// The next purchase is a brush (while one is locked), then a decoration, and so on.
    bool _brushTurn = true;

    void Look(double now);
    bool LookAtPrivacy(double now);
    bool LookAtCompleted(double now);
    /// The gift popup: opens the box, then collects (logs the gift); back from the aquarium a
    /// decoration gift opened.
    bool LookAtGift(double now);
    /// With `shop`: buys the cheapest locked brush, then the cheapest decoration the balance
    /// covers, opening and closing their screens by their buttons; true when it acted.
    bool LookAtShop(double now);
    /// Logs a purchase the last shop tap made, once the store shows it.
    void NoticePurchase();
    /// A house ad on screen: waits, closes it when it may, logs it.
    bool LookAtAd(double now);
    bool LookAtGate(double now);
    bool LookAtCrossPromo(double now);
    bool LookAtExam(double now);
    void LookAtMainScreen(double now);
    /// Presses `button`, or first scrolls its list so that it is in view; true when pressed.
    bool PressWhenInView(Button& button, double now);
    /// The tap-answer page: taps the button that shows the expected number.
    bool TapAnswer(FiguresTapAnswerExamLayout& page, const std::string& lesson, int question, int expected, double now);
    void JudgeAttempt(double now);
    /// Taps the how-to-write page's "let's learn" overlay away; true when it did.
    bool LookAtLetsLearn(MathExams& exams, double now);
    /// Logs the digits the how-to-write page erased since the last look.
    void NoticeErasing();

    /// Queues writing `number` into the fields, digit i into fields[i]; returns the time of the
    /// last finger-up.
    double Write(int number, const std::vector<RecognizeNumber*>& fields, double start);
    /// Queues one digit sample scaled into `field`; returns the time after its last stroke.
    double WriteDigit(int digit, const RectTransform& field, double start);
    /// Queues a press and release at the middle of `rect`.
    void Tap(const RectTransform& rect, double at);
    /// Queues a drag from `from` to `to` (window pixels) over `seconds`.
    void Drag(Vector2 from, Vector2 to, double start, double seconds);
    void Queue(PointerEventType type, Vector2 point, double at);
    /// A wrong number with as many digits as `expected` (at least one digit differs).
    int WrongNumber(int expected);
    /// Logs `why` as a warning once per run.
    void Warn(const std::string& why);

    std::array<std::vector<AutoplayDigitSample>, 10> _samples;
    std::array<std::size_t, 10> _nextSample{};
    AutoplayOptions _options;
    RandomSource _random;

    std::deque<PointerEvent> _pending;
    Phase _phase = Phase::Look;
    double _notBefore = 0.0;
    Attempt _attempt;
    int _attemptsOnQuestion = 0;
    int _questionOfAttempts = -1;
    bool _mistakeMadeOnQuestion = false;
    int _erasedSeen = 0; ///< erasures of the how-to-write page already logged
    /// The last attempt on the question was unread (its fields may still show numbers).
    bool _lastUnread = false;
    bool _completedLogged = false;
    bool _doubleAsked = false;
    bool _adClosed = false;
    std::string _adKind;
    std::string _adPlace;
    float _adSeconds = 0.0f;
    std::string _lastLesson;
    int _scrolls = 0;
    std::vector<std::string> _warned;
    AutoplayTutorial _tutorial;
};
