#pragma once
/// 128-bit random identifiers (RFC 9562 version 4), written as 32 lowercase
/// hexadecimal digits in groups 8-4-4-4-12: "3f2b6c1e-9a4d-4b7e-8c21-0d5e6f7a8b9c".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RandomSource;

class Uuid
{
public:
    /// The nil id (all zero bits).
    Uuid() = default;

    /// A new random id from the operating system's random device, so ids made
    /// on different machines or runs do not repeat even under the same game seed.
    static Uuid Generate();
    /// A new random id drawn from `source` (reproducible; for tests and tools).
    static Uuid Generate(RandomSource& source);
    /// Generate().ToString().
    static std::string NewText() { return Generate().ToString(); }

    /// Reads the 8-4-4-4-12 form (either letter case); none for anything else.
    static std::optional<Uuid> Parse(std::string_view text);
    /// True when `text` is the lowercase 8-4-4-4-12 form of a version 4 id.
    static bool IsVersion4Text(std::string_view text);

    /// The lowercase 8-4-4-4-12 text.
    std::string ToString() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return _bytes; }
    /// The version field (4 for generated ids).
    int Version() const { return _bytes[6] >> 4; }

    friend bool operator==(const Uuid&, const Uuid&) = default;

private:
    static Uuid FromRandomWords(const std::array<std::uint32_t, 4>& words);
    std::array<std::uint8_t, 16> _bytes{};
};
