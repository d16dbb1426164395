// The robot child run as the real program: bad handwriting files, a short lesson played to the
// end with deliberate mistakes, and runs killed at random moments that must leave the saved
// stars, daily goal and exam progress consistent.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "exams/PersonalHandwriting.h"
#include "platform/json/Json.h"
#include "platform/json/JsonCache.h"
#include "platform/storage/Files.h"
#include "onboarding/PanelTestSkills.h"
#include "onboarding/SkillTestContent.h"
#include "platform/engine/util/Clock.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "progress/LessonCatalog.h"
#include "progress/SaveKeys.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

/// A short lesson: its exams have six questions of one digit.
constexpr const char* kShortLesson = "numbers-0-5";
/// The robot runs on a small window and coarse steps, so that a lesson takes seconds.
const std::vector<std::string> kFastRun = {"--headless", "--scene", "game", "--window", "300x400", "--dt", "0.05"};

fs::path Handwriting()
{
    return fs::path(INKFISH_SHARED_DATA_DIR) / "pendigits-train.unipen";
}

fs::path FreshFolder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("inkfish-autoplay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The program started with `args`, its stdout and stderr in `output`.
class Child
{
public:
    Child(const std::vector<std::string>& args, const fs::path& output)
    {
        std::vector<std::string> all{INKFISH_EXECUTABLE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        _started = posix_spawn(&_pid, INKFISH_EXECUTABLE, &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    bool started() const { return _started; }
    /// Waits for the end; the exit status, or -1 when it did not exit by itself.
    int Wait()
    {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill()
    {
        ::kill(_pid, SIGKILL);
        Wait();
    }

private:
    pid_t _pid = 0;
    bool _started = false;
};

int RunProgram(const std::vector<std::string>& args, const fs::path& output)
{
    Child child(args, output);
    EXPECT_TRUE(child.started());
    return child.Wait();
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

struct Answer
{
    int expected = 0;
    int wrote = 0;
    std::string verdict;
};

std::vector<Answer> Answers(const std::string& output)
{
    static const std::regex line(
        R"(autoplay answer lesson=([a-z0-9-]+) question=(\d+) expected=(\d+) wrote=(\d+) verdict=(correct|wrong|unread))");
    std::vector<Answer> answers;
    for (const std::string& text : Lines(output, "autoplay answer "))
    {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, line)) << text;
        if (!m.empty())
            answers.push_back({std::stoi(m[3]), std::stoi(m[4]), m[5]});
    }
    return answers;
}

struct ExamDone
{
    int stars = 0;
    int totalStars = 0;
};

std::vector<ExamDone> ExamsDone(const std::string& output)
{
    static const std::regex line(R"(autoplay exam done lesson=([a-z0-9-]+) stars=(\d) total_stars=(\d+))");
    std::vector<ExamDone> done;
    for (const std::string& text : Lines(output, "autoplay exam done "))
    {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, line)) << text;
        if (!m.empty())
            done.push_back({std::stoi(m[2]), std::stoi(m[3])});
    }
    return done;
}

std::vector<std::string> RobotArgs(const fs::path& data, const std::string& frames, const std::string& seed)
{
    std::vector<std::string> args = kFastRun;
    for (const std::string& a : {std::string("--autoplay"), Handwriting().string(), std::string("--autoplay-lesson"),
             std::string(kShortLesson), std::string("--frames"), frames, std::string("--seed"), seed,
             std::string("--data-dir"), data.string()})
        args.push_back(a);
    return args;
}

// From the main screen the robot presses the first lesson not complete today: with every exam
// of the first lesson done today, it unfolds the first section and taps the second lesson.
TEST(Autoplay, ThePressedLessonIsTheFirstNotCompleteToday)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    const LessonCatalog catalog = LessonCatalog::Load(fs::path(INKFISH_SOURCE_DIR) / "content" / "lessons");
    const std::vector<const LessonDefinition*> lessons = catalog.Lessons();
    ASSERT_GE(lessons.size(), 2u);
    const fs::path folder = FreshFolder("first");
    {
        fs::create_directories(folder / "data");
        auto store = SettingsStore::Open(folder / "data" / "settings.db");
        ASSERT_TRUE(store);
        store->SetString(SaveKeys::GoalDate, Clock::Current().UtcNow().Date().ToIsoDate());
        store->SetInt(SaveKeys::LastGoal, 4);
        store->SetInt(SaveKeys::TutorialDone, 1); // a returning player: no tutorial first
        for (const auto& exam : lessons[0]->exams)
            store->SetFloat(SaveKeys::Progress(exam->name), 1.0f);
    }
    std::vector<std::string> args = kFastRun;
    for (const std::string& a : {std::string("--autoplay"), Handwriting().string(), std::string("--frames"),
             std::string("200"), std::string("--data-dir"), (folder / "data").string()})
        args.push_back(a);
    ASSERT_EQ(RunProgram(args, folder / "out.txt"), 0);
    const std::string output = ReadFile(folder / "out.txt");
    const std::vector<std::string> taps = Lines(output, "autoplay tap lesson=");
    ASSERT_EQ(taps.size(), 1u) << output;
    EXPECT_EQ(taps[0], "autoplay tap lesson=" + lessons[1]->uniqueId);
    EXPECT_NE(output.find("autoplay answer lesson=" + lessons[1]->uniqueId + " "), std::string::npos)
        << "its exam opened: " << output;
    fs::remove_all(folder);
}

TEST(Autoplay, TheDoubleStarsVideoDoublesOnlyWhenAnAdFills)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    static const std::regex adLine(
        R"(autoplay ad kind=rewarded place=Rewarded_Video_ID closed_after=(\d+\.\d) rewarded=1)");
    for (const char* fill : {"fill=1", "fill=0"})
    {
        SCOPED_TRACE(fill);
        const fs::path folder = FreshFolder(std::string("ads-") + fill);
        // Through the loader: no ad may be asked for before the privacy popup is accepted.
        std::vector<std::string> args = RobotArgs(folder / "data", "1700", "5");
        const auto scene = std::find(args.begin(), args.end(), "--scene");
        ASSERT_NE(scene, args.end());
        args.erase(scene, scene + 2);
        args.insert(args.end(), {"--ads", fill});
        ASSERT_EQ(RunProgram(args, folder / "out.txt"), 0);
        const std::string output = ReadFile(folder / "out.txt");
        const std::vector<ExamDone> done = ExamsDone(output);
        ASSERT_GE(done.size(), 1u) << output;
        const std::vector<std::string> ads = Lines(output, "autoplay ad ");
        auto store = SettingsStore::Open(folder / "data" / "settings.db");
        ASSERT_TRUE(store);
        // The starting stars, then each watched video doubles the exam just finished: exams in
        // order, one video each at most.
        int expected = SaveDefaults::StartingStars;
        for (std::size_t i = 0; i < done.size(); ++i)
            expected += done[i].stars * (i < ads.size() ? 2 : 1);
        EXPECT_EQ(store->GetInt(SaveKeys::TotalStars, 0), expected) << output;
        if (std::string_view(fill) == "fill=1")
        {
            ASSERT_GE(ads.size(), done.size() - 1) << "a finished exam's video was not watched\n" << output;
            for (const std::string& ad : ads)
            {
                std::smatch m;
                ASSERT_TRUE(std::regex_match(ad, m, adLine)) << ad;
                EXPECT_GE(std::stod(m[1]), 5.0) << "closed before the shortest video ends";
            }
            EXPECT_LT(output.find("privacy accepted"), output.find("IronSource: init")) << output;
        }
        else
        {
            EXPECT_TRUE(ads.empty()) << output;
            // Nothing shown, and the banner's failure heard once per try: 1700 frames of 0.05 s
            // hold the first try, the first retry (its wait set before the configuration
            // was read) and at most two retries of the content's 30 s.
            std::ifstream analytics(folder / "data" / "analytics.jsonl");
            for (std::string line; std::getline(analytics, line);)
                EXPECT_EQ(line.find("\"showad_"), std::string::npos) << line;
            const std::size_t bannerFailures = Lines(output, "AdSystem: banner failed to load").size();
            EXPECT_GE(bannerFailures, 1u) << output;
            EXPECT_LE(bannerFailures, 4u) << output;
        }
    }
}

