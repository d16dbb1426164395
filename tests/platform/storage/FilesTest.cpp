/*
 * Tests reading, atomic writing, name resolution and clean-up of temporary files against a real
 * folder on disk. Failures are expected as returned errors whose text is matched by fragment, and
 * several tests also count folder entries to prove that no temporary stayed behind. Cases that
 * need a dying or limited writer fork a child, so that signals and resource limits do not touch
 * the test process, and the parent reaps the child before it judges what is left on disk.
 */
#include "platform/storage/Files.h"

#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <vector>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Files, ReadAllReturnsEveryByte)
{
    TempFolder folder;
    // The explicit length keeps the bytes after the NUL: 5 for "line\n", 1 for the NUL, 1 for \xff
    // and 7 for " binary" make 14. Without it the string would end at the NUL.
    const std::string bytes("line\n\0\xff binary", 14);
    WriteFile(folder / "data.bin", bytes);
    Expected<std::string> read = Files::ReadAll(folder / "data.bin");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), bytes);

    WriteFile(folder / "empty", "");
    // The fallback "x" differs from the expected text, so a failed read cannot pass for an empty
    // file.
    EXPECT_EQ(Files::ReadAll(folder / "empty").ValueOr("x"), "");
}

TEST(Files, ReadAllRefusesWithAMessageNamingTheFile)
{
    TempFolder folder;
    // One byte over the limit of 100 used in the rows; the last check reads it with a limit of
    // 101, which shows that a file exactly at the limit is accepted.
    WriteFile(folder / "big", std::string(101, 'a'));
    // A FIFO with no writer: refused at once rather than waited on.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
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
        {"fifo", folder / "fifo", 100, "not a regular file"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Expected<std::string> read = Files::ReadAll(row.path, row.limit);
        ASSERT_FALSE(read);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the path and ": ".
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

    // A mode other than the 0600 given to new files, so that keeping it can be told apart from
    // creating the file afresh.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(Files::WriteAtomic(file, "new and longer"));
    EXPECT_EQ(ReadFile(file), "new and longer");
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    ASSERT_TRUE(Files::WriteAtomic(file, ""));
    EXPECT_EQ(ReadFile(file), "");

    // A file meant to be shared gets the asked mode less the umask.
    const mode_t oldMask = umask(022);
    ASSERT_TRUE(Files::WriteAtomic(folder / "picture.png", "png", 0666));
    umask(oldMask);
    ASSERT_EQ(stat((folder / "picture.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // Removed so that state.json is the only entry that should be counted.
    std::filesystem::remove(folder / "picture.png");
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
    // The missing parent is reported, not created.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
}

// Only regular files are replaced: a folder, FIFO, socket or device node at the
// target is refused and left as it was, and nothing is left beside it.
TEST(Files, WriteAtomicRefusesFoldersAndSpecialFiles)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "sub");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket").string();
    // sun_path is a fixed-size array. Strictly less leaves room for the terminating NUL, which the
    // zeroed address already supplies.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding is what creates the socket node in the folder; no connection is needed.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A node like /dev/null (needs the right to make device nodes; skipped without it).
    struct stat null {};
    const bool haveDevice = stat("/dev/null", &null) == 0
        && mknod((folder / "null").c_str(), S_IFCHR | 0666, null.st_rdev) == 0;

    struct Row
    {
        const char* name;
        const char* fragment;
    };
    std::vector<Row> rows = {{"sub", "is a folder"}, {"fifo", "FIFO"}, {"socket", "socket"}};
    if (haveDevice)
        rows.push_back({"null", "device"});
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::filesystem::path target = folder / row.name;
        // symlink_status looks at the node itself without opening it, so the check cannot block on
        // the FIFO.
        const auto typeBefore = std::filesystem::symlink_status(target).type();
        // Both calls run before the loop body, and the check made in advance must refuse with the
        // same kind of message as the write itself.
        for (const Status& refused : {Files::CheckWritable(target), Files::WriteAtomic(target, "data")})
        {
            ASSERT_FALSE(refused);
            EXPECT_EQ(refused.Error().rfind(target.string() + ": ", 0), 0u) << refused.Error();
            EXPECT_NE(refused.Error().find(row.fragment), std::string::npos) << refused.Error();
        }
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), typeBefore) << "the node was replaced";
    }
    close(listener);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    // sub, fifo and socket make 3, and the device node, where it could be made, the fourth.
    EXPECT_EQ(entries, haveDevice ? 4 : 3) << "no temporary file is left behind";

    // A target that does not exist yet is writable as long as its parent folder exists.
    EXPECT_TRUE(Files::CheckWritable(folder / "new.txt"));
    EXPECT_NE(Files::CheckWritable(folder / "none" / "new.txt").Error().find("does not exist"), std::string::npos);
}

