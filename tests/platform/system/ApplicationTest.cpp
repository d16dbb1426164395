/*
 * Checks which addresses Application agrees to open, how it hands them to xdg-open, and what it
 * logs when it does not. Most address tests install a RecordingLauncher, so the argument list is
 * captured and no process starts. One test leaves the real launcher in place and puts a scripted
 * xdg-open on PATH through ScopedPath to see what a spawned child receives. The launcher, PATH and
 * the reachability override are shared by the whole process, so each test puts back what it
 * changed.
 */
#include "platform/system/Application.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Records what OpenURL would start instead of starting it.
class RecordingLauncher
{
public:
    RecordingLauncher(bool result = true)
    {
        Application::SetLauncher([this, result](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return result;
        });
    }
    // The installed launcher holds a pointer to this object, so it has to be cleared before calls
    // is destroyed.
    ~RecordingLauncher() { Application::SetLauncher({}); }
    std::vector<std::vector<std::string>> calls;
};

// Puts a directory first on PATH for the lifetime of the object.
class ScopedPath
{
public:
    // The given string replaces the whole of PATH. A caller whose child still needs system tools
    // appends their folders itself, as in dir:/usr/bin:/bin.
    explicit ScopedPath(const std::string& path)
    {
        const char* old = std::getenv("PATH");
        // An unset PATH and an empty one are different states, so the destructor needs this flag
        // to choose between unsetenv and setenv. The value is copied because setenv may invalidate
        // the pointer getenv returned.
        _had = old != nullptr;
        _old = old ? old : "";
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath()
    {
        if (_had)
            setenv("PATH", _old.c_str(), 1);
        else
            unsetenv("PATH");
    }

private:
    bool _had;
    std::string _old;
};

// Returns an empty path when the directory cannot be made, which the caller has to check. The
// caller also removes the directory.
fs::path MakeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "inkfish-app-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}
} // namespace

TEST(Application, NameVersionAndIdentifier)
{
    EXPECT_EQ(Application::ProductName(), "Inkfish Math");
    EXPECT_EQ(Application::Version(), INKFISH_EXPECTED_VERSION);
    EXPECT_EQ(Application::Identifier(), "org.inkfish.math");
}