TEST(Autoplay, UnreadableHandwritingIsOneLineAndExitTwo)
{
    const fs::path folder = FreshFolder("bad");
    const fs::path noDigits = folder / "letters.unipen";
    std::ofstream(noDigits) << ".SEGMENT CHARACTER 0 ? \"a\"\n.PEN_DOWN\n10 10\n20 20\n.PEN_UP\n";
    for (const fs::path& file : {folder / "missing.unipen", noDigits})
    {
        SCOPED_TRACE(file.string());
        const fs::path out = folder / "out.txt";
        EXPECT_EQ(RunProgram({"--headless", "--scene", "game", "--autoplay", file.string(), "--data-dir", (folder / "d").string()}, out), 2);
        const std::string text = ReadFile(out);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find("--autoplay"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(folder / "d" / "settings.db")) << "refused before anything starts";
    }
    fs::remove_all(folder);
}

TEST(Autoplay, MistakeChanceIsAFractionFromZeroToOne)
{
    struct Row
    {
        const char* value;
        bool ok;
    };
    for (const Row& row : {Row{"0", true}, Row{"0.3", true}, Row{"1", true}, Row{"1.5", false}, Row{"-0.1", false},
             Row{"half", false}})
    {
        SCOPED_TRACE(row.value);
        const std::vector<std::string_view> args{"--autoplay", "x.unipen", "--autoplay-mistakes", row.value,
            "--autoplay-lesson", "add-within-5"};
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.ok(), row.ok) << parsed.error;
        if (row.ok)
        {
            EXPECT_EQ(parsed.options.autoplay, "x.unipen");
            EXPECT_EQ(parsed.options.autoplayLesson, "add-within-5");
            EXPECT_DOUBLE_EQ(parsed.options.autoplayMistakes, std::stod(row.value));
        }
    }
}

