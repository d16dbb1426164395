// Runs the built `inkfish` program as a user would and checks its exit
// status and what it prints.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <fcntl.h>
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
    // The process id keeps test programs running side by side from writing to the same file.
    // Within one process the name is the same each time, so calls must not overlap.
    const auto out = std::filesystem::temp_directory_path() / ("inkfish-exe-" + std::to_string(::getpid()) + ".txt");
    // The shell reads this line, so the prefix may be variable settings or whole statements ending
    // in a semicolon. The file redirection has to come before 2>&1, or stderr would go to the old
    // stdout and miss the file.
    const std::string command = environment + " '" + INKFISH_EXECUTABLE + "' " + arguments + " >'" + out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    Result result;
    // system() returns a wait status, not the exit code: on Linux, exit 2 arrives as 512 and
    // WEXITSTATUS turns it back into 2. That macro has meaning only when WIFEXITED holds.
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
    // Gives the same path on each call within a process, which lets a test name the folder again
    // to delete it. It also means that tests share it, so what one leaves behind the next one
    // finds.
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
    // SDL_VIDEODRIVER is cleared too, since a value such as dummy would let SDL start without a
    // display and the expected failure would not come.
    const Result r = RunProgram("--data-dir '" + TempData() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    // The first newline must also be the last character. For empty output both sides would equal
    // npos and match, so the search for --headless above is what rules that case out.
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
    // Opening a FIFO for writing normally blocks until a reader appears, so a program that tried
    // to open this one would hang instead of reporting.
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
    // The prefix runs in the same shell as the program. An ignored SIGXFSZ stays ignored through
    // exec, so crossing the limit makes write fail with EFBIG instead of killing the process.
    // Where ulimit counts in 512-byte blocks, 4 means 2048 bytes, and the limit applies to each
    // file written, the captured output included.
    const Result r = RunProgram("--headless --frames 2 --screenshot '" + shot.string() + "' --data-dir '"
            + (folder / "data").string() + "'",
        "trap '' XFSZ; ulimit -f 4;");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("inkfish: cannot write " + shot.string() + ": write failed"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Screenshot written"), std::string::npos) << r.output;
    // The folder is meant for the screenshot alone, so this also catches a leftover under a
    // temporary name.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "shots")) << "a partial file was left";
    std::filesystem::remove_all(folder);
}

// Ctrl-C and SIGTERM end a long headless run at the next frame, the way quitting
// does: state saved, "Closed cleanly" logged, exit 0.
TEST(Executable, StopSignalEndsALongHeadlessRunCleanly)
{
    using namespace std::chrono;
    for (const int stopSignal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
        const std::filesystem::path folder = TempData();
        std::filesystem::create_directories(folder);
        const std::filesystem::path output = folder / "output.txt";
        const std::string data = (folder / "data").string();
        // RunProgram cannot serve here, as system() returns only after the program ends and gives
        // no process id to signal. The strings are built before the fork, leaving the child with
        // little more than system calls before exec.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(INKFISH_EXECUTABLE, INKFISH_EXECUTABLE, "--headless", "--scene", "gallery", "--frames", "1000000",
                "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and buffered output
            // copied from the test process, and 127 then fails the exit status check in the
            // parent.
            _exit(127);
        }
        auto readOutput = [&] {
            std::ifstream file(output);
            std::stringstream text;
            text << file.rdbuf();
            return text.str();
        };
        // Wait until the scene is running, then ask it to stop.
        const auto deadline = steady_clock::now() + seconds(60);
        // One deadline covers both this wait and the one for the end, so together they take about
        // 60 seconds at most for each signal.
        while (readOutput().find("scene \"gallery\"") == std::string::npos && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(20));
        std::this_thread::sleep_for(milliseconds(200));
        kill(child, stopSignal);
        int status = 0;
        pid_t done = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, so a child that ignores the
        // signal cannot block the test past the deadline.
        while ((done = waitpid(child, &status, WNOHANG)) == 0 && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(20));
        if (done == 0)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the run went on after the signal";
        }
        const std::string text = readOutput();
        // Fails if the signal's default action ended the process, since that is death by signal
        // and not an exit.
        ASSERT_TRUE(WIFEXITED(status)) << text;
        EXPECT_EQ(WEXITSTATUS(status), 0) << text;
        EXPECT_NE(text.find(stopSignal == SIGINT ? "Stopping: Ctrl-C received" : "Stopping: SIGTERM received"),
            std::string::npos) << text;
        EXPECT_NE(text.find("Closed cleanly after "), std::string::npos) << text;
        EXPECT_TRUE(std::filesystem::exists(folder / "data" / "settings.db"));
        std::filesystem::remove_all(folder);
    }
}

TEST(Executable, FirstStartAsksForPrivacyOnceAndACorruptCacheFallsBack)
{
    const std::string data = TempData();
    // The popup is expected on a first start only, so settings left in the shared folder by an
    // earlier test would break the first run.
    std::filesystem::remove_all(data);
    const std::string accept = std::string(INKFISH_SOURCE_DIR) + "/content/ui/replays/privacy-accept.json";
    const Result first = RunProgram("--headless --frames 400 --data-dir '" + data + "' --replay '" + accept + "'");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Loader: privacy popup shown"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Loader: privacy accepted"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(" source=built-in"), std::string::npos) << first.output;

    // A damaged cache is refused with an error and the built-in document is used; no popup again.
    std::ofstream(std::filesystem::path(data) / "config.dat", std::ios::binary) << "IFC1 not really a cache";
    // The temporary stream above closes at the end of its statement, so the damaged file is
    // complete before this run starts. No replay is given: reaching the game depends on the
    // acceptance kept from the first run.
    const Result second = RunProgram("--headless --frames 240 --data-dir '" + data + "'");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("privacy popup shown"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Loader: loading \"game\""), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("ERROR: Firebase: Load json exception!"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(" source=built-in"), std::string::npos) << second.output;
    std::filesystem::remove_all(data);
}
