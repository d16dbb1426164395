#include "platform/system/StopSignals.h"

#include <atomic>
#include <csignal>

namespace
{
// Written by the handler, so it must be lock-free.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal)
{
    if (g_stopSignal.load() != 0)
    {
        // Asked twice: end now. The signal is blocked while its handler runs,
        // so the raised one takes its default action as soon as this returns.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stopSignal.store(signal);
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a file write in progress goes on
    sigaction(signal, &action, nullptr);
}
} // namespace

void StopSignals::Install()
{
    g_stopSignal.store(0);
    SetHandler(SIGINT, OnStopSignal);
    SetHandler(SIGTERM, OnStopSignal);
}

void StopSignals::Uninstall()
{
    SetHandler(SIGINT, SIG_DFL);
    SetHandler(SIGTERM, SIG_DFL);
}

bool StopSignals::Requested()
{
    return g_stopSignal.load() != 0;
}

int StopSignals::Signal()
{
    return g_stopSignal.load();
}
