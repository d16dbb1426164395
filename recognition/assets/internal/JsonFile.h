#pragma once
// Shared helpers of the asset readers: bounded file reading, JSON parsing with line numbers,
// confined relative paths and float formatting.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/Expected.h"

namespace Scrivio::InkMatch::internal
{

/// The label a message starts with: the file name.
std::string FileLabel(const std::filesystem::path& path);
/// The parsed document, or "<file>: ..." naming what went wrong (missing, too large, syntax).
Expected<nlohmann::json> ReadJsonFile(const std::filesystem::path& path);
/// A path written inside an asset, resolved against `baseDirectory`; an error message (without
/// the file label) for an empty or absolute path or one holding NUL.
Expected<std::filesystem::path> ResolveAssetPath(const std::string& written,
                                                    const std::filesystem::path& baseDirectory);
/// A JSON number holding the float exactly as its shortest round-trip decimal form reads.
nlohmann::json FloatToJson(float value);
/// The JSON type of a value in words ("a string", "an array", ...).
std::string Describe(const nlohmann::json& value);
/// Writes text to path with the program's atomic writer (Files::WriteAtomic): the old file is
/// replaced only by a complete new one, and a folder or special file there is refused. Returns
/// an error message (without the label) or empty.
std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

} // namespace Scrivio::InkMatch::internal
