#pragma once
/// The `inkfish` command line: flags, their checks and the usage text.

#include "platform/sdk/IronSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Exit status of a bad command line or a bad input file.
constexpr int kExitUsage = 2;
/// Exit status when the game cannot start (no display, no renderer).
constexpr int kExitNoDisplay = 1;

struct LaunchOptions
{
    /// The time step of headless runs and of `--dt` (seconds).
    static constexpr double kDefaultStep = 1.0 / 60.0;
    /// Largest accepted `--dt` (seconds): the engine bounds a single step anyway.
    static constexpr double kMaxStep = 1.0;
    /// Bounds of `--window` in pixels on either side.
    static constexpr int kMinWindowSide = 64;
    static constexpr int kMaxWindowSide = 8192;
    static constexpr int kDefaultWidth = 600;
    static constexpr int kDefaultHeight = 800;
    /// Largest age the robot may write (`--autoplay-age`).
    static constexpr int kMaxAutoplayAge = 99;

    bool help = false;
    /// Print the lessons, one a line, and quit (`--list-lessons`).
    bool listLessons = false;
    /// Start this lesson's current exam at once in the game scene (`--lesson ID`).
    std::string lesson;
    /// No display and no sound device; a fixed time step.
    bool headless = false;
    /// Run this many frames, then quit; none runs until the window closes.
    std::optional<long long> frames;
    /// Fixed time step in seconds; none uses real time in a window and
    /// kDefaultStep headless.
    std::optional<double> dt;
    /// Write the last frame as PNG here (empty: no screenshot).
    std::string screenshot;
    /// Recorded pointer input to play (empty: none).
    std::string replay;
    /// The scene to start; empty starts the default: the loader when the game
    /// scene exists, else the title scene.
    std::string scene;
    /// The screen of the game scene shown at start (`--screen NAME`; empty: the main screen).
    std::string screen;
    /// Where the list of interactive elements is written after the last frame (`--ui-report`).
    std::string uiReport;
    /// Data folder override (empty: the default folder).
    std::string dataDir;
    /// UNIPEN handwriting the robot child writes with (empty: no robot).
    std::string autoplay;
    /// The lesson the robot plays again and again (empty: the lessons in turn).
    std::string autoplayLesson;
    /// Chance (0 to 1) that the robot writes a wrong number before the right one.
    double autoplayMistakes = 0.0;
    /// The robot answers the parental gate rightly (`--autoplay-parent`).
    bool autoplayParent = false;
    /// The robot buys brushes and decorations as its stars allow (`--autoplay-shop`).
    bool autoplayShop = false;
    /// The age the robot writes in the first-run tutorial (`--autoplay-age N`, 0 to 99).
    int autoplayAge = 6;
    /// The robot skips the rest of the tutorial's skill test after this many right answers
    /// (`--autoplay-skip-test-after K`); none answers every question.
    std::optional<int> autoplaySkipTestAfter;
    /// Seed of the random source; none seeds from the clock.
    std::optional<std::uint64_t> seed;
    /// Address of the remote configuration database (`--database-url`); empty
    /// uses the one in the content.
    std::string databaseUrl;
    /// Service steps made to fail (`--services-fail`, repeatable).
    std::vector<std::string> servicesFail;
    /// A dynamic link delivered once after sign-in (`--link`).
    std::string link;
    /// How the house-ad network behaves (`--ads fill=F,fail=F,reward_late=S`).
    std::optional<Sdk::AdNetworkOptions> ads;
    /// Start as if the reminder with this id had been tapped
    /// (`--launched-from-notification ID`).
    std::optional<int> launchedFromNotification;
    int windowWidth = kDefaultWidth;
    int windowHeight = kDefaultHeight;

    /// The step a frame advances by: `dt`, else kDefaultStep when headless,
    /// else none (the measured real time).
    std::optional<double> FixedStep() const;
};

struct ParsedCommandLine
{
    LaunchOptions options;
    /// Empty when the command line is good; otherwise one line saying what
    /// is wrong ("unknown flag --x", "--frames needs a whole number", ...).
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name. Flags take their value as
/// the next argument or after '=' (`--frames 60`, `--frames=60`).
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);
/// The usage text printed by `--help` and after a bad command line.
std::string Usage(std::string_view program = "inkfish");
