/*
 * Builds version 4 ids from four 32-bit words and converts ids to and from text. Both Generate
 * overloads pass their words to FromRandomWords, so they differ only in where the bits come from.
 * Parse accepts an id of whatever version, and IsVersion4Text adds the stricter checks by parsing
 * the text and writing it out again.
 */
#include "platform/engine/util/Uuid.h"

#include "platform/engine/util/Random.h"

#include <random>

namespace
{
// Offsets of the hyphens in the 36-character text form.
constexpr bool IsHyphenPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}
constexpr std::size_t kTextLength = 36;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

Uuid Uuid::FromRandomWords(const std::array<std::uint32_t, 4>& words)
{
    Uuid id;
    // Each word is spread low byte first, whatever the host byte order: 0x11223344 as the first
    // word gives bytes 44 33 22 11.
    for (std::size_t i = 0; i < 16; ++i)
        id._bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    // Version 4 in the high nibble of byte 6, variant 10xx in byte 8.
    id._bytes[6] = static_cast<std::uint8_t>((id._bytes[6] & 0x0F) | 0x40);
    id._bytes[8] = static_cast<std::uint8_t>((id._bytes[8] & 0x3F) | 0x80);
    return id;
}

Uuid Uuid::Generate()
{
    // One device per call keeps this free of shared state; ids are made rarely.
    std::random_device device;
    return FromRandomWords({device(), device(), device(), device()});
}

Uuid Uuid::Generate(RandomSource& source)
{
    // Braces evaluate their elements left to right, so the draws keep a fixed order and a repeated
    // sequence gives the same id.
    return FromRandomWords({source.NextUInt32(), source.NextUInt32(), source.NextUInt32(), source.NextUInt32()});
}

std::optional<Uuid> Uuid::Parse(std::string_view text)
{
    if (text.size() != kTextLength)
        return std::nullopt;
    Uuid id;
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < kTextLength; ++i)
    {
        if (IsHyphenPosition(i))
        {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        int value = HexValue(text[i]);
        if (value < 0)
            return std::nullopt;
        // The high digit comes first: "3f" stores 0x30, then ORs in 0x0F. This relies on the bytes
        // starting at zero.
        id._bytes[nibble / 2] = static_cast<std::uint8_t>(id._bytes[nibble / 2] | (nibble % 2 == 0 ? value << 4 : value));
        ++nibble;
    }
    return id;
}

bool Uuid::IsVersion4Text(std::string_view text)
{
    std::optional<Uuid> id = Parse(text);
    // Parse also takes uppercase digits; the comparison with ToString refuses them.
    return id && id->Version() == 4 && (id->_bytes[8] & 0xC0) == 0x80 && id->ToString() == text;
}

std::string Uuid::ToString() const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < 16; ++i)
    {
        // Here i counts bytes, not characters: two digits per byte put the hyphens at text offsets
        // 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kDigits[_bytes[i] >> 4]);
        text.push_back(kDigits[_bytes[i] & 0x0F]);
    }
    return text;
}
