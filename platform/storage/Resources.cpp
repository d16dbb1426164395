/*
 * Turns a resource name into a path below one folder and, for text, into the file's contents. A
 * folder given to SetContentFolder wins; otherwise the place is worked out from the running
 * executable and remembered for the process. LoadText and FindPicture both go through Find and
 * differ in the extensions they pass, whose order decides which file wins when several share a
 * name.
 */
#include "platform/storage/Resources.h"

#include "platform/storage/Files.h"

#include <system_error>

namespace
{
// An empty path means no override. Returned by reference so that setter and reader share one
// object.
std::filesystem::path& ContentOverride()
{
    static std::filesystem::path folder;
    return folder;
}

// An error counts as no, so a missing candidate is skipped without an exception.
bool IsFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::filesystem::path SearchContentFolder()
{
    std::error_code error;
    // The Linux link to the running binary, so the result does not depend on the working
    // directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path exeDir = exe.parent_path();
    // The build tree links bin/content to the repository's content/; an
    // installed program finds it under the prefix's share folder.
    for (const std::filesystem::path& candidate :
         {exeDir / "content", (exeDir / ".." / "share" / "inkfish" / "content").lexically_normal()})
        if (IsFolder(candidate))
            return candidate;
    return {};
}

std::string Tried(std::initializer_list<std::string_view> extensions)
{
    std::string text;
    for (std::string_view extension : extensions)
    {
        if (!text.empty())
            text += ", ";
        text += extension;
    }
    return text;
}
} // namespace

std::filesystem::path Resources::ContentFolder()
{
    if (!ContentOverride().empty())
        return ContentOverride();
    // Searched once, at the first call without an override; an empty result is remembered too.
    static const std::filesystem::path found = SearchContentFolder();
    return found;
}

void Resources::SetContentFolder(const std::filesystem::path& folder)
{
    ContentOverride() = folder;
}

Expected<std::filesystem::path> Resources::Find(std::string_view name,
                                                std::initializer_list<std::string_view> extensions)
{
    using Result = Expected<std::filesystem::path>;
    const std::filesystem::path folder = ContentFolder();
    if (folder.empty())
        return Result::Failure("resource \"" + std::string(name)
                               + "\": no content folder found next to the executable");
    // The bare name is checked first: "" + ".json" would name a hidden file.
    if (Expected<std::filesystem::path> bare = Files::ResolveInside(folder, name); !bare)
        return Result::Failure("resource: " + bare.Error());
    for (std::string_view extension : extensions)
    {
        std::string file(name);
        file += extension;
        // A refused path ends the search with an error; one that is merely no regular file moves
        // on to the next extension.
        Expected<std::filesystem::path> path = Files::ResolveInside(folder, file);
        if (!path)
            return Result::Failure("resource: " + path.Error());
        std::error_code error;
        if (std::filesystem::is_regular_file(path.Value(), error))
            return path;
    }
    return Result::Failure("resource \"" + std::string(name) + "\": not found in "
                           + folder.string() + " (tried " + Tried(extensions) + ")");
}

Expected<std::string> Resources::LoadText(std::string_view name)
{
    Expected<std::filesystem::path> path = Find(name, {".json", ".txt"});
    if (!path)
        return Expected<std::string>::Failure(path.Error());
    Expected<std::string> text = Files::ReadAll(path.Value());
    if (!text)
        return Expected<std::string>::Failure("resource \"" + std::string(name) + "\": "
                                              + text.Error());
    return text;
}

Expected<std::filesystem::path> Resources::FindPicture(std::string_view name)
{
    return Find(name, {".png", ".svg"});
}
