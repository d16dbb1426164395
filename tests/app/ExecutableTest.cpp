// Runs the built `inkfish` program as a user would and checks its exit
// status and what it prints.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

TEST(Executable, FirstStartAsksForPrivacyOnceAndACorruptCacheFallsBack)
{
    const std::string data = TempData();
    std::filesystem::remove_all(data);
    const std::string accept = std::string(INKFISH_SOURCE_DIR) + "/content/ui/replays/privacy-accept.json";
    const Result first = RunProgram("--headless --frames 400 --data-dir '" + data + "' --replay '" + accept + "'");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Loader: privacy popup shown"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Loader: privacy accepted"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(" source=built-in"), std::string::npos) << first.output;

    // A damaged cache is refused with an error and the built-in document is used; no popup again.
    std::ofstream(std::filesystem::path(data) / "config.dat", std::ios::binary) << "IFC1 not really a cache";
    const Result second = RunProgram("--headless --frames 240 --data-dir '" + data + "'");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("privacy popup shown"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Loader: loading \"game\""), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("ERROR: Firebase: Load json exception!"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(" source=built-in"), std::string::npos) << second.output;
    std::filesystem::remove_all(data);
}
