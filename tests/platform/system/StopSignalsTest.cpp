#include "platform/system/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/// Runs `body` in a child process and returns its wait status.
template <typename Body>
int InChild(Body body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}
} // namespace

// The first signal is only a request the program answers; a second one of
// either kind ends the process with that signal.
TEST(StopSignals, FirstSignalAsksToStopAndASecondEndsAtOnce)
{
    for (const int first : {SIGINT, SIGTERM})
        for (const int second : {SIGINT, SIGTERM})
        {
            SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
            const int status = InChild([&] {
                StopSignals::Install();
                if (StopSignals::Requested())
                    return 2;
                std::raise(first);
                if (!StopSignals::Requested() || StopSignals::Signal() != first)
                    return 3;
                std::raise(second);
                return 4; // still running after the second signal
            });
            ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), second);
        }
}

TEST(StopSignals, InstallClearsAnEarlierRequestAndUninstallRestoresTheDefault)
{
    const int status = InChild([] {
        StopSignals::Install();
        std::raise(SIGTERM);
        StopSignals::Install();
        if (StopSignals::Requested())
            return 2;
        StopSignals::Uninstall();
        std::raise(SIGTERM);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}
