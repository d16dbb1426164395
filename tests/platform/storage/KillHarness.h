#pragma once
// Runs a writer in a forked child and kills it with SIGKILL at a chosen
// moment. The writer reports progress by acknowledging 64-bit step numbers
// on a pipe (AckStep), always after the step's writes returned.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

struct KilledWriter
{
    bool started = false;     ///< the child acknowledged at least one step
    bool killed = false;      ///< the child died of SIGKILL (it did not exit on its own)
    std::int64_t lastAck = -1; ///< highest step acknowledged before the kill
};

/// Writes `step` to the pipe; the child exits at once when the pipe is gone.
inline void AckStep(int ackFd, std::int64_t step)
{
    if (::write(ackFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step))
        _exit(4);
}

namespace KillHarnessInternal
{
inline bool ReadAck(int fd, std::int64_t* step, int timeoutMs)
{
    pollfd ready {fd, POLLIN, 0};
    int rc;
    while ((rc = ::poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR)
    {
    }
    if (rc <= 0)
        return false;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(step);
    while (got < sizeof *step)
    {
        const ssize_t n = ::read(fd, bytes + got, sizeof *step - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a partial acknowledgement is no acknowledgement
        got += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace KillHarnessInternal

/// Forks; the child runs `writer(ackFd)` (which should loop forever) and is
/// killed `runMicroseconds` after its first acknowledgement.
inline KilledWriter RunAndKill(const std::function<void(int ackFd)>& writer, int runMicroseconds)
{
    constexpr int kFirstAckTimeoutMs = 30000; // a child under a sanitizer starts slowly
    KilledWriter result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (child == 0)
    {
        ::close(fds[0]);
        writer(fds[1]);
        _exit(0);
    }
    ::close(fds[1]);
    std::int64_t step = -1;
    result.started = KillHarnessInternal::ReadAck(fds[0], &step, kFirstAckTimeoutMs);
    if (result.started)
    {
        result.lastAck = step;
        std::this_thread::sleep_for(std::chrono::microseconds(runMicroseconds));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    while (KillHarnessInternal::ReadAck(fds[0], &step, 0))
        result.lastAck = step; // sent before the kill
    ::close(fds[0]);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}