TEST(Application, OpenURLPassesTheAddressAsOneArgument)
{
    RecordingLauncher launcher;
    // The second address has an upper-case scheme and shell metacharacters. Both must arrive byte
    // for byte as a single argv element, with no quoting added.
    const std::string urls[] = {
        "https://example.org/apps?id=1&ref=menu",
        "HTTP://example.org/$(touch%20x);rm'\"`",
    };
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        launcher.calls.clear();
        EXPECT_TRUE(Application::OpenURL(url));
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST(Application, OpenURLRefusesEverythingButWebAddresses)
{
    RecordingLauncher launcher;
    LogCapture log;
    const std::string refused[] = {"file:///etc/passwd", "javascript:alert(1)", "http://a b", "", "ftp://x.org",
        "http://x.org\n", "--help", "mailto:a@b.c"};
    for (const std::string& url : refused)
    {
        SCOPED_TRACE(url);
        // Clearing per address makes the count below mean exactly one warning for this address.
        // The launcher's calls are left to pile up, so one check after the loop covers all the
        // addresses.
        log.Clear();
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_EQ(log.Count("WARNING: "), 1);
    }
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(log.Contains("\n")) << "control characters of a refused address never reach the log";
}

TEST(Application, OpenAddressAddsMailToTheWebAddresses)
{
    RecordingLauncher launcher;
    LogCapture log;
    struct Case
    {
        std::string address;
        bool opened;
    };
    // A mail address needs text on both sides of the @, and the scheme may be in any case. A raw
    // space or newline is refused even in the query, while %20 passes.
    const Case cases[] = {
        {"mailto:help@inkfish.org", true},
        {"MAILTO:help@inkfish.org?subject=Inkfish%20Math", true},
        {"https://inkfish.org/help", true},
        {"mailto:", false},
        {"mailto:help", false},
        {"mailto:@inkfish.org", false},
        {"mailto:help@", false},
        {"mailto:help@inkfish.org?subject=a b", false},
        {"mailto:help@inkfish.org\n--x", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        launcher.calls.clear();
        EXPECT_EQ(Application::OpenAddress(c.address), c.opened);
        if (c.opened)
        {
            ASSERT_EQ(launcher.calls.size(), 1u);
            EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", c.address}));
        }
        else
        {
            EXPECT_TRUE(launcher.calls.empty());
        }
    }
}

TEST(Application, OpenURLReportsALauncherFailure)
{
    RecordingLauncher launcher(false);
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    // The recorded call shows that the address passed the checks, so the false result comes from
    // the launcher.
    EXPECT_EQ(launcher.calls.size(), 1u);
    EXPECT_TRUE(log.Contains("WARNING: ")) << "a failure to start is not reported as success";
}

TEST(Application, OpenURLSpawnsTheOpenerFromPathWithoutAShell)
{
    const fs::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    const fs::path output = dir / "argv.txt";
    // A descriptor of ours that the opener must not inherit.
    const int ours = open((dir / "private").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(ours, 0);
    {
        // A stand-in opener that writes its argument count, its first
        // argument and whether it can see our descriptor.
        std::ofstream script(dir / "xdg-open");
        // The script writes to tmp and then renames it to argv.txt in the same folder. The wait
        // loop below therefore never sees a half-written file.
        script << "#!/bin/sh\nif [ -e /proc/$$/fd/" << ours << " ]; then fd=inherited; else fd=closed; fi\n"
               << "printf '%s\\n%s\\n%s\\n' \"$#\" \"$1\" \"$fd\" > \"" << (dir / "tmp").string() << "\"\nmv \""
               << (dir / "tmp").string() << "\" \"" << output.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);

    // Were it given to a shell, this address would create the file `x`.
    const std::string url = "https://example.org/a;touch${IFS}" + (dir / "x").string() + "|y&z";
    {
        // The script needs mv, hence the system folders after dir. Coming first, dir makes its
        // xdg-open win over an installed one.
        ScopedPath path(dir.string() + ":/usr/bin:/bin");
        ASSERT_TRUE(Application::OpenURL(url));
    }
    // Bounded wait for the child to write its file (up to 10 s).
    for (int i = 0; i < 1000 && !fs::exists(output); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the child never wrote the file, the three strings stay empty and the expectations below
    // fail.
    std::ifstream in(output);
    std::string count, first, descriptor;
    std::getline(in, count);
    std::getline(in, first);
    std::getline(in, descriptor);
    close(ours);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, url);
    EXPECT_EQ(descriptor, "closed");
    EXPECT_FALSE(fs::exists(dir / "x")) << "nothing in the address ran as a command";

    // No opener on PATH: false and a warning, no crash.
    const fs::path empty = dir / "empty";
    // With only this empty folder on PATH, an xdg-open installed on the machine cannot be found
    // either.
    fs::create_directory(empty);
    LogCapture log;
    {
        ScopedPath path(empty.string());
        EXPECT_FALSE(Application::OpenURL("https://example.org"));
    }
    EXPECT_EQ(log.Count("WARNING: Application: could not open https://example.org"), 1);
    EXPECT_TRUE(log.Contains("cannot start xdg-open"));
    fs::remove_all(dir);
}

TEST(Application, ReachabilityOverride)
{
    const NetworkReachability forced[] = {NetworkReachability::NotReachable,
        NetworkReachability::ReachableViaLocalAreaNetwork};
    for (NetworkReachability value : forced)
    {
        Application::SetReachabilityOverride(value);
        EXPECT_EQ(Application::InternetReachability(), value);
    }
    // Removes the override, so the next query reports the real state. That depends on the machine,
    // which is why only one value is ruled out.
    Application::SetReachabilityOverride(std::nullopt);
    const NetworkReachability real = Application::InternetReachability();
    EXPECT_NE(real, NetworkReachability::ReachableViaCarrierDataNetwork) << "a desktop has no carrier network";
}
