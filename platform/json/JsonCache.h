#pragma once
/// The binary form of a JSON tree for cache files: a 16-byte header followed
/// by the tree's CBOR encoding. The header is the magic "IFC1", the format
/// version, the payload length and the CRC-32 of the payload (each a 32-bit
/// little-endian number), so a truncated or damaged file is detected instead
/// of read back as a wrong value.

#include "platform/json/Json.h"
#include "platform/storage/Expected.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class JsonCache
{
public:
    static constexpr std::uint32_t kFormatVersion = 1;
    static constexpr std::size_t kHeaderBytes = 16;
    /// Cache files larger than this are refused when loading.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

    /// Writes `tree` to `path`, replacing any old file atomically.
    /// Fails with "cache <path>: <what>".
    static Status Save(const std::filesystem::path& path, const JsonValue& tree);
    /// Reads the tree back with every value's kind (null, bool, integer,
    /// float, string, array, object). Fails with "cache <path>: <what>" when
    /// the file is missing, truncated, or has a bad magic, version, length,
    /// checksum or payload, or nests deeper than 256 levels; the caller then
    /// logs and replaces it.
    static Expected<JsonValue> Load(const std::filesystem::path& path);

    /// The file bytes for `tree` (header and payload).
    static std::string Encode(const JsonValue& tree);
    /// The tree from file bytes; `name` goes into the failure message.
    static Expected<JsonValue> Decode(std::string_view bytes, std::string_view name);

    /// CRC-32 (IEEE 802.3, reflected polynomial 0xEDB88320) of `bytes`.
    static std::uint32_t Crc32(std::string_view bytes);
};
