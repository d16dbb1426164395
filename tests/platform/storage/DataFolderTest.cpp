/*
 * Checks where the program keeps its data: the default taken from the environment, the override
 * that replaces it, and the creation of the folder. Tests steer DataFolder through two pieces of
 * process-wide state, environment variables and the override. A scoped helper puts the variables
 * back, and the fixture clears the override, so one test cannot influence the next.
 */
#include "platform/storage/DataFolder.h"

#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace
{
/// Sets or clears an environment variable for one test and restores it.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv or unsetenv changes the variable.
        if (const char* old = std::getenv(name))
            _old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // An empty optional means the variable was not set before, which differs from set but
        // empty: the first is unset again, the second restored as "".
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, and the destructor uses it, so the name must outlive the object;
    // the callers pass string literals.
    const char* _name;
    std::optional<std::string> _old;
};

class DataFolderTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT leaves the test early, so a leftover override cannot leak into the
    // next test.
    void TearDown() override { DataFolder::SetOverride({}); }
};
} // namespace

TEST_F(DataFolderTest, DefaultFollowsXdgThenHome)
{
    struct Row
    {
        const char* name;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts. With "data" the result is
    // /home/kid/.local/share/inkfish, the same as when the variable is unset or empty.
    const Row rows[] = {
        {"XDG_DATA_HOME set", "/xdg/data", "/home/kid", "/xdg/data/inkfish"},
        {"XDG_DATA_HOME unset", nullptr, "/home/kid", "/home/kid/.local/share/inkfish"},
        {"XDG_DATA_HOME empty", "", "/home/kid", "/home/kid/.local/share/inkfish"},
        {"XDG_DATA_HOME relative is ignored", "data", "/home/kid", "/home/kid/.local/share/inkfish"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ScopedEnv xdg("XDG_DATA_HOME", row.xdg);
        ScopedEnv home("HOME", row.home);
        EXPECT_EQ(DataFolder::DefaultPath(), row.expected);
        EXPECT_EQ(DataFolder::Path(), row.expected);
        EXPECT_EQ(DataFolder::LogFilePath(), row.expected / "inkfish.log");
        EXPECT_EQ(DataFolder::SettingsFilePath(), row.expected / "settings.db");
    }
}

TEST_F(DataFolderTest, OverrideWinsUntilCleared)
{
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    DataFolder::SetOverride("/tmp/elsewhere");
    EXPECT_EQ(DataFolder::Path(), "/tmp/elsewhere");
    EXPECT_EQ(DataFolder::LogFilePath(), "/tmp/elsewhere/inkfish.log");
    // The default ignores the override, so it can still be asked for while another folder is in
    // use.
    EXPECT_EQ(DataFolder::DefaultPath(), "/xdg/data/inkfish");
    DataFolder::SetOverride({});
    EXPECT_EQ(DataFolder::Path(), "/xdg/data/inkfish");

    // A relative folder is taken against the working folder of the moment.
    DataFolder::SetOverride("saves/../run");
    EXPECT_EQ(DataFolder::Path(), (std::filesystem::current_path() / "run").lexically_normal());
}

TEST_F(DataFolderTest, EnsureCreatesPrivateFolders)
{
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "share").c_str());
    Expected<std::filesystem::path> created = DataFolder::Ensure();
    ASSERT_TRUE(created) << created.Error();
    EXPECT_EQ(created.Value(), temp / "share" / "inkfish");
    // Neither folder existed before, so the mode is checked on the created parent as well as on
    // the leaf.
    for (const std::filesystem::path& folder : {temp / "share", temp / "share" / "inkfish"})
    {
        SCOPED_TRACE(folder.string());
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // A second call finds the folder and leaves what is in it alone.
    WriteFile(created.Value() / "keep", "x");
    ASSERT_TRUE(DataFolder::Ensure());
    EXPECT_EQ(ReadFile(created.Value() / "keep"), "x");
}

TEST_F(DataFolderTest, EnsureFailsWhenAFileIsInTheWay)
{
    TempFolder temp;
    WriteFile(temp / "blocker", "not a folder");
    // Covers a file at the folder's own place and a file where a parent should be; the error must
    // name the requested folder in both cases.
    for (const std::filesystem::path& folder : {temp / "blocker", temp / "blocker" / "inner"})
    {
        SCOPED_TRACE(folder.string());
        DataFolder::SetOverride(folder);
        Expected<std::filesystem::path> result = DataFolder::Ensure();
        ASSERT_FALSE(result);
        EXPECT_NE(result.Error().find(folder.string()), std::string::npos) << result.Error();
    }
    EXPECT_EQ(ReadFile(temp / "blocker"), "not a folder");
}
