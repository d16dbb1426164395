/*
 * Loads a JSON document through a row of checks (existence, file type, size, readability, syntax)
 * whose failure messages start with the file label. Parser exceptions end here: their text is
 * shortened and their byte position becomes a line number. The remaining functions serve the
 * callers around that document, resolving paths written in it, wording value types, converting
 * floats and saving text. No state is kept between calls.
 */
#include "recognition/assets/internal/JsonFile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/storage/Files.h"
#include "recognition/assets/GlyphAssets.h"

namespace Scrivio::InkMatch::internal
{

std::string FileLabel(const std::filesystem::path& path)
{
    std::filesystem::path normal = path.lexically_normal();
    if (normal.filename().empty() && normal.has_parent_path())
        normal = normal.parent_path(); // "folder/" names the folder
    // A root such as "/" has no file name even after the step up, so the whole path serves as the
    // label.
    const std::string name = normal.filename().string();
    return name.empty() ? path.string() : name;
}

namespace
{
// nlohmann reports "[json.exception.parse_error.101] parse error at line 3, column 5: detail";
// keep only the detail, the line is reported separately.
std::string ParseErrorDetail(const std::string& what)
{
    const std::size_t column = what.find("column ");
    if (column != std::string::npos)
    {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos)
            return what.substr(colon + 2);
    }
    // A message without a column part loses just its bracketed prefix; one without a bracket is
    // kept whole.
    const std::size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

int LineOfByte(const std::string& text, std::size_t byte)
{
    // nlohmann's byte position is one past the offending character.
    const std::size_t end = byte == 0 ? 0 : std::min(byte - 1, text.size());
    int line = 1;
    for (std::size_t k = 0; k < end; ++k)
    {
        if (text[k] == '\n')
            ++line;
    }
    return line;
}
} // namespace

Expected<nlohmann::json> ReadJsonFile(const std::filesystem::path& path)
{
    using Result = Expected<nlohmann::json>;
    const std::string label = FileLabel(path);
    // The error_code overloads report problems through ec instead of throwing.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return Result::Failure(label + ": file not found");
    if (!std::filesystem::is_regular_file(status))
        return Result::Failure(label + ": not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return Result::Failure(label + ": cannot read the file size");
    // The bound is tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxAssetFileBytes)
        return Result::Failure(label + ": file is larger than " + std::to_string(kMaxAssetFileBytes) + " bytes");

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result::Failure(label + ": cannot open the file");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken sets eof and fail together. That counts as a
    // short read, not an error, and the resize below drops the unfilled tail.
    if (!in && !in.eof())
        return Result::Failure(label + ": cannot read the file");
    text.resize(static_cast<std::size_t>(in.gcount()));

    try
    {
        return Result(nlohmann::json::parse(text));
    }
    catch (const nlohmann::json::parse_error& e)
    {
        return Result::Failure(label + ": line " + std::to_string(LineOfByte(text, e.byte)) +
                               ": JSON parse error: " + ParseErrorDetail(e.what()));
    }
    catch (const std::exception& e)
    {
        return Result::Failure(label + ": JSON parse error: " + ParseErrorDetail(e.what()));
    }
}

// Works on the text of the path alone: the file system is not consulted, so the target need not
// exist.
Expected<std::filesystem::path> ResolveAssetPath(const std::string& written,
                                                    const std::filesystem::path& baseDirectory)
{
    using Result = Expected<std::filesystem::path>;
    if (written.empty())
        return Result::Failure("empty path");
    // c_str() ends the quoted text at the first NUL, so the message shows the part before it.
    if (written.find('\0') != std::string::npos)
        return Result::Failure("path '" + std::string(written.c_str()) + "...' holds a NUL character");
    const std::filesystem::path relative(written);
    // On Windows "C:x" and "\x" are not absolute, yet joining them could discard part or all of
    // baseDirectory. The root name and root directory are therefore tested separately.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return Result::Failure("path '" + written + "' is absolute; paths are relative to the file");
    return Result((baseDirectory / relative).lexically_normal());
}

nlohmann::json FloatToJson(float value)
{
    char buffer[32];
    // Widening 0.1f directly would print as 0.10000000149011612; going through the text "0.1"
    // stores the double that prints as 0.1. to_chars writes no terminator, so the string is built
    // from the end pointer before strtod reads it.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // The shortest decimal form of the float, read back as a double, prints as that form and
    // converts back to the same float.
    return nlohmann::json(std::strtod(std::string(buffer, result.ptr).c_str(), nullptr));
}

std::string Describe(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    // Signed, unsigned and floating-point numbers are separate types in the library and share this
    // wording.
    default:
        return "a number";
    }
}

std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& text)
{
    // Shared with other readers of the files, like any document the user keeps.
    const Status written = Files::WriteAtomic(path, text, 0666);
    if (written)
        return {};
    // The caller names the file itself.
    const std::string prefix = path.string() + ": ";
    const std::string& error = written.Error();
    // rfind with position 0 is a starts-with test; an error without the prefix passes through
    // unchanged.
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

} // namespace Scrivio::InkMatch::internal
