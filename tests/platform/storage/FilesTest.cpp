#include "platform/storage/Files.h"

#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Files, ReadAllReturnsEveryByte)
{
    TempFolder folder;
    const std::string bytes("line\n\0\xff binary", 14);
    WriteFile(folder / "data.bin", bytes);
    Expected<std::string> read = Files::ReadAll(folder / "data.bin");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), bytes);

    WriteFile(folder / "empty", "");
    EXPECT_EQ(Files::ReadAll(folder / "empty").ValueOr("x"), "");
}

TEST(Files, ReadAllRefusesWithAMessageNamingTheFile)
{
    TempFolder folder;
    WriteFile(folder / "big", std::string(101, 'a'));
    struct Row
    {
        const char* name;
        std::filesystem::path path;
        std::uintmax_t limit;
        const char* fragment;
    };
    const Row rows[] = {
        {"missing", folder / "missing", 100, "No such file"},
        {"folder", folder.Path(), 100, "not a regular file"},
        {"over the limit", folder / "big", 100, "larger than the limit"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Expected<std::string> read = Files::ReadAll(row.path, row.limit);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Error().rfind(row.path.string() + ": ", 0), 0u) << read.Error();
        EXPECT_NE(read.Error().find(row.fragment), std::string::npos) << read.Error();
    }
    EXPECT_EQ(Files::ReadAll(folder / "big", 101).ValueOr("").size(), 101u);
}

TEST(Files, WriteAtomicCreatesAndReplacesWithoutLeftovers)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "state.json";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    EXPECT_EQ(ReadFile(file), "old");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    chmod(file.c_str(), 0640);
    ASSERT_TRUE(Files::WriteAtomic(file, "new and longer"));
    EXPECT_EQ(ReadFile(file), "new and longer");
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    ASSERT_TRUE(Files::WriteAtomic(file, ""));
    EXPECT_EQ(ReadFile(file), "");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(Files, WriteAtomicFailureLeavesNothing)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "missing-folder" / "state.json";
    Status written = Files::WriteAtomic(file, "data");
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().find(file.string()), std::string::npos) << written.Error();
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
}

// A reader running beside a writer, and the file after the writer is killed
// at a random moment, always show one whole version, never a mix.
TEST(Files, WriteAtomicShowsEitherTheOldOrTheNewFile)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "cache.bin";
    const std::string versionA(256 * 1024, 'A');
    const std::string versionB(200 * 1024, 'B');
    ASSERT_TRUE(Files::WriteAtomic(file, versionA));

    std::mt19937 random(std::random_device {}());
    for (int kill = 0; kill < 5; ++kill)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (unsigned i = 0;; ++i)
                Files::WriteAtomic(file, (i % 2) == 0 ? versionB : versionA);
        }
        for (int read = 0; read < 50; ++read)
        {
            const std::string seen = ReadFile(file);
            ASSERT_TRUE(seen == versionA || seen == versionB)
                << "read a mixed file of " << seen.size() << " bytes";
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string after = ReadFile(file);
        ASSERT_TRUE(after == versionA || after == versionB)
            << "after kill " << kill << ": mixed file of " << after.size() << " bytes";
    }
}

TEST(Files, ResolveInsideKeepsNamesInTheirFolder)
{
    const std::filesystem::path folder = "/data/cache";
    struct Accepted
    {
        const char* name;
        std::filesystem::path expected;
    };
    const Accepted accepted[] = {
        {"config.bin", "/data/cache/config.bin"},
        {"crosspromo/icon1.png", "/data/cache/crosspromo/icon1.png"},
        {"./a.json", "/data/cache/a.json"},
        {"a//b", "/data/cache/a/b"},
        {"..hidden", "/data/cache/..hidden"},
    };
    for (const Accepted& row : accepted)
    {
        SCOPED_TRACE(row.name);
        Expected<std::filesystem::path> path = Files::ResolveInside(folder, row.name);
        ASSERT_TRUE(path) << path.Error();
        EXPECT_EQ(path.Value(), row.expected);
    }

    const std::string_view refused[] = {
        "",
        "/etc/passwd",
        "..",
        "../secret",
        "a/../../secret",
        "a/../b",
        "a/..",
        std::string_view("a\0/../../x", 10),
        "sub/",
        ".",
        "./",
    };
    for (std::string_view name : refused)
    {
        SCOPED_TRACE("refused \"" + std::string(name) + "\"");
        Expected<std::filesystem::path> path = Files::ResolveInside(folder, name);
        EXPECT_FALSE(path) << path.Value();
        EXPECT_NE(path.Error().find("refused"), std::string::npos);
    }
}