TEST(Autoplay, TutorialFlagsTakeAnAgeAndACountOfAnswers)
{
    const ParsedCommandLine defaults = ParseCommandLine(std::vector<std::string_view>{"--autoplay", "x.unipen"});
    ASSERT_TRUE(defaults.ok()) << defaults.error;
    EXPECT_EQ(defaults.options.autoplayAge, 6);
    EXPECT_FALSE(defaults.options.autoplaySkipTestAfter);
    struct Row
    {
        const char* flag;
        const char* value;
        bool ok;
    };
    for (const Row& row : {Row{"--autoplay-age", "0", true}, Row{"--autoplay-age", "99", true},
             Row{"--autoplay-age", "100", false}, Row{"--autoplay-age", "-1", false}, Row{"--autoplay-age", "7.5", false},
             Row{"--autoplay-age", "seven", false}, Row{"--autoplay-skip-test-after", "0", true},
             Row{"--autoplay-skip-test-after", "12", true}, Row{"--autoplay-skip-test-after", "-2", false},
             Row{"--autoplay-skip-test-after", "2x", false}})
    {
        SCOPED_TRACE(std::string(row.flag) + " " + row.value);
        const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string_view>{row.flag, row.value});
        EXPECT_EQ(parsed.ok(), row.ok) << parsed.error;
        if (!row.ok)
        {
            EXPECT_EQ(parsed.error.rfind(row.flag, 0), 0u) << parsed.error;
            EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
        }
        else if (std::string_view(row.flag) == "--autoplay-age")
            EXPECT_EQ(parsed.options.autoplayAge, std::stoi(row.value));
        else
            EXPECT_EQ(parsed.options.autoplaySkipTestAfter, std::stoi(row.value));
    }
    for (const char* flag : {"--autoplay-age", "--autoplay-skip-test-after"})
        EXPECT_NE(Usage().find(flag), std::string::npos) << flag;
}

TEST(Autoplay, FirstStartAcceptsPrivacyThenPlaysALessonWithMistakesAndTheStoreAgrees)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    const fs::path folder = FreshFolder("play");
    // A first start through the loader: the robot accepts the privacy popup by its buttons.
    std::vector<std::string> args = RobotArgs(folder / "data", "1700", "3");
    const auto scene = std::find(args.begin(), args.end(), "--scene");
    ASSERT_NE(scene, args.end());
    args.erase(scene, scene + 2);
    args.insert(args.end(), {"--autoplay-mistakes", "0.3"});
    ASSERT_EQ(RunProgram(args, folder / "out.txt"), 0);
    const std::string output = ReadFile(folder / "out.txt");
    EXPECT_EQ(Lines(output, "autoplay privacy accepted").size(), 1u) << output;

    const std::vector<ExamDone> done = ExamsDone(output);
    ASSERT_GE(done.size(), 1u) << output;
    auto store = SettingsStore::Open(folder / "data" / "settings.db");
    ASSERT_TRUE(store);
    // A video watched for double stars after the last exam adds its stars once more.
    const std::size_t lastDone = output.rfind("autoplay exam done ");
    const bool doubledAfter = output.find("autoplay ad kind=rewarded", lastDone) != std::string::npos
        && output.find("rewarded=1", lastDone) != std::string::npos;
    EXPECT_EQ(store->GetInt(SaveKeys::TotalStars, 0), done.back().totalStars + (doubledAfter ? done.back().stars : 0));
    // Every right answer taught the fields the robot's own digits, kept in the data folder.
    PersonalHandwriting learned(folder / "data" / PersonalHandwriting::kFileName);
    EXPECT_FALSE(learned.Templates().Empty()) << "no drawing was learned";

    int right = 0, rightJudgedCorrect = 0, wrong = 0, wrongJudgedCorrect = 0;
    for (const Answer& a : Answers(output))
    {
        if (a.wrote == a.expected)
        {
            ++right;
            rightJudgedCorrect += a.verdict == "correct" ? 1 : 0;
        }
        else
        {
            ++wrong;
            wrongJudgedCorrect += a.verdict == "correct" ? 1 : 0;
        }
    }
    ASSERT_GE(right, 6);
    ASSERT_GE(wrong, 1) << "a chance of 0.3 over a lesson makes some mistakes";
    // Loose floors on a small sample: the full rates are measured on long runs.
    EXPECT_GE(rightJudgedCorrect * 4, right * 3) << rightJudgedCorrect << " of " << right;
    EXPECT_LE(wrongJudgedCorrect * 4, wrong) << wrongJudgedCorrect << " of " << wrong;
    fs::remove_all(folder);
}

