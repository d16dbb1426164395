#include "platform/system/Application.h"

#include "platform/engine/util/WebUrl.h"
#include "platform/log/Log.h"
#include "platform/system/Version.h"

#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
struct State
{
    Application::Launcher launcher;
    std::optional<NetworkReachability> reachabilityOverride;
    // Openers started earlier, reaped without blocking so none stays a zombie.
    std::vector<pid_t> children;
    // Why the last start of the opener failed, for the log line.
    std::string spawnError;
};

State& Shared()
{
    static State state;
    return state;
}

void ReapFinishedChildren()
{
    auto& children = Shared().children;
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t result = waitpid(pid, &status, WNOHANG);
        // Gone (reaped now, or not our child any more).
        return result == pid || result < 0;
    });
}

bool SpawnDetached(const std::vector<std::string>& argv)
{
    ReapFinishedChildren();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The opener and the browser it starts get no descriptor of ours beyond
    // the standard three (the settings database, the log file, sockets).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    // glibc's posix_spawnp reports a missing or unexecutable program as an
    // error return, so a false result covers "cannot start".
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        Shared().spawnError = "cannot start " + argv[0] + ": " + std::strerror(error);
        return false;
    }
    Shared().children.push_back(pid);
    return true;
}

// A URL made printable for the log: control characters become '?' so that a
// hostile address cannot forge log lines.
std::string Printable(std::string_view text)
{
    constexpr std::size_t kMaxLogged = 200;
    std::string result;
    for (char c : text.substr(0, kMaxLogged))
    {
        const auto byte = static_cast<unsigned char>(c);
        result.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    if (text.size() > kMaxLogged)
        result += "...";
    return result;
}

/// Starts the opener on an address already checked; logs a failure.
bool StartOpener(std::string_view address)
{
    const std::vector<std::string> argv = {Application::kBrowserOpener, std::string(address)};
    State& state = Shared();
    state.spawnError.clear();
    const bool started = state.launcher ? state.launcher(argv) : SpawnDetached(argv);
    if (!started)
    {
        std::string line = "Application: could not open " + Printable(address);
        if (!state.spawnError.empty())
            line += " (" + state.spawnError + ")";
        Log::Warning(line);
    }
    return started;
}
} // namespace

std::string Application::Version()
{
    return INKFISH_VERSION_TEXT;
}

bool Application::OpenURL(std::string_view url)
{
    if (!WebUrl::IsWebUrl(url))
    {
        Log::Warning("Application: refusing to open a non-web address: " + Printable(url));
        return false;
    }
    return StartOpener(url);
}

bool Application::IsMailAddress(std::string_view url)
{
    constexpr std::string_view kScheme = "mailto:";
    if (!WebUrl::Internal::StartsWithNoCase(url, kScheme))
        return false;
    const std::string_view rest = url.substr(kScheme.size());
    for (char c : rest)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    const std::string_view recipient = rest.substr(0, rest.find('?'));
    const std::size_t at = recipient.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < recipient.size();
}

bool Application::OpenAddress(std::string_view address)
{
    return IsMailAddress(address) ? StartOpener(address) : OpenURL(address);
}

void Application::SetLauncher(Launcher launcher)
{
    Shared().launcher = std::move(launcher);
}

NetworkReachability Application::InternetReachability()
{
    if (Shared().reachabilityOverride)
        return *Shared().reachabilityOverride;

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        Log::Warning(std::string("Application: cannot list network interfaces: ") + std::strerror(errno));
        return NetworkReachability::NotReachable;
    }
    bool reachable = false;
    for (ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr)
            continue;
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING)
            && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> reachability)
{
    Shared().reachabilityOverride = reachability;
}
