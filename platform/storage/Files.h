#pragma once
/// Whole-file reading with a size bound, atomic replacement, and confinement
/// of outside names (downloads, cache names, resource names) to a folder.

#include "platform/storage/Expected.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class Files
{
public:
    /// Default bound for ReadAll: larger files are refused, not read.
    static constexpr std::uintmax_t kDefaultMaxReadBytes = 64u * 1024u * 1024u;

    /// Reads the whole file as bytes. Fails with "<path>: <what>" when it is
    /// missing, unreadable, not a regular file or larger than `maxBytes`.
    static Expected<std::string> ReadAll(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = kDefaultMaxReadBytes);

    /// Whether WriteAtomic could put a file at `path`: its folder exists and
    /// `path` is absent or a regular file. A folder, device, FIFO or socket
    /// there is refused ("<path>: <why>"), so a writer never replaces one.
    /// Writers call it before long work whose result would otherwise be lost.
    static Status CheckWritable(const std::filesystem::path& path);

    /// The one way this program writes a file. Replaces `path` with `bytes`
    /// so that a reader (or a crash at any moment) sees either the old file or
    /// the new one, never a mix: writes a temporary file in the same folder,
    /// fsyncs it, renames it over `path` and fsyncs the folder. Refuses what
    /// CheckWritable refuses; on any failure the old file is kept and no
    /// temporary file is left. A replaced file keeps its permissions; a new
    /// one gets `newFileMode` less the umask (0600: private to the user;
    /// 0666 for files the user shares, such as pictures and tool output).
    static Status WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                              unsigned newFileMode = 0600);

    /// Removes the temporary files WriteAtomic left in `folder` when a process was killed
    /// between creating and renaming one (".<name>.tmp-<pid>-<n>" of a process that no longer
    /// runs). A live writer's temporaries are kept. Returns how many were removed.
    static int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

    /// Resolves `name` (a relative path such as "cache/config.bin") inside
    /// `folder`. Refuses an empty name, an absolute name, any ".." part, a NUL
    /// byte, and a name that ends in a folder; the refusal message names the
    /// name. The check is lexical: it does not touch the file system.
    static Expected<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                                         std::string_view name);
};
