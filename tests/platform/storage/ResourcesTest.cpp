/*
 * Tests how a resource name without an extension is turned into a file below the content folder.
 * The fixture builds a small content tree in a temporary folder and points Resources at it before
 * each test; the lookups then try extensions in a fixed order and must neither leave the folder
 * nor accept a directory. The last test drops that setting to check the default location.
 */
#include "platform/storage/Resources.h"

#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteFile(_root / "content" / "config.json", "{\"a\":1}");
        WriteFile(_root / "content" / "notes.txt", "plain text");
        // The same name with both extensions, to show which one is tried first.
        WriteFile(_root / "content" / "both.json", "json wins");
        WriteFile(_root / "content" / "both.txt", "txt loses");
        WriteFile(_root / "content" / "crosspromo" / "icon1.png", "png");
        WriteFile(_root / "content" / "crosspromo" / "icon2.svg", "<svg/>");
        // A real file just outside, so that "../secret" fails because it is refused and not
        // because nothing is there.
        WriteFile(_root / "secret.json", "outside the content folder");
        // A directory whose name looks like a resource; looking up "folder" must report it as not
        // found.
        std::filesystem::create_directories(_root / "content" / "folder.json");
        Resources::SetContentFolder(_root / "content");
    }
    // Runs before _root is destroyed, so the process-wide setting does not outlast the folder it
    // points to.
    void TearDown() override { Resources::SetContentFolder({}); }

    TempFolder _root;
};
} // namespace

TEST_F(ResourcesTest, LoadTextFindsJsonThenTxt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"config", "{\"a\":1}"},
        {"notes", "plain text"},
        {"both", "json wins"},
    };
    for (const auto& [name, text] : rows)
    {
        SCOPED_TRACE(name);
        Expected<std::string> loaded = Resources::LoadText(name);
        ASSERT_TRUE(loaded) << loaded.Error();
        EXPECT_EQ(loaded.Value(), text);
    }
}

TEST_F(ResourcesTest, FindPictureFindsPngThenSvg)
{
    // On failure the fallback is an empty path, which cannot equal the expected one.
    EXPECT_EQ(Resources::FindPicture("crosspromo/icon1").ValueOr({}),
              _root / "content" / "crosspromo" / "icon1.png");
    EXPECT_EQ(Resources::FindPicture("crosspromo/icon2").ValueOr({}),
              _root / "content" / "crosspromo" / "icon2.svg");
}

TEST_F(ResourcesTest, MissingOrEscapingNamesFailWithTheirName)
{
    struct Row
    {
        const char* name;
        const char* fragment;
    };
    const Row rows[] = {
        {"missing", "resource \"missing\": not found"},
        {"folder", "resource \"folder\": not found"},
        {"../secret", "refused"},
        {"/etc/passwd", "refused"},
        {"", "refused"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Expected<std::string> loaded = Resources::LoadText(row.name);
        ASSERT_FALSE(loaded) << loaded.Value();
        EXPECT_NE(loaded.Error().find(row.fragment), std::string::npos) << loaded.Error();
    }
    EXPECT_FALSE(Resources::FindPicture("../crosspromo/icon1"));
}

TEST_F(ResourcesTest, DefaultContentFolderIsNextToTheExecutable)
{
    // Drops the folder chosen in SetUp, so that the default applies.
    Resources::SetContentFolder({});
    // On Linux this link leads to the running program, whatever the working folder is.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // The build links bin/content to the repository's content folder.
    if (!std::filesystem::is_directory(exe.parent_path() / "content"))
        GTEST_SKIP() << "no content folder next to " << exe;
    EXPECT_EQ(Resources::ContentFolder(), exe.parent_path() / "content");
}
