/*
 * Reads whole files, replaces them in one step and checks outside names before they are joined to
 * a folder. Failures come back as values whose text names the path or name concerned. WriteAtomic
 * starts with CheckWritable, then goes through a temporary file that is renamed over the target.
 * RemoveLeftoverTemporaries recognises those files by their name alone, so the two methods must
 * agree on its pattern.
 */
#include "platform/storage/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Call it before anything else that may change errno.
std::string ErrnoText()
{
    return std::strerror(errno);
}

/// Closes a descriptor when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    /// Closes now and reports whether the close succeeded (a deferred write
    /// error can surface here).
    bool Close()
    {
        // Cleared before the close, so the destructor does not close the number again, even when
        // this close fails; by then the number could belong to another file.
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

// A write may take fewer bytes than asked: if 60 of 100 are taken, the next turn starts at offset
// 60 with 40 left. On failure errno is left for the caller's message.
bool WriteFully(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

Expected<std::string> Files::ReadAll(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    using Result = Expected<std::string>;
    // Opened without blocking: a FIFO in the place of a file would otherwise wait for a
    // writer for ever before the type check below could refuse it.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return Result::Failure(path.string() + ": " + ErrnoText());
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // below, even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return Result::Failure(path.string() + ": " + ErrnoText());
    if (!S_ISREG(info.st_mode))
        return Result::Failure(path.string() + ": not a regular file");
    // Non-blocking mode was only needed for the open; the reads below expect to wait for data.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Result::Failure(path.string() + ": " + ErrnoText());
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return Result::Failure(path.string() + ": file of " + std::to_string(info.st_size)
                               + " bytes is larger than the limit of " + std::to_string(maxBytes));

    // The reported size is only a hint for the reservation. The loop reads until the end of the
    // file, so a file that reports 0 bytes but has content is still read whole.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;)
    {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return Result::Failure(path.string() + ": " + ErrnoText());
        }
        if (n == 0)
            break;
        // The file may grow while it is read: the bound holds for what is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return Result::Failure(path.string() + ": file is larger than the limit of "
                                   + std::to_string(maxBytes) + " bytes");
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

Status Files::CheckWritable(const std::filesystem::path& path)
{
    if (path.empty() || path.filename().empty() || path.filename() == "." || path.filename() == "..")
        return Status::Failure(path.string() + ": not a file name");
    // A bare name such as "notes.txt" has no parent part and belongs to the working folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path()
                                                                : std::filesystem::path(".");
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return Status::Failure(path.string() + ": the folder " + folder.string() + " does not exist");
    if (!S_ISDIR(info.st_mode))
        return Status::Failure(path.string() + ": " + folder.string() + " is not a folder");
    if (::stat(path.c_str(), &info) != 0)
    {
        // Nothing there yet is the good case of a new file; other errors, such as a folder that
        // may not be searched, are reported.
        if (errno == ENOENT)
            return Status::Ok();
        return Status::Failure(path.string() + ": " + ErrnoText());
    }
    if (S_ISDIR(info.st_mode))
        return Status::Failure(path.string() + ": is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        return Status::Failure(path.string()
                               + ": is a device, FIFO or socket, not a regular file; it is not replaced");
    return Status::Ok();
}

Status Files::WriteAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned newFileMode)
{
    if (Status writable = CheckWritable(path); !writable)
        return writable;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path()
                                                                : std::filesystem::path(".");
    // A unique temporary name in the same folder, so the rename stays within
    // one file system and is atomic.
    static std::atomic<unsigned> counter{0};
    // For "save.db" in process 1234 the first name is ".save.db.tmp-1234-0". The process id keeps
    // running programs apart and the counter keeps calls within one program apart.
    // RemoveLeftoverTemporaries parses this form, so change both together.
    const std::filesystem::path temporary =
        folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-"
                  + std::to_string(counter.fetch_add(1)));

    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    // It stays unset for a new file, which then keeps the mode given at the open.
    std::optional<mode_t> keptMode;
    if (struct stat old {}; ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        keptMode = old.st_mode & 07777; // a replaced file keeps its permissions

    // O_EXCL makes the open fail if the name is already taken, rather than write into a file that
    // is not ours.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                             static_cast<mode_t>(newFileMode & 0777)));
    if (fd.Get() < 0)
        return Status::Failure(path.string() + ": cannot create a temporary file: " + ErrnoText());

    auto fail = [&](const std::string& what) {
        // The message is built before the unlink, which could overwrite errno. The descriptor is
        // closed by its destructor.
        const std::string message = path.string() + ": " + what + ": " + ErrnoText();
        ::unlink(temporary.c_str());
        return Status::Failure(message);
    };
    if (!WriteFully(fd.Get(), bytes))
        return fail("write failed");
    // Unlike the mode passed to open, this one is not cut by the umask, so the old permissions
    // come back exactly.
    if (keptMode && ::fchmod(fd.Get(), *keptMode) != 0)
        return fail("cannot set permissions");
    // The content must reach the disk before the rename; otherwise a crash could leave the final
    // name on a file whose data was never stored.
    if (::fsync(fd.Get()) != 0)
        return fail("fsync failed");
    if (!fd.Close())
        return fail("close failed");
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("rename failed");

    // Make the rename itself durable.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file already stands at the path and the temporary name is gone, so there is nothing
    // to unlink; the failure says that the rename may not outlast a crash.
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0)
        return Status::Failure(path.string() + ": written, but the folder fsync failed: "
                               + ErrnoText());
    return Status::Ok();
}

int Files::RemoveLeftoverTemporaries(const std::filesystem::path& folder)
{
    // The first group captures the process id: "1234" in ".save.db.tmp-1234-0".
    static const std::regex kTemporary(R"(^\..+\.tmp-([0-9]+)-[0-9]+$)");
    int removed = 0;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and the result is 0.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        if (!std::regex_match(name, match, kTemporary) || !entry.is_regular_file(error))
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves that
        // it is gone; a refusal such as EPERM means that it runs under another user.
        const long pid = std::strtol(match[1].str().c_str(), nullptr, 10);
        // A writer still running (or a process we may not signal) keeps its file.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

Expected<std::filesystem::path> Files::ResolveInside(const std::filesystem::path& folder,
                                                     std::string_view name)
{
    using Result = Expected<std::filesystem::path>;
    // NUL bytes are shown as "?" so that the message can be printed in full.
    auto refuse = [&](const char* why) {
        std::string shown(name);
        for (char& c : shown)
            if (c == '\0')
                c = '?';
        return Result::Failure("name \"" + shown + "\" refused: " + why);
    };
    // Must come first: front() and back() below are undefined on an empty name.
    if (name.empty())
        return refuse("empty");
    if (name.find('\0') != std::string_view::npos)
        return refuse("contains a NUL byte");
    if (name.front() == '/')
        return refuse("absolute path");
    if (name.back() == '/')
        return refuse("names a folder");

    const std::filesystem::path relative(name);
    // Refuses "a/../b" too, although it would stay inside. This has to look at the name as given,
    // since normalising would fold such parts away.
    for (const std::filesystem::path& part : relative)
        if (part == "..")
            return refuse("leaves its folder");
    // "cache/./config.bin" becomes "cache/config.bin", while "cache/." becomes "cache/", which has
    // no file name and is refused.
    const std::filesystem::path normal = relative.lexically_normal();
    if (normal.empty() || normal == "." || !normal.has_filename())
        return refuse("names a folder");
    return folder / normal;
}