/// What the store says about the finished exams.
struct SavedState
{
    int totalStars = 0;
    int lessonsLeft = 0;
    int examsWithProgress = 0;
};

SavedState ReadState(const fs::path& data, const std::vector<std::string>& examNames, int dailyGoal)
{
    SavedState state;
    auto store = SettingsStore::Open(data / "settings.db");
    EXPECT_TRUE(store);
    if (!store)
        return state;
    state.totalStars = store->GetInt(SaveKeys::TotalStars, 0);
    state.lessonsLeft = store->GetInt(SaveKeys::LastGoal, dailyGoal);
    for (const std::string& exam : examNames)
    {
        const int stars = store->GetInt(SaveKeys::Stars(exam), 0);
        const float progress = store->GetFloat(SaveKeys::Progress(exam), 0.0f);
        EXPECT_EQ(stars > 0, progress >= 1.0f) << exam << ": stars " << stars << ", progress " << progress;
        EXPECT_LE(stars, 3) << exam;
        state.examsWithProgress += progress >= 1.0f ? 1 : 0;
    }
    return state;
}

TEST(Autoplay, KilledMidExamNeverLeavesStarsGoalOrProgressInconsistent)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    Resources::SetContentFolder(fs::path(INKFISH_SOURCE_DIR) / "content");
    const LessonCatalog catalog = LessonCatalog::Load();
    Resources::SetContentFolder({});
    std::vector<std::string> examNames;
    for (const LessonDefinition* lesson : catalog.Lessons())
        if (lesson->uniqueId == kShortLesson)
            for (const auto& exam : lesson->exams)
                examNames.push_back(exam->name);
    ASSERT_FALSE(examNames.empty());
    constexpr int kDailyGoal = 4;

    const fs::path folder = FreshFolder("kill");
    const fs::path data = folder / "data";
    // Each run is killed a random time after it logged a given number of answers, so that the
    // kills fall at every stage of an exam of six questions (and just after its last answer,
    // while the exam is being recorded) however fast the machine runs the program.
    constexpr std::array<int, 5> kAnswersBeforeKill = {7, 3, 6, 13, 5};
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> extraMs(0, 1500);
    SavedState before; // an empty store, but for the starting stars the first start gives
    before.totalStars = SaveDefaults::StartingStars;
    before.lessonsLeft = kDailyGoal;
    int finishedBefore = 0;
    for (std::size_t round = 0; round < kAnswersBeforeKill.size(); ++round)
    {
        const int delay = extraMs(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(delay) + " ms after answer "
            + std::to_string(kAnswersBeforeKill[round]));
        const fs::path out = folder / ("out" + std::to_string(round) + ".txt");
        Child child(RobotArgs(data, "100000", std::to_string(round + 1)), out);
        ASSERT_TRUE(child.started());
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (Lines(ReadFile(out), "autoplay answer ").size() < static_cast<std::size_t>(kAnswersBeforeKill[round])
            && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        child.Kill();

        const std::vector<ExamDone> done = ExamsDone(ReadFile(out));
        // The balance each finished exam reports continues from what the last run saved.
        int expectedTotal = before.totalStars;
        for (const ExamDone& exam : done)
        {
            expectedTotal += exam.stars;
            EXPECT_EQ(exam.totalStars, expectedTotal);
        }
        const SavedState after = ReadState(data, examNames, kDailyGoal);
        // An exam recorded just before the kill may not have reached the log yet: then the stars,
        // the daily goal and the exam's progress all show it, or none does.
        const int finished = finishedBefore + static_cast<int>(done.size());
        const int unlogged = after.totalStars - expectedTotal;
        EXPECT_TRUE(unlogged == 0 || (unlogged >= 1 && unlogged <= 3)) << "stars " << after.totalStars
                                                                      << ", logged " << expectedTotal;
        const int exams = finished + (unlogged > 0 ? 1 : 0);
        EXPECT_EQ(after.lessonsLeft, std::max(0, kDailyGoal - exams));
        EXPECT_LE(after.examsWithProgress, exams);
        if (exams > 0)
        {
            EXPECT_GE(after.examsWithProgress, 1);
        }
        before = after;
        finishedBefore = exams;
    }
    EXPECT_GE(finishedBefore, 1) << "some run got as far as finishing an exam";
    fs::remove_all(folder);
}
// The served cooldown keeps interstitials apart through a robot's run. The wall-clock times of
// the analytics file cannot show game-time gaps in a run faster than real time, so the gaps are
// read from the ad system's own log line (game seconds) and matched one to one with the
// recorded "showad_interstitial" events.
TEST(Autoplay, InterstitialsKeepTheServedCooldownAndFollowThePrivacyPopup)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    // Longer than an exam takes the robot, so that some returns home find it running.
    constexpr int kCooldown = 60;
    const fs::path folder = FreshFolder("cooldown");
    {
        // A configuration cached from an earlier download, newer than the built-in one.
        Expected<std::string> builtIn = Files::ReadAll(fs::path(INKFISH_SOURCE_DIR) / "content" / "config.json");
        ASSERT_TRUE(builtIn);
        JsonValue config = JsonValue::parse(builtIn.Value());
        config["data_version"] = 100000;
        config["ad_show_cooldown"] = kCooldown;
        fs::create_directories(folder / "data");
        ASSERT_TRUE(JsonCache::Save(folder / "data" / "config.dat", config));
    }
    std::vector<std::string> args = RobotArgs(folder / "data", "4000", "5");
    const auto scene = std::find(args.begin(), args.end(), "--scene");
    ASSERT_NE(scene, args.end());
    args.erase(scene, scene + 2); // through the loader and its privacy popup
    args.insert(args.end(), {"--ads", "fill=1"});
    ASSERT_EQ(RunProgram(args, folder / "out.txt"), 0);
    const std::string output = ReadFile(folder / "out.txt");

    static const std::regex shownLine(R"(AdSystem: interstitial at (\d+\.\d) s \(cooldown (\d+) s\))");
    std::vector<double> shownAt;
    for (const std::string& line : Lines(output, "AdSystem: interstitial at "))
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shownLine)) << line;
        EXPECT_EQ(std::stoi(m[2]), kCooldown) << "the served cooldown is not in use";
        shownAt.push_back(std::stod(m[1]));
    }
    ASSERT_GE(shownAt.size(), 2u) << output;
    for (std::size_t i = 1; i < shownAt.size(); ++i)
        EXPECT_GE(shownAt[i] - shownAt[i - 1], kCooldown) << "interstitials " << i - 1 << " and " << i;
    // Every return home from an exam asks for one; the cooldown turned some away.
    EXPECT_LT(shownAt.size(), Lines(output, "autoplay exam done ").size()) << output;

    int recorded = 0;
    std::ifstream analytics(folder / "data" / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);)
        recorded += JsonValue::parse(line).value("name", "") == "showad_interstitial" ? 1 : 0;
    EXPECT_EQ(recorded, static_cast<int>(shownAt.size()));
    for (const std::string& closed : Lines(output, "autoplay ad kind=interstitial "))
        EXPECT_NE(closed.find("rewarded=0"), std::string::npos) << closed;
    EXPECT_LT(output.find("Loader: privacy accepted"), output.find("IronSource: init")) << output;
    fs::remove_all(folder);
}
// The robot with stars to spend (a named lesson, so no first-run tutorial): every star earned,
// given and spent is in "TotalStars", and the next start shows the aquarium with the
// decorations where they were left. The folder starts with a balance and a daily goal one
// lesson short, so that a short run buys and earns both gifts.
TEST(Autoplay, TheShopRunKeepsEveryStarAndTheNextStartEveryPlace)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    const fs::path folder = FreshFolder("shop");
    constexpr int kStartingStars = 26;
    {
        fs::create_directories(folder / "data");
        auto store = SettingsStore::Open(folder / "data" / "settings.db");
        ASSERT_TRUE(store);
        store->SetInt(SaveKeys::TotalStars, kStartingStars);
        // A returning player: the starting stars of a first run were given long ago.
        store->SetInt(SaveKeys::GaveStars, 1);
        store->SetString(SaveKeys::GoalDate, Clock::Current().UtcNow().Date().ToIsoDate());
        store->SetInt(SaveKeys::LastGoal, 1);
    }
    std::vector<std::string> args = RobotArgs(folder / "data", "2500", "4");
    args.push_back("--autoplay-shop");
    ASSERT_EQ(RunProgram(args, folder / "out.txt"), 0);
    const std::string output = ReadFile(folder / "out.txt");

    int expected = kStartingStars;
    for (const ExamDone& exam : ExamsDone(output))
        expected += exam.stars;
    static const std::regex boughtLine(R"(autoplay bought (brush|deco)=(\S+) stars=(\d+)->(\d+))");
    static const std::regex giftLine(R"(autoplay gift collected kind=(star|deco) name=(\S+))");
    int brushes = 0;
    std::vector<std::string> decorations;
    for (const std::string& line : Lines(output, "autoplay bought "))
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, boughtLine)) << line;
        EXPECT_LT(std::stoi(m[4]), std::stoi(m[3])) << line;
        expected -= std::stoi(m[3]) - std::stoi(m[4]);
        if (m[1] == "brush")
            ++brushes;
        else
            decorations.push_back(m[2]);
    }
    int gifts = 0;
    for (const std::string& line : Lines(output, "autoplay gift collected "))
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, giftLine)) << line;
        ++gifts;
        if (m[1] == "star")
            ++expected;
        else
            decorations.push_back(m[2]);
    }
    EXPECT_GE(brushes, 1) << output;
    EXPECT_GE(decorations.size(), 2u) << "a decoration bought and one given\n" << output;
    EXPECT_GE(gifts, 2) << "the first-lesson and the daily-goal gifts\n" << output;
    struct Place
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    std::map<std::string, Place> placed;
    {
        auto store = SettingsStore::Open(folder / "data" / "settings.db");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt(SaveKeys::TotalStars, -1), expected) << output;
        for (const std::string& name : decorations)
        {
            const std::string item = "Scene " + name;
            ASSERT_TRUE(store->HasKey(SaveKeys::ItemX(item))) << name << " was never placed";
            placed[name] = {store->GetFloat(SaveKeys::ItemX(item), 0.0f), store->GetFloat(SaveKeys::ItemY(item), 0.0f)};
        }
    }

    ASSERT_EQ(RunProgram({"--headless", "--scene", "game", "--screen", "pets", "--frames", "60", "--data-dir",
                             (folder / "data").string()},
                  folder / "second.txt"),
        0);
    const std::string second = ReadFile(folder / "second.txt");
    EXPECT_EQ(second.find("placed as on its first day"), std::string::npos) << second;
    auto store = SettingsStore::Open(folder / "data" / "settings.db");
    ASSERT_TRUE(store);
    for (const auto& [name, at] : placed)
    {
        SCOPED_TRACE(name);
        EXPECT_NEAR(store->GetFloat(SaveKeys::ItemX("Scene " + name), 0.0f), at.x, 1.0f);
        EXPECT_NEAR(store->GetFloat(SaveKeys::ItemY("Scene " + name), 0.0f), at.y, 1.0f);
    }
    fs::remove_all(folder);
}
} // namespace

