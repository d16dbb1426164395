/*
 * Works out where the data folder is and creates it on request. Path prefers the override held in
 * one static variable and otherwise asks the environment anew through DefaultPath, so nothing
 * found there is cached. An empty path means "none" throughout: no override, or no home folder.
 * Only Ensure touches the disk to create anything; the file path methods just build names.
 */
#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* kFolderName = "inkfish";
constexpr mode_t kFolderMode = 0700; // saves are the child's own: owner only

// The one shared state of this file, written by SetOverride and read by Path. Being local to the
// function, it is built on first use.
std::filesystem::path& OverrideFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    // No usable $HOME (a service account, say): ask the user database.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr
                                                  && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}
} // namespace

std::filesystem::path DataFolder::DefaultPath()
{
    // "/data" gives "/data/inkfish"; a relative "data" is passed over and the home folder is used.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / kFolderName;
    const std::filesystem::path home = HomeFolder();
    if (home.empty())
        return {};
    return home / ".local" / "share" / kFolderName;
}

std::filesystem::path DataFolder::Path()
{
    if (!OverrideFolder().empty())
        return OverrideFolder();
    return DefaultPath();
}

void DataFolder::SetOverride(const std::filesystem::path& folder)
{
    // Made absolute now, so a later change of working folder cannot move
    // the saves.
    std::error_code error;
    // An empty path skips the conversion, so that it still clears the override. If the conversion
    // fails, the folder is kept as it was given.
    const std::filesystem::path absolute = folder.empty() ? folder : std::filesystem::absolute(folder, error);
    OverrideFolder() = error ? folder : absolute.lexically_normal();
}

Expected<std::filesystem::path> DataFolder::Ensure()
{
    const std::filesystem::path folder = Path();
    if (folder.empty())
        return Expected<std::filesystem::path>::Failure(
            "data folder: no home folder found (set XDG_DATA_HOME or pass --data-dir)");

    // Create each missing component with mode 0700, parents included, as the
    // XDG base directory rules ask for the folders they create.
    std::filesystem::path current;
    for (const std::filesystem::path& part : folder)
    {
        current /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b" in turn. A folder that already exists keeps
        // its mode. EEXIST also comes back for a plain file, so the last component is checked
        // after the loop.
        if (mkdir(current.c_str(), kFolderMode) == 0 || errno == EEXIST)
            continue;
        return Expected<std::filesystem::path>::Failure(
            "data folder " + folder.string() + ": cannot create " + current.string() + ": "
            + std::strerror(errno));
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Expected<std::filesystem::path>::Failure("data folder " + folder.string()
                                                        + ": exists but is not a folder");
    return folder;
}

std::filesystem::path DataFolder::LogFilePath()
{
    return Path() / "inkfish.log";
}

std::filesystem::path DataFolder::SettingsFilePath()
{
    return Path() / "settings.db";
}
