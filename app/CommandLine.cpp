#include "app/CommandLine.h"

#include "platform/engine/util/WebUrl.h"
#include "platform/sdk/SdkOptions.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace
{
template <typename T>
bool ParseWhole(std::string_view text, T& value)
{
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool ParseSeconds(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseWindow(std::string_view text, int& width, int& height)
{
    const auto x = text.find_first_of("xX");
    return x != std::string_view::npos && ParseWhole(text.substr(0, x), width) && ParseWhole(text.substr(x + 1), height);
}
} // namespace

std::optional<double> LaunchOptions::FixedStep() const
{
    if (dt)
        return dt;
    if (headless)
        return kDefaultStep;
    return std::nullopt;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args)
{
    ParsedCommandLine result;
    LaunchOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        std::string_view flag = args[i];
        std::optional<std::string_view> inlineValue;
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos)
        {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const std::string name(flag);
        // Fetches the flag's value; false (with the error set) when missing.
        const auto value = [&](std::string_view& out) {
            if (inlineValue)
                out = *inlineValue;
            else if (i + 1 < args.size())
                out = args[++i];
            else
            {
                result.error = name + " needs a value";
                return false;
            }
            if (out.empty())
            {
                result.error = name + " needs a value";
                return false;
            }
            return true;
        };
        const auto noValue = [&] {
            if (inlineValue)
            {
                result.error = name + " takes no value";
                return false;
            }
            return true;
        };

        std::string_view v;
        if (flag == "--help" || flag == "-h")
        {
            if (!noValue())
                return result;
            o.help = true;
        }
        else if (flag == "--headless")
        {
            if (!noValue())
                return result;
            o.headless = true;
        }
        else if (flag == "--frames")
        {
            long long frames = 0;
            if (!value(v))
                return result;
            if (!ParseWhole(v, frames) || frames < 1)
            {
                result.error = "--frames needs a whole number of at least 1, not \"" + std::string(v) + "\"";
                return result;
            }
            o.frames = frames;
        }
        else if (flag == "--dt")
        {
            double seconds = 0.0;
            if (!value(v))
                return result;
            if (!ParseSeconds(v, seconds) || seconds <= 0.0 || seconds > LaunchOptions::kMaxStep)
            {
                result.error = "--dt needs seconds above 0 and at most 1, not \"" + std::string(v) + "\"";
                return result;
            }
            o.dt = seconds;
        }
        else if (flag == "--screenshot")
        {
            if (!value(v))
                return result;
            o.screenshot = v;
        }
        else if (flag == "--replay")
        {
            if (!value(v))
                return result;
            o.replay = v;
        }
        else if (flag == "--scene")
        {
            if (!value(v))
                return result;
            o.scene = v;
        }
        else if (flag == "--screen")
        {
            if (!value(v))
                return result;
            o.screen = v;
        }
        else if (flag == "--ui-report")
        {
            if (!value(v))
                return result;
            o.uiReport = v;
        }
        else if (flag == "--autoplay")
        {
            if (!value(v))
                return result;
            o.autoplay = v;
        }
        else if (flag == "--autoplay-lesson")
        {
            if (!value(v))
                return result;
            o.autoplayLesson = v;
        }
        else if (flag == "--autoplay-parent")
        {
            if (!noValue())
                return result;
            o.autoplayParent = true;
        }
        else if (flag == "--autoplay-shop")
        {
            if (!noValue())
                return result;
            o.autoplayShop = true;
        }
        else if (flag == "--autoplay-mistakes")
        {
            double chance = 0.0;
            if (!value(v))
                return result;
            if (!ParseSeconds(v, chance) || chance < 0.0 || chance > 1.0)
            {
                result.error = "--autoplay-mistakes needs a chance from 0 to 1, not \"" + std::string(v) + "\"";
                return result;
            }
            o.autoplayMistakes = chance;
        }
        else if (flag == "--autoplay-age")
        {
            int age = 0;
            if (!value(v))
                return result;
            if (!ParseWhole(v, age) || age < 0 || age > 99)
            {
                result.error = "--autoplay-age needs a whole number from 0 to 99, not \"" + std::string(v) + "\"";
                return result;
            }
            o.autoplayAge = age;
        }
        else if (flag == "--autoplay-skip-test-after")
        {
            int answers = 0;
            if (!value(v))
                return result;
            if (!ParseWhole(v, answers) || answers < 0)
            {
                result.error = "--autoplay-skip-test-after needs a whole number of at least 0, not \"" + std::string(v)
                    + "\"";
                return result;
            }
            o.autoplaySkipTestAfter = answers;
        }
        else if (flag == "--data-dir")
        {
            if (!value(v))
                return result;
            o.dataDir = v;
        }
        else if (flag == "--seed")
        {
            std::uint64_t seed = 0;
            if (!value(v))
                return result;
            if (!ParseWhole(v, seed))
            {
                result.error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + std::string(v) + "\"";
                return result;
            }
            o.seed = seed;
        }
        else if (flag == "--database-url")
        {
            if (!value(v))
                return result;
            if (!WebUrl::IsWebUrl(v))
            {
                result.error = "--database-url needs an http or https address, not \"" + std::string(v) + "\"";
                return result;
            }
            o.databaseUrl = v;
        }
        else if (flag == "--services-fail")
        {
            if (!value(v))
                return result;
            if (!Sdk::ParseSdkStep(v))
            {
                result.error = "--services-fail needs dependency, signin, signin-cancel or database, not \""
                    + std::string(v) + "\"";
                return result;
            }
            o.servicesFail.emplace_back(v);
        }
        else if (flag == "--ads")
        {
            if (!value(v))
                return result;
            std::string why;
            o.ads = Sdk::ParseAdNetworkOptions(v, why);
            if (!o.ads)
            {
                result.error = "--ads: " + why + " (example: fill=1,fail=0,reward_late=0)";
                return result;
            }
        }
        else if (flag == "--launched-from-notification")
        {
            if (!value(v))
                return result;
            std::uint64_t id = 0;
            if (!ParseWhole(v, id) || id > 2147483647u)
            {
                result.error = "--launched-from-notification needs a reminder id (a whole number), not \""
                    + std::string(v) + "\"";
                return result;
            }
            o.launchedFromNotification = static_cast<int>(id);
        }
        else if (flag == "--lesson")
        {
            if (!value(v))
                return result;
            o.lesson = v;
        }
        else if (flag == "--list-lessons")
        {
            if (!noValue())
                return result;
            o.listLessons = true;
        }
        else if (flag == "--link")
        {
            if (!value(v))
                return result;
            if (!WebUrl::IsWebUrl(v))
            {
                result.error = "--link needs an http or https address, not \"" + std::string(v) + "\"";
                return result;
            }
            o.link = v;
        }
        else if (flag == "--window")
        {
            int width = 0;
            int height = 0;
            if (!value(v))
                return result;
            if (!ParseWindow(v, width, height) || width < LaunchOptions::kMinWindowSide
                || height < LaunchOptions::kMinWindowSide || width > LaunchOptions::kMaxWindowSide
                || height > LaunchOptions::kMaxWindowSide)
            {
                result.error = "--window needs WIDTHxHEIGHT in pixels, each from 64 to 8192, not \"" + std::string(v) + "\"";
                return result;
            }
            o.windowWidth = width;
            o.windowHeight = height;
        }
        else if (flag.starts_with("-"))
        {
            result.error = "unknown flag " + std::string(args[i]);
            return result;
        }
        else
        {
            result.error = "unexpected argument \"" + std::string(args[i]) + "\"";
            return result;
        }
    }
    return result;
}

std::string Usage(std::string_view program)
{
    std::string text = "Usage: " + std::string(program) + " [flags]\n";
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
                      settings, pets or brushes (starts the game scene unless --scene says otherwise)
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
  --autoplay-age N    the age (0 to 99) the robot writes in the first-run tutorial (default 6)
  --autoplay-skip-test-after K  the robot skips the rest of the tutorial's skill test
                      after K right answers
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