namespace
{
/// A robot run on a fresh data folder without a lesson named: the tutorial comes first.
std::vector<std::string> TutorialArgs(const fs::path& data, int frames, const std::vector<std::string>& extra)
{
    std::vector<std::string> args = kFastRun;
    for (const std::string& a : {std::string("--autoplay"), Handwriting().string(), std::string("--frames"),
             std::to_string(frames), std::string("--seed"), std::string("5"), std::string("--data-dir"), data.string()})
        args.push_back(a);
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

std::vector<std::string> TutorialSteps(const std::string& output)
{
    std::vector<std::string> steps;
    for (const std::string& line : Lines(output, "autoplay tutorial step="))
        steps.push_back(line.substr(std::string("autoplay tutorial step=").size()));
    return steps;
}

struct TestAnswer
{
    int question = 0;
    int expected = 0;
    int wrote = 0;
    std::string verdict;
};

std::vector<TestAnswer> TestAnswers(const std::string& output)
{
    static const std::regex line(
        R"(autoplay skill-test question=(\d+) expected=(\d+) wrote=(\d+) verdict=(correct|wrong|unread))");
    std::vector<TestAnswer> answers;
    for (const std::string& text : Lines(output, "autoplay skill-test question="))
    {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, line)) << text;
        if (!m.empty())
            answers.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4]});
    }
    return answers;
}

