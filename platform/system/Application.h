#pragma once
/// Facts about the running application and the services of the operating
/// system it uses: the product name and version, the application identifier,
/// opening an address in the system browser, and network reachability.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Whether the internet can be reached, as far as the machine's interfaces tell.
enum class NetworkReachability
{
    NotReachable,
    /// Through a mobile data connection (never reported on a desktop).
    ReachableViaCarrierDataNetwork,
    /// Through a network interface other than loopback.
    ReachableViaLocalAreaNetwork,
};

class Application
{
public:
    /// The product name shown to people.
    static constexpr std::string_view kProductName = "Inkfish Math";
    /// The reverse-domain identifier of the application (desktop entry, data).
    static constexpr std::string_view kIdentifier = "org.inkfish.math";
    /// The program that opens addresses in the user's preferred browser.
    static constexpr const char* kBrowserOpener = "xdg-open";

    /// "Inkfish Math".
    static std::string ProductName() { return std::string(kProductName); }
    /// The version text of the build ("0.1.0"), from the CMake project version.
    static std::string Version();
    /// "org.inkfish.math".
    static std::string Identifier() { return std::string(kIdentifier); }

    /// Starts a program from an argument vector (argv[0] is looked up on
    /// PATH); returns false if it cannot be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Opens `url` in the system browser: `xdg-open <url>` started with
    /// posix_spawnp, the URL one argument and no shell. Only http and https
    /// URLs with a host and no blank or control character are opened;
    /// anything else, or a failure to start the opener, logs a "WARNING: "
    /// line and returns false. True means the opener was started.
    static bool OpenURL(std::string_view url);
    /// True for a "mailto:" address (any letter case) with a recipient that
    /// holds an '@' and no blank or control character.
    static bool IsMailAddress(std::string_view url);
    /// Opens `address` with the same opener as OpenURL, accepting a mailto:
    /// address as IsMailAddress does besides http and https URLs. Anything
    /// else logs a "WARNING: " line and returns false.
    static bool OpenAddress(std::string_view address);

    /// Replaces the program starter (tests record the argv instead of opening
    /// a browser). An empty launcher restores posix_spawnp.
    static void SetLauncher(Launcher launcher);

    /// Reachability now: the override if one is set, else
    /// ReachableViaLocalAreaNetwork when some non-loopback interface is up and
    /// running with an IPv4 or IPv6 address, else NotReachable.
    static NetworkReachability InternetReachability();
    /// Forces what InternetReachability reports (a setting or a test); none
    /// returns to asking the interfaces.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
};
