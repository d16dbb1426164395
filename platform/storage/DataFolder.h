#pragma once
/// The persistent data folder where saves, caches and the log live:
/// `$XDG_DATA_HOME/inkfish`, else `~/.local/share/inkfish`, unless the app
/// set an override (the `--data-dir DIR` flag). Main thread only.

#include "platform/storage/Expected.h"

#include <filesystem>

class DataFolder
{
public:
    /// The folder in use: the override when one is set, else the default.
    /// Does not create it; empty when no home folder can be found.
    static std::filesystem::path Path();
    /// The default folder from the environment, ignoring any override.
    /// A relative `$XDG_DATA_HOME` is ignored, as the XDG rules require.
    static std::filesystem::path DefaultPath();
    /// Uses `folder` (made absolute against the current working folder)
    /// instead of the default from now on; an empty path clears the override.
    /// Called by the app for `--data-dir` and by tests.
    static void SetOverride(const std::filesystem::path& folder);

    /// Creates the folder (and missing parents) with mode 0700 if it does
    /// not exist yet, and returns its path, or a message saying why not.
    static Expected<std::filesystem::path> Ensure();

    /// The log file inside the folder ("inkfish.log").
    static std::filesystem::path LogFilePath();
    /// The settings database inside the folder ("settings.db").
    static std::filesystem::path SettingsFilePath();
};