std::string Recommended(const std::string& output)
{
    const std::vector<std::string> lines = Lines(output, "autoplay recommended lesson=");
    EXPECT_EQ(lines.size(), 1u) << output;
    return lines.empty() ? std::string() : lines[0].substr(std::string("autoplay recommended lesson=").size());
}

/// The skill test's questions with every category chosen, as the content lists them.
std::vector<PanelTestSkills::SkillTestInfo> AllTestQuestions()
{
    const SkillTestContent content = SkillTestContent::Load(
        fs::path(INKFISH_SOURCE_DIR) / "content" / SkillTestContent::kContentFile, [](std::string_view) { return true; });
    std::vector<PanelTestSkills::SkillTestInfo> questions;
    for (const auto& category : content.categories)
        questions.insert(questions.end(), category.begin(), category.end());
    return questions;
}

/// The lesson recommended after the first `passed` questions were answered right: the last
/// milestone among them, else the first question's.
std::string RecommendationAfter(const std::vector<PanelTestSkills::SkillTestInfo>& questions, std::size_t passed)
{
    std::string lesson = questions.empty() ? std::string() : questions[0].lessonId;
    for (std::size_t i = 0; i < passed && i < questions.size(); ++i)
        if (questions[i].scrollContent && !questions[i].lessonId.empty())
            lesson = questions[i].lessonId;
    return lesson;
}

