/*
 * Turns the program's arguments into LaunchOptions or a one-line error, and holds the help text.
 * CLI11 only splits the arguments; each flag registers a callback that checks its value and stores
 * it in the result, so by the end of the parse the options are filled and the first bad value is
 * in error. Words that CLI11 did not recognise are looked at last and replace that error. The
 * options may be partly filled when error is set, so a caller has to look at error before using
 * them.
 */
#include "app/CommandLine.h"

#include "platform/engine/util/WebUrl.h"
#include "platform/sdk/SdkOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// The whole text has to be the number: "12x", " 12", "+12" and empty text are refused, and so is a
// value too large for T. After "12x" value already holds 12, so it may be used only when the
// result is true.
template <typename T>
bool ParseWhole(std::string_view text, T& value)
{
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", hence the isfinite test. A NaN would otherwise slip
// through the callers' range checks, because every comparison with it is false.
bool ParseSeconds(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseWindow(std::string_view text, int& width, int& height)
{
    // "600x800" splits into 600 and 800. In "600x800x2" the second part is "800x2", which
    // ParseWhole refuses. Width may already be written when the height fails.
    const auto x = text.find_first_of("xX");
    return x != std::string_view::npos && ParseWhole(text.substr(0, x), width) && ParseWhole(text.substr(x + 1), height);
}
} // namespace

std::optional<double> LaunchOptions::FixedStep() const
{
    // An explicit step wins with or without a window. No value at all means that frames follow
    // real time.
    if (dt)
        return dt;
    if (headless)
        return kDefaultStep;
    return std::nullopt;
}

// The arguments come without the program name, which would otherwise be reported as an unexpected
// word.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args)
{
    ParsedCommandLine result;
    // The callbacks below write through these references straight into the result, so both must
    // outlive the parse.
    LaunchOptions& o = result.options;
    std::string& error = result.error;

    CLI::App app;
    app.set_help_flag(); // --help is ours below: the usage text is written by hand
    app.allow_extras(); // unknown flags and stray words become our own messages

    // A flag with a value: `apply` checks and stores one value and returns the problem
    // ("" when good). Every occurrence is applied in turn, so the last one wins.
    const auto valued = [&](const std::string& name, std::function<std::string(const std::string&)> apply) {
        // TakeAll allows a flag to be repeated, which CLI11 refuses by default for an option with
        // one value.
        app.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->each(
            [&error, name, apply = std::move(apply)](const std::string& value) {
                // The first problem stands: once error is set, later values are neither checked
                // nor stored. Empty values are caught here, so apply never sees one.
                if (error.empty())
                    error = value.empty() ? name + " needs a value" : apply(value);
            });
    };
    const auto text = [&](const std::string& name, std::string& target) {
        valued(name, [&target](const std::string& value) {
            target = value;
            return std::string();
        });
    };
    const auto flag = [&](const std::string& name, bool& target) {
        app.add_flag(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->each(
            [&error, &target, name](const std::string& value) {
                if (!error.empty())
                    return;
                // CLI11 hands over "true" for a bare flag. Something like --headless=false arrives
                // as "false" and is refused rather than taken as switching the flag off.
                if (value == "true")
                    target = true;
                else
                    error = name + " takes no value";
            });
    };
    // For --frames 0 this ends up as: --frames needs a whole number of at least 1, not "0".
    const auto notThis = [](const std::string& what, const std::string& value) {
        return what + ", not \"" + value + "\"";
    };

    flag("--help", o.help); // "-h" is sorted out with the extras: CLI11 would read "-hx" as "-h -x"
    flag("--headless", o.headless);
    valued("--frames", [&](const std::string& v) {
        long long frames = 0;
        // The number is read as signed, so "-5" parses and then fails the range check with the
        // same message as "0".
        if (!ParseWhole(std::string_view(v), frames) || frames < 1)
            return notThis("--frames needs a whole number of at least 1", v);
        o.frames = frames;
        return std::string();
    });
    valued("--dt", [&](const std::string& v) {
        double seconds = 0.0;
        // Zero is refused because time would stand still; the upper limit itself is allowed.
        if (!ParseSeconds(v, seconds) || seconds <= 0.0 || seconds > LaunchOptions::kMaxStep)
            return notThis("--dt needs seconds above 0 and at most 1", v);
        o.dt = seconds;
        return std::string();
    });
    text("--screenshot", o.screenshot);
    text("--replay", o.replay);
    text("--scene", o.scene);
    text("--screen", o.screen);
    text("--ui-report", o.uiReport);
    text("--autoplay", o.autoplay);
    text("--autoplay-lesson", o.autoplayLesson);
    flag("--autoplay-parent", o.autoplayParent);
    flag("--autoplay-shop", o.autoplayShop);
    valued("--autoplay-mistakes", [&](const std::string& v) {
        // ParseSeconds serves here as a reader for any finite number. Both ends count: 0 never
        // errs on purpose, 1 does so on each question.
        double chance = 0.0;
        if (!ParseSeconds(v, chance) || chance < 0.0 || chance > 1.0)
            return notThis("--autoplay-mistakes needs a chance from 0 to 1", v);
        o.autoplayMistakes = chance;
        return std::string();
    });
    valued("--autoplay-age", [&](const std::string& v) {
        int age = 0;
        if (!ParseWhole(std::string_view(v), age) || age < 0 || age > LaunchOptions::kMaxAutoplayAge)
            return notThis("--autoplay-age needs a whole number from 0 to 99", v);
        o.autoplayAge = age;
        return std::string();
    });
    valued("--autoplay-skip-test-after", [&](const std::string& v) {
        int questions = 0;
        // Zero is accepted and asks for the skip before the first answer.
        if (!ParseWhole(std::string_view(v), questions) || questions < 0)
            return notThis("--autoplay-skip-test-after needs a whole number of at least 0", v);
        o.autoplaySkipTestAfter = questions;
        return std::string();
    });
    text("--data-dir", o.dataDir);
    valued("--seed", [&](const std::string& v) {
        std::uint64_t seed = 0;
        // With an unsigned type from_chars refuses a minus sign, so "-1" is an error and does not
        // wrap round to the largest seed.
        if (!ParseWhole(std::string_view(v), seed))
            return notThis("--seed needs a whole number from 0 to 18446744073709551615", v);
        o.seed = seed;
        return std::string();
    });
    valued("--database-url", [&](const std::string& v) {
        if (!WebUrl::IsWebUrl(v))
            return notThis("--database-url needs an http or https address", v);
        o.databaseUrl = v;
        return std::string();
    });
    valued("--services-fail", [&](const std::string& v) {
        if (!Sdk::ParseSdkStep(v))
            return notThis("--services-fail needs dependency, signin, signin-cancel or database", v);
        // Repeats add up here, where the other flags let the last value win. ParseSdkStep only
        // checks the name; the text itself is stored.
        o.servicesFail.push_back(v);
        return std::string();
    });
    valued("--ads", [&](const std::string& v) {
        std::string why;
        // The result is stored before it is tested, so a bad setting leaves o.ads empty and the
        // reason in why goes into the message.
        o.ads = Sdk::ParseAdNetworkOptions(v, why);
        if (!o.ads)
            return "--ads: " + why + " (example: fill=1,fail=0,reward_late=0)";
        return std::string();
    });
    valued("--launched-from-notification", [&](const std::string& v) {
        std::uint64_t id = 0;
        // The id is read into 64 bits and compared with the largest 32-bit int before the cast:
        // 3000000000 parses, but is refused instead of turning into some other id.
        if (!ParseWhole(std::string_view(v), id) || id > 2147483647u)
            return notThis("--launched-from-notification needs a reminder id (a whole number)", v);
        o.launchedFromNotification = static_cast<int>(id);
        return std::string();
    });
    text("--lesson", o.lesson);
    flag("--list-lessons", o.listLessons);
    valued("--link", [&](const std::string& v) {
        if (!WebUrl::IsWebUrl(v))
            return notThis("--link needs an http or https address", v);
        o.link = v;
        return std::string();
    });
    valued("--window", [&](const std::string& v) {
        int width = 0;
        int height = 0;
        // ParseWindow must come first, since the sides are compared only once both have been read.
        // Negative sides parse as numbers and fail the lower limit.
        if (!ParseWindow(v, width, height) || width < LaunchOptions::kMinWindowSide
            || height < LaunchOptions::kMinWindowSide || width > LaunchOptions::kMaxWindowSide
            || height > LaunchOptions::kMaxWindowSide)
            return notThis("--window needs WIDTHxHEIGHT in pixels, each from 64 to 8192", v);
        o.windowWidth = width;
        o.windowHeight = height;
        return std::string();
    });

    // CLI11 reads the arguments from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try
    {
        // All the callbacks above run inside this call. ArgumentMismatch derives from ParseError,
        // so its handler has to stay in front or the general one would take it.
        app.parse(reversed);
    }
    catch (const CLI::ArgumentMismatch& e)
    {
        // The last flag lacks its value: "--frames: 1 required TEXT missing".
        const std::string what = e.what();
        // Cutting at the colon leaves the flag's name, giving "--frames needs a value". This
        // replaces an error a callback has already set, and the early return leaves the stray
        // words unreported.
        error = what.substr(0, what.find(':')) + " needs a value";
        return result;
    }
    catch (const CLI::ParseError& e)
    {
        error = e.what();
        return result;
    }
    // A word nobody asked for outweighs a bad value given to a known flag.
    for (const std::string& extra : app.remaining())
    {
        // Help is noted and the search goes on, so an unknown flag after -h is still reported;
        // help and error can then both be set.
        if (extra == "-h")
        {
            o.help = true;
            continue;
        }
        error = extra.starts_with("-") ? "unknown flag " + extra : "unexpected argument \"" + extra + "\"";
        // Only the first stray word is named: for an unknown --fps 30 the message is about --fps,
        // and the 30 left behind it is not mentioned.
        break;
    }
    return result;
}

std::string Usage(std::string_view program)
{
    std::string text = "Usage: " + std::string(program) + " [flags]\n";
    // The raw string keeps line breaks and columns as typed, and a closing parenthesis followed by
    // a quote would end it early. The defaults and limits in it are plain text, not taken from
    // LaunchOptions, so a change to a flag above has to be repeated here by hand.
    text += R"(Inkfish Math: write digits with the mouse to answer sums.

  --headless          run without a display or sound device, at a fixed time step
  --frames N          run N frames, then quit (headless runs 1 frame without it)
  --dt SECONDS        fixed time step per frame (default 1/60 headless; real time in a window)
  --screenshot PATH   write the last frame as a PNG file (also when the window is closed)
  --replay FILE       play recorded pointer input: a JSON list of
                      {"t": seconds, "type": "down"|"move"|"up", "x": ..., "y": ...}
                      in reference-canvas units (1536 x 2048, y up)
  --scene NAME        start this scene (default: the loader, which shows the logo
                      and leads to the main screen; "title" when there is no game scene)
  --screen NAME       show this screen of the game scene at start: main, progress,
                      settings, pets, brushes, age, or a step of the first-run tutorial:
                      tutorial, tutorial-draw, tutorial-age, tutorial-learn, tutorial-ready,
                      tutorial-test, tutorial-done, best-place (starts the game scene unless
                      --scene says otherwise)
  --ui-report FILE    after the last frame write the visible interactive elements as JSON:
                      {"window":[w,h],"elements":[{"name","kind","rect":[x,y,w,h],
                      "interactable","clipped"}]} in window pixels (y down)
  --data-dir DIR      keep saves and the log in DIR
  --autoplay FILE     a robot child plays: it writes each answer with handwritten
                      digits from this UNIPEN file through real pointer events
  --autoplay-lesson ID  the lesson the robot plays again and again (default:
                      the first lesson not yet complete today)
  --autoplay-mistakes P  chance (0 to 1) that the robot first writes a wrong number
  --autoplay-parent   the robot answers the parental gate as a grown-up would
  --autoplay-shop     the robot also buys brushes and decorations with its stars
  --autoplay-age N    the age the robot writes in the first-run tutorial (default 6)
  --autoplay-skip-test-after K  the robot skips the rest of the skill test after K right
                      answers
  --seed N            seed the random numbers
  --window WxH        window size in pixels (default 600x800)
  --database-url URL  read the remote configuration from this realtime database
                      (REST: URL/config/data_version.json and URL/config.json)
  --services-fail STEP  make a service step fail: dependency, signin,
                      signin-cancel or database (may be repeated)
  --link URL          deliver this dynamic link once after sign-in
  --ads SETTINGS      house ads: fill=F,fail=F (shares 0 to 1 of loads that fill and
                      showings that fail), reward_late=S (reward S seconds after the close)
  --launched-from-notification ID  start as if the reminder ID had been tapped
  --lesson ID         start the lesson's current exam at once (ids: --list-lessons)
  --list-lessons      print the lessons (id, task, title, exams), one a line, and quit
  --help              show this text

Exit status: 0 done, 1 no display or the game could not start, 2 bad flags or input file.
)";
    return text;
}
