// Runs the built `inkfish` program as a user would and checks its exit
// status and what it prints.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct Result
{
    int status = -1;
    std::string output; // stdout and stderr together
};

// `environment` is a prefix such as "env -u DISPLAY"; arguments are quoted by the caller.
Result RunProgram(const std::string& arguments, const std::string& environment = "")
{
    const auto out = std::filesystem::temp_directory_path() / ("inkfish-exe-" + std::to_string(::getpid()) + ".txt");
    const std::string command = environment + " '" + INKFISH_EXECUTABLE + "' " + arguments + " >'" + out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream file(out);
    std::stringstream text;
    text << file.rdbuf();
    result.output = text.str();
    std::filesystem::remove(out);
    return result;
}

std::string TempData()
{
    return (std::filesystem::temp_directory_path() / ("inkfish-exe-data-" + std::to_string(::getpid()))).string();
}
} // namespace

TEST(Executable, BadFlagsPrintTheUsageAndExitTwo)
{
    for (const char* args : {"--bogus", "--frames", "--frames abc", "--window 5x5", "--dt -1"})
    {
        SCOPED_TRACE(args);
        const Result r = RunProgram(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.output.find("Usage: inkfish"), std::string::npos) << r.output;
    }
    const Result help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

TEST(Executable, WithoutADisplayItSaysSoInOneLineAndNamesHeadless)
{
    const Result r = RunProgram("--data-dir '" + TempData() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "more than one line: " << r.output;
}

TEST(Executable, HeadlessRunEndsCleanly)
{
    const Result r = RunProgram("--headless --frames 3 --data-dir '" + TempData() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Closed cleanly after 3 frames"), std::string::npos) << r.output;
    std::filesystem::remove_all(TempData());
}

TEST(Executable, OpensTheWindowUnderXvfbAndClosesCleanly)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    // X11 and GL keep small library allocations to the end: no leak report here.
    const Result r = RunProgram("--frames 30 --data-dir '" + TempData() + "'",
        "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("window"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Closed cleanly after 30 frames"), std::string::npos) << r.output;
    std::filesystem::remove_all(TempData());
}

// A screenshot that could never be written is a bad argument, found before any
// frame runs: one line, exit 2, and whatever is in the way is left alone.
TEST(Executable, UnwritableScreenshotPathIsRefusedBeforeTheRun)
{
    const std::filesystem::path folder = TempData();
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Row
    {
        std::filesystem::path target;
        const char* fragment;
    };
    const Row rows[] = {
        {folder / "missing" / "x.png", "does not exist"},
        {folder, "is a folder"},
        {folder / "fifo", "FIFO"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.target.string());
        const Result r = RunProgram("--headless --frames 2 --screenshot '" + row.target.string() + "' --data-dir '"
            + (folder / "data").string() + "'");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_EQ(r.output.rfind("inkfish: cannot write the screenshot " + row.target.string(), 0), 0u) << r.output;
        EXPECT_NE(r.output.find(row.fragment), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "more than one line: " << r.output;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo"));
    std::filesystem::remove_all(folder);
}

// A screenshot whose writing fails (the file size limit stands in for a full
// disk) is an error, and no partial picture is left.
TEST(Executable, FailedScreenshotWriteIsAnErrorAndLeavesNoFile)
{
    const std::filesystem::path folder = TempData();
    std::filesystem::create_directories(folder / "shots");
    const std::filesystem::path shot = folder / "shots" / "x.png";
    const Result r = RunProgram("--headless --frames 2 --screenshot '" + shot.string() + "' --data-dir '"
            + (folder / "data").string() + "'",
        "trap '' XFSZ; ulimit -f 4;");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("inkfish: cannot write " + shot.string() + ": write failed"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Screenshot written"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "shots")) << "a partial file was left";
    std::filesystem::remove_all(folder);
}