std::ptrdiff_t CatalogPlace(const std::string& lessonId)
{
    const LessonCatalog catalog = LessonCatalog::Load(fs::path(INKFISH_SOURCE_DIR) / "content" / "lessons");
    const std::vector<const LessonDefinition*> lessons = catalog.Lessons();
    for (std::size_t i = 0; i < lessons.size(); ++i)
        if (lessons[i]->uniqueId == lessonId)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}
} // namespace

// The whole first run: every step of the tutorial through the robot's fingers, the age and the
// finished tutorial in the store, the recommended lesson played; a second start goes straight
// to the lessons.
TEST(Autoplay, FirstRunPlaysTheTutorialThenAnExamOfTheRecommendedLesson)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    const fs::path folder = FreshFolder("tutorial");
    const fs::path data = folder / "data";
    ASSERT_EQ(RunProgram(TutorialArgs(data, 4000, {"--autoplay-age", "7"}), folder / "out.txt"), 0);
    const std::string output = ReadFile(folder / "out.txt");

    EXPECT_EQ(TutorialSteps(output), (std::vector<std::string>{"intro", "draw", "age", "what-to-learn", "get-ready",
                                         "skill-test", "thats-it", "best-place"}))
        << output;
    EXPECT_TRUE(Lines(output, "autoplay practice skipped").empty()) << output;
    EXPECT_EQ(Lines(output, "autoplay age wrote=7 read=7").size(), 1u) << output;
    // Every question was answered right, in order, and nothing skipped the test.
    const std::vector<PanelTestSkills::SkillTestInfo> questions = AllTestQuestions();
    ASSERT_FALSE(questions.empty());
    int nextQuestion = 0;
    for (const TestAnswer& a : TestAnswers(output))
    {
        EXPECT_EQ(a.question, nextQuestion);
        ASSERT_LT(static_cast<std::size_t>(a.question), questions.size());
        EXPECT_EQ(a.expected, questions[static_cast<std::size_t>(a.question)].result);
        nextQuestion += a.verdict == "correct" ? 1 : 0;
    }
    EXPECT_EQ(nextQuestion, static_cast<int>(questions.size())) << output;
    EXPECT_TRUE(Lines(output, "autoplay skill-test skipped").empty()) << output;

    const std::string lesson = Recommended(output);
    EXPECT_EQ(lesson, RecommendationAfter(questions, questions.size()));
    const std::size_t recommended = output.find("autoplay recommended lesson=");
    EXPECT_NE(output.find("autoplay exam done lesson=" + lesson + " ", recommended), std::string::npos) << output;
    {
        auto store = SettingsStore::Open(data / "settings.db");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt(SaveKeys::TutorialDone, 0), 1);
        EXPECT_EQ(store->GetInt(SaveKeys::AgeSet, 0), 1);
        EXPECT_EQ(store->GetInt(SaveKeys::Age, 0), 7);
    }

    ASSERT_EQ(RunProgram(TutorialArgs(data, 100, {}), folder / "again.txt"), 0);
    const std::string again = ReadFile(folder / "again.txt");
    EXPECT_TRUE(TutorialSteps(again).empty()) << again;
    EXPECT_FALSE(Lines(again, "autoplay tap lesson=").empty()) << "the lessons show at once\n" << again;
    fs::remove_all(folder);
}

