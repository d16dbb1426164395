#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
