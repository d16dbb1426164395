/*
 * Turns a JSON tree into checked cache bytes and back. Encode writes the magic at offset 0, the
 * version at 4, the payload length at 8 and the checksum at 12, followed by the CBOR payload.
 * Decode tests these fields before it parses, so damage is normally reported before the CBOR
 * reader sees it. Save and Load add the file access and return library exceptions as failures.
 */
#include "platform/json/JsonCache.h"

#include "platform/json/internal/DepthLimitedBuilder.h"

#include "platform/storage/Files.h"

#include <array>
#include <cstring>
#include <vector>

namespace
{
// An array of four characters without a terminator, so sizeof gives exactly the bytes to write and
// compare.
constexpr char kMagic[4] = {'I', 'F', 'C', '1'};

void PutU32(std::string& out, std::uint32_t value)
{
    // Shifting fixes the byte order on every host: 0x00000102 is written as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Starts from the highest byte, undoing PutU32. The unsigned cast keeps bytes from 0x80 up
    // from sign-extending over the others. The caller must ensure that four bytes exist at the
    // offset.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n)
    {
        std::uint32_t c = n;
        // Works out the effect of one byte's eight bits in advance. For n = 128, seven shifts
        // leave 1 and the eighth step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
} // namespace

std::uint32_t JsonCache::Crc32(std::string_view bytes)
{
    // Table-driven, one byte per step.
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    // Starting from all ones makes leading zero bytes change the result; empty input gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string JsonCache::Encode(const JsonValue& tree)
{
    const std::vector<std::uint8_t> cbor = JsonValue::to_cbor(tree);
    const std::string_view payload(reinterpret_cast<const char*>(cbor.data()), cbor.size());
    std::string bytes;
    bytes.reserve(kHeaderBytes + payload.size());
    bytes.append(kMagic, sizeof kMagic);
    PutU32(bytes, kFormatVersion);
    PutU32(bytes, static_cast<std::uint32_t>(payload.size()));
    PutU32(bytes, Crc32(payload));
    bytes.append(payload);
    return bytes;
}

Expected<JsonValue> JsonCache::Decode(std::string_view bytes, std::string_view name)
{
    auto fail = [&](const std::string& what) {
        return Expected<JsonValue>::Failure("cache " + std::string(name) + ": " + what);
    };
    // The fixed-offset reads and the substr below rely on this check.
    if (bytes.size() < kHeaderBytes)
        return fail("truncated header (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return fail("bad magic (not a cache file)");
    // Checked before the remaining fields, since another version might lay them out differently.
    const std::uint32_t version = GetU32(bytes, 4);
    if (version != kFormatVersion)
        return fail("unsupported format version " + std::to_string(version));
    const std::uint32_t length = GetU32(bytes, 8);
    const std::string_view payload = bytes.substr(kHeaderBytes);
    // The length must match exactly: a 90-byte file has 74 payload bytes, so a stated length of 80
    // is reported as truncated.
    if (payload.size() < length)
        return fail("truncated payload (" + std::to_string(payload.size()) + " of "
                    + std::to_string(length) + " bytes)");
    if (payload.size() > length)
        return fail("bad length (" + std::to_string(payload.size() - length)
                    + " bytes after the payload)");
    if (Crc32(payload) != GetU32(bytes, 12))
        return fail("checksum mismatch");
    try
    {
        // Strict: the payload must be exactly one CBOR item.
        JsonValue tree;
        JsonInternal::DepthLimitedBuilder builder(tree);
        const bool parsed = JsonValue::sax_parse(payload.begin(), payload.end(), &builder,
                                                 nlohmann::json::input_format_t::cbor, true);
        // Asked before the parse result, because a depth stop also makes sax_parse return false
        // and would otherwise get the vaguer message.
        if (builder.TooDeep())
            return fail("payload nested deeper than " + std::to_string(JsonInternal::kMaxJsonDepth) + " levels");
        if (!parsed)
            return fail("payload does not parse");
        return tree;
    }
    catch (const nlohmann::json::exception& error)
    {
        return fail(std::string("payload does not parse: ") + error.what());
    }
}

Status JsonCache::Save(const std::filesystem::path& path, const JsonValue& tree)
{
    std::string bytes;
    try
    {
        bytes = Encode(tree);
    }
    catch (const nlohmann::json::exception& error)
    {
        return Status::Failure("cache " + path.string() + ": cannot encode: " + error.what());
    }
    // Encode narrows the length to 32 bits, so an oversized payload must be refused before it is
    // written. The second bound is the limit Load reads with, so Save does not produce a file that
    // Load would refuse for its size.
    if (bytes.size() - kHeaderBytes > 0xFFFFFFFFu || bytes.size() > kMaxFileBytes)
        return Status::Failure("cache " + path.string() + ": tree too large to cache");
    Status written = Files::WriteAtomic(path, bytes);
    if (!written)
        return Status::Failure("cache " + written.Error());
    return Status::Ok();
}

Expected<JsonValue> JsonCache::Load(const std::filesystem::path& path)
{
    Expected<std::string> bytes = Files::ReadAll(path, kMaxFileBytes);
    if (!bytes)
        return Expected<JsonValue>::Failure("cache " + bytes.Error());
    return Decode(bytes.Value(), path.string());
}
