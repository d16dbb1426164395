/*
 * Gives a test its own directory for as long as a TempFolder lives, with operator/ to name files
 * in it and WriteFile and ReadFile to move whole byte strings to and from disk.
 */
#pragma once
// A fresh folder under the system temporary folder, removed with its content.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards;
        // on failure _path stays empty and the destructor removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "inkfish-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            _path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the folder while the first object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