// A write that fails half-way (here: over the file size limit, as on a full
// disk) keeps the old file and leaves no partial one.
TEST(Files, WriteAtomicFailingHalfWayKeepsTheOldFile)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "state.bin";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // By default SIGXFSZ kills the process at the size limit. Ignored, it lets the write call
        // fail with an error that WriteAtomic can handle and report.
        signal(SIGXFSZ, SIG_IGN);
        // The 64 KiB written below is far more than 4096 bytes, so the failure comes after part of
        // the data may already be on disk. The limit is set in the child and leaves the parent
        // free to write.
        const rlimit limit {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const Status written = Files::WriteAtomic(file, std::string(64 * 1024, 'x'));
        // _exit skips the exit handlers and stream flushing inherited from the test process.
        // Status 0 means the write failed with the expected message, so the parent needs only the
        // exit code.
        _exit(!written && written.Error().find("write failed") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail as it should";
    EXPECT_EQ(ReadFile(file), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

// A reader running beside a writer, and the file after the writer is killed
// at a random moment, always show one whole version, never a mix.
TEST(Files, WriteAtomicShowsEitherTheOldOrTheNewFile)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "cache.bin";
    // Different letters and lengths make damage visible: 200 KiB of B written over version A in
    // place would leave 56 KiB of A at the end, and a cut-off file would match neither string.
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
            // Starts with version B, since A is already in place, and loops until the parent kills
            // it.
            for (unsigned i = 0;; ++i)
                Files::WriteAtomic(file, (i % 2) == 0 ? versionB : versionA);
        }
        for (int read = 0; read < 50; ++read)
        {
            const std::string seen = ReadFile(file);
            ASSERT_TRUE(seen == versionA || seen == versionB)
                << "read a mixed file of " << seen.size() << " bytes";
        }
        // Up to 20 ms of delay moves the kill to different points of a write. The signal call
        // after it is qualified with :: because the loop counter hides the function of the same
        // name.
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(child, SIGKILL);
        // Once the child is reaped nothing writes any more, so the next read sees the final state.
        // Folder entries are not counted here, because a killed writer may leave its temporary
        // behind.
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
    // Harmless "./" and doubled slashes are normalised away, and "..hidden" passes because only a
    // whole component ".." means the parent folder.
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

    // A ".." component is refused even where the result would stay inside, as in "a/../b". The
    // length of 10 carries the text past the NUL, which a C string would cut to "a". The empty
    // name, ".", "./" and "sub/" do not name a file.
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

// A run killed between creating and renaming its temporary file leaves it behind; the next
// start removes it, but never a temporary of a writer that still runs, nor any other file.
TEST(Files, LeftoverTemporariesOfDeadWritersAreRemoved)
{
    TempFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    int status = 0;
    // Until it is reaped, an ended child still holds its process id; afterwards the id stands for
    // a writer that is gone.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    // Temporaries are named "." + target + ".tmp-" + process id + "-" + number. This one carries
    // the dead child's id, the next one the id of this running process.
    const std::string dead = ".settings.db.backup.tmp-" + std::to_string(child) + "-3";
    const std::string live = ".config.dat.tmp-" + std::to_string(getpid()) + "-0";
    // The last two only resemble temporaries: ".tmp-1-2" has no target name before the marker, and
    // "12x" is not a number.
    for (const std::string& name : {dead, live, std::string("settings.db"), std::string(".tmp-1-2"),
             std::string(".notes.tmp-12x-1")})
        WriteFile(folder / name, "x");
    // A folder with a dead writer's name must stay, since only files are removed.
    ASSERT_EQ(mkdir((folder / (".sub.tmp-" + std::to_string(child) + "-1")).c_str(), 0700), 0);

    // The result is the number of files removed: just the dead writer's. A missing folder counts
    // as 0, not as an error.
    EXPECT_EQ(Files::RemoveLeftoverTemporaries(folder.Path()), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / dead));
    for (const char* kept : {"settings.db", ".tmp-1-2", ".notes.tmp-12x-1"})
        EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
    EXPECT_TRUE(std::filesystem::exists(folder / live));
    EXPECT_TRUE(std::filesystem::is_directory(folder / (".sub.tmp-" + std::to_string(child) + "-1")));
    EXPECT_EQ(Files::RemoveLeftoverTemporaries(folder / "missing"), 0);
}
