#pragma once
/// Built-in resources from the content folder, by name without extension:
/// `Resources::LoadText("config")` reads content/config.json (or .txt).
/// The content folder is `<exe dir>/content`, else
/// `<exe dir>/../share/inkfish/content`, unless a test set another one.

#include "platform/storage/Expected.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

class Resources
{
public:
    /// The content folder in use; empty when none was found.
    static std::filesystem::path ContentFolder();
    /// Uses `folder` as the content folder (tests); empty restores the search.
    static void SetContentFolder(const std::filesystem::path& folder);

    /// Reads the text resource `name` (".json" first, then ".txt"). Fails with
    /// a message naming the resource when it is missing, unreadable or when
    /// `name` would leave the content folder.
    static Expected<std::string> LoadText(std::string_view name);

    /// The path of the picture `name` (".png" first, then ".svg"), for the
    /// backend to decode. Fails like LoadText.
    static Expected<std::filesystem::path> FindPicture(std::string_view name);

    /// The first existing regular file `name` + one of `extensions` (each with
    /// its dot) inside the content folder.
    static Expected<std::filesystem::path> Find(std::string_view name,
                                                std::initializer_list<std::string_view> extensions);
};
