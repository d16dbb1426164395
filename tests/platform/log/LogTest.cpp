#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(Log, PrefixesWarningsAndErrorsAndCapturesLines)
{
    LogCapture capture;
    Log::Info("plain line");
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"plain line", "WARNING: careful", "ERROR: broken"}));
    EXPECT_TRUE(capture.Has("ERROR: broken"));
    EXPECT_FALSE(capture.Has("broken"));
    EXPECT_EQ(capture.Count("r"), 2);
}

TEST(Log, DebugLinesAreDroppedBelowTheMinimumLevel)
{
    LogCapture capture;
    Log::Debug("hidden");
    Log::SetMinimumLevel(LogLevel::Debug);
    Log::Debug("shown");
    Log::SetMinimumLevel(LogLevel::Info);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"shown"});
}

TEST(Log, AppendsToTheLogFile)
{
    const auto path = std::filesystem::temp_directory_path() / "inkfish-log-test.log";
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetLogFile(path));
    Log::Warning("to the file");
    Log::SetLogFile({});
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "WARNING: to the file");
    std::filesystem::remove(path);
}

// A FIFO, socket or folder where the log file belongs is refused: opening a
// FIFO to write would wait for a reader for ever.
TEST(Log, LogFileThatIsNotARegularFileIsRefused)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "inkfish-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path fifo = folder / "fifo.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.log");

    alarm(60); // a hang ends the run as a failure
    EXPECT_FALSE(Log::SetLogFile(fifo));
    EXPECT_FALSE(Log::SetLogFile(folder / "folder.log"));
    alarm(0);
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);

    // Refused means no file: lines still reach the captures, and a regular
    // file is taken again afterwards.
    LogCapture capture;
    Log::Warning("still logged");
    EXPECT_TRUE(capture.Has("WARNING: still logged"));
    EXPECT_TRUE(Log::SetLogFile(folder / "regular.log"));
    Log::SetLogFile({});
    std::filesystem::remove_all(folder);
}