// Skipping the test after two right answers recommends what those two showed, an easier lesson
// than the whole test does; with mistakes the test still ends and every wrong number read is
// told wrong by the popup.
TEST(Autoplay, TheSkillTestRecommendsTheLastMilestonePassed)
{
    if (!fs::exists(Handwriting()))
        GTEST_SKIP() << "no handwriting data at " << Handwriting() << "; the robot needs real digits";
    const std::vector<PanelTestSkills::SkillTestInfo> questions = AllTestQuestions();
    ASSERT_GT(questions.size(), 2u);
    const fs::path folder = FreshFolder("skilltest");

    ASSERT_EQ(RunProgram(TutorialArgs(folder / "skip", 900, {"--autoplay-skip-test-after", "2"}), folder / "skip.txt"), 0);
    const std::string skip = ReadFile(folder / "skip.txt");
    int right = 0;
    for (const TestAnswer& a : TestAnswers(skip))
        right += a.verdict == "correct" ? 1 : 0;
    EXPECT_EQ(right, 2) << skip;
    EXPECT_EQ(Lines(skip, "autoplay skill-test skipped right=2").size(), 1u) << skip;
    const std::string early = Recommended(skip);
    EXPECT_EQ(early, RecommendationAfter(questions, 2));

    ASSERT_EQ(RunProgram(TutorialArgs(folder / "mistakes", 4200, {"--autoplay-mistakes", "0.5"}), folder / "mistakes.txt"),
        0);
    const std::string mistakes = ReadFile(folder / "mistakes.txt");
    const std::vector<std::string> steps = TutorialSteps(mistakes);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "best-place"), steps.end()) << mistakes;
    EXPECT_TRUE(Lines(mistakes, "autoplay skill-test skipped").empty()) << mistakes;
    int wrongTold = 0;
    for (const TestAnswer& a : TestAnswers(mistakes))
    {
        SCOPED_TRACE("question " + std::to_string(a.question) + " wrote " + std::to_string(a.wrote));
        if (a.wrote != a.expected)
        {
            EXPECT_NE(a.verdict, "correct");
            wrongTold += a.verdict == "wrong" ? 1 : 0;
        }
    }
    EXPECT_GE(wrongTold, 1) << "a chance of 0.5 over the test makes mistakes\n" << mistakes;
    const std::string whole = Recommended(mistakes);
    EXPECT_EQ(whole, RecommendationAfter(questions, questions.size()));
    EXPECT_LT(CatalogPlace(early), CatalogPlace(whole)) << early << " is not easier than " << whole;
    EXPECT_GE(CatalogPlace(early), 0) << early;
    fs::remove_all(folder);
}

// Handwriting that matches no digit: every field stays unread, so the robot gives up each step
// the way it may: the practice by its skip button after three attempts a field, the age by
// confirming what the panel shows (nothing: the panel's own default), the test by its skip
// button, which recommends the first question's lesson.
TEST(Autoplay, UnreadDigitsSkipThePracticeAndTheTestAfterThreeAttempts)
{
    const fs::path folder = FreshFolder("scribble");
    const fs::path scribbles = folder / "scribbles.unipen";
    {
        // Every digit is two zigzags across its box.
        std::ofstream file(scribbles);
        for (int digit = 0; digit <= 9; ++digit)
        {
            file << ".SEGMENT CHARACTER 0 ? \"" << digit << "\"\n";
            for (int stroke = 0; stroke < 2; ++stroke)
            {
                file << ".PEN_DOWN\n";
                for (int i = 0; i < 7; ++i)
                {
                    const int across = i * 60, zig = i % 2 == 0 ? 0 : 400;
                    file << (stroke == 0 ? across : zig) << " " << (stroke == 0 ? zig : across) << "\n";
                }
                file << ".PEN_UP\n";
            }
        }
    }
    std::vector<std::string> args = TutorialArgs(folder / "data", 1800, {"--autoplay-age", "8"});
    args[std::find(args.begin(), args.end(), "--autoplay") - args.begin() + 1] = scribbles.string();
    ASSERT_EQ(RunProgram(args, folder / "out.txt"), 0);
    const std::string output = ReadFile(folder / "out.txt");

    EXPECT_EQ(Lines(output, "autoplay practice field=0 expected=1 verdict=waiting").size(), 3u) << output;
    EXPECT_TRUE(Lines(output, "autoplay practice field=1").empty()) << "the practice was skipped at field 0";
    EXPECT_EQ(Lines(output, "autoplay practice skipped").size(), 1u) << output;
    EXPECT_EQ(Lines(output, "autoplay age attempt=").size(), 3u) << output;
    EXPECT_EQ(Lines(output, "autoplay age wrote=8 read=6").size(), 1u) << output;
    const std::vector<TestAnswer> answers = TestAnswers(output);
    ASSERT_EQ(answers.size(), 3u) << output;
    for (const TestAnswer& a : answers)
    {
        EXPECT_EQ(a.question, 0);
        EXPECT_EQ(a.verdict, "unread");
    }
    EXPECT_EQ(Lines(output, "autoplay skill-test skipped right=0").size(), 1u) << output;
    EXPECT_EQ(TutorialSteps(output), (std::vector<std::string>{"intro", "draw", "age", "what-to-learn", "get-ready",
                                         "skill-test", "thats-it", "best-place"}))
        << output;
    EXPECT_EQ(Recommended(output), RecommendationAfter(AllTestQuestions(), 0));
    auto store = SettingsStore::Open(folder / "data" / "settings.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(SaveKeys::TutorialDone, 0), 1);
    EXPECT_EQ(store->GetInt(SaveKeys::Age, 0), 6);
    fs::remove_all(folder);
}
