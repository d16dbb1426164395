/*
 * Checks that a JSON tree saved by JsonCache comes back with the same values and kinds, and that a
 * damaged file is refused with an error naming the file and the cause. SampleTree supplies the
 * data, WithHeader wraps any bytes in a correct header, and ExpectSameTree compares what was
 * loaded. HeaderLayout works on the bytes from Encode alone; the other tests write real files in a
 * TempFolder.
 */
#include "platform/json/JsonCache.h"

#include "tests/platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The values are ones a careless conversion would change. 9007199254740993 is 2^53 + 1, which a
// double cannot hold, 18446744073709551615 is above the signed 64-bit range, 1.0 must not turn
// into the integer 1, and "007" must stay text.
JsonValue SampleTree()
{
    return JsonValue::parse(R"({
        "null": null, "yes": true, "no": false,
        "zero": 0, "negative": -5, "big": 9007199254740993, "unsignedMax": 18446744073709551615,
        "one": 1.0, "tenth": 0.1, "negativeZero": -0.0, "tiny": 1e-300,
        "code": "007", "empty": "", "unicode": "\u00e9\u00e8 \ud83d\udc1f",
        "list": [1, 1.5, "1", null, [], {}, [[true]]],
        "nested": {"a": {"b": {"c": [0, {"d": -1}]}}},
        "emptyObject": {}, "emptyList": []
    })");
}

/// The kind of a value; signed and unsigned integers are one kind (CBOR
/// stores a non-negative integer without its C++ signedness).
std::string KindOf(const JsonValue& value)
{
    // This test has to come first: type_name() answers "number" for integers and floats alike, so
    // without it 1 and 1.0 would count as the same kind.
    if (value.is_number_integer())
        return "integer";
    return value.type_name();
}

/// A correct header in front of `payload`.
std::string WithHeader(const std::string& payload)
{
    std::string bytes = "IFC1";
    // Each of the three words is written low byte first, so a payload of 3 bytes gives the size 03
    // 00 00 00. Four magic bytes and three words make a 16-byte header.
    for (std::uint32_t value : {JsonCache::kFormatVersion, static_cast<std::uint32_t>(payload.size()),
                                JsonCache::Crc32(payload)})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    return bytes + payload;
}

/// Compares two trees value by value and kind by kind, naming the first difference.
void ExpectSameTree(const JsonValue& expected, const JsonValue& actual, const std::string& where = "$")
{
    // A failed ASSERT leaves only this call, so the caller still goes on to the next sibling.
    // Stopping here keeps the code below from reading `actual` as a kind it does not have.
    ASSERT_EQ(KindOf(expected), KindOf(actual)) << "kind differs at " << where;
    if (expected.is_structured())
    {
        // With equal sizes, finding each expected key in `actual` also proves that `actual` has no
        // extra ones.
        ASSERT_EQ(expected.size(), actual.size()) << "size differs at " << where;
        if (expected.is_object())
            for (const auto& [key, value] : expected.items())
            {
                // Must come before the lookup below: operator[] on a const object requires the key
                // to exist.
                ASSERT_TRUE(actual.contains(key)) << "missing " << where << "." << key;
                ExpectSameTree(value, actual[key], where + "." + key);
            }
        else
            for (std::size_t i = 0; i < expected.size(); ++i)
                ExpectSameTree(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
    }
    else if (expected.is_number_float())
    {
        const double e = expected.get<double>();
        const double a = actual.get<double>();
        // -0.0 and 0.0 compare equal, so a lost sign would pass the value check; it needs its own.
        EXPECT_EQ(std::signbit(e), std::signbit(a)) << "sign differs at " << where;
        EXPECT_EQ(e, a) << "value differs at " << where;
    }
    else
        EXPECT_EQ(expected, actual) << "value differs at " << where;
}
} // namespace

TEST(JsonCache, RoundTripKeepsEveryValueAndKind)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "config.cache";
    const JsonValue tree = SampleTree();
    ASSERT_TRUE(JsonCache::Save(file, tree));
    Expected<JsonValue> loaded = JsonCache::Load(file);
    ASSERT_TRUE(loaded) << loaded.Error();
    ExpectSameTree(tree, loaded.Value());
    EXPECT_TRUE(loaded.Value()["one"].is_number_float());
    EXPECT_EQ(loaded.Value()["big"].get<std::int64_t>(), 9007199254740993);

    // Roots that are not objects. A failed load turns into the string "not loaded", which differs
    // from all four, including the string "x", so it cannot pass as a match.
    for (const JsonValue& scalar : {JsonValue(nullptr), JsonValue(3), JsonValue("x"), JsonValue::array()})
    {
        SCOPED_TRACE(scalar.dump());
        ASSERT_TRUE(JsonCache::Save(file, scalar));
        ExpectSameTree(scalar, JsonCache::Load(file).ValueOr(JsonValue("not loaded")));
    }
}

TEST(JsonCache, HeaderLayout)
{
    const std::string bytes = JsonCache::Encode(JsonValue {{"a", 1}});
    // Fatal, because the header offsets and the substr below need at least that many bytes.
    ASSERT_GT(bytes.size(), JsonCache::kHeaderBytes);
    EXPECT_EQ(bytes.substr(0, 4), "IFC1");
    // Reads four bytes, low byte first. The cast to unsigned char comes first because a negative
    // char would be sign-extended and fill the upper bytes with ones.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]))
             | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8
             | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16
             | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    const std::string payload = bytes.substr(JsonCache::kHeaderBytes);
    EXPECT_EQ(u32(4), JsonCache::kFormatVersion);
    EXPECT_EQ(u32(8), payload.size());
    EXPECT_EQ(u32(12), JsonCache::Crc32(payload));
    // The standard CRC-32 check value.
    EXPECT_EQ(JsonCache::Crc32("123456789"), 0xCBF43926u);
}

TEST(JsonCache, EveryDamageIsDetected)
{
    const std::string good = JsonCache::Encode(SampleTree());
    struct Row
    {
        std::string name;
        std::string bytes;
        const char* what;
    };
    // `what` is text the error must contain. Fewer bytes than the header announces is a truncated
    // payload, more is a bad length. The JSON text is 24 bytes, longer than the 16-byte header, so
    // it gets as far as the magic check.
    std::vector<Row> rows = {
        {"empty file", "", "truncated header"},
        {"three bytes", good.substr(0, 3), "truncated header"},
        {"header only", good.substr(0, JsonCache::kHeaderBytes), "truncated payload"},
        {"half the payload", good.substr(0, JsonCache::kHeaderBytes + (good.size() - 16) / 2), "truncated payload"},
        {"last byte missing", good.substr(0, good.size() - 1), "truncated payload"},
        {"a byte appended", good + '\0', "bad length"},
        {"bad magic", "XFC1" + good.substr(4), "bad magic"},
        {"JSON text instead", "{\"a\": 1, \"b\": [1, 2, 3]}", "bad magic"},
    };
    std::string version = good;
    // Byte 4 is the low byte of the version. The row only makes sense while kFormatVersion is not
    // 2 itself, so raising the version means changing this number too.
    version[4] = 2;
    rows.push_back({"future version", version, "version 2"});
    std::string length = good;
    // The header now announces one byte less than the file holds, so one byte is left over.
    length[8] = static_cast<char>(length[8] - 1);
    rows.push_back({"length one short", length, "bad length"});
    std::string crc = good;
    // Byte 12 starts the stored checksum; here the payload is intact and the header is wrong.
    crc[12] = static_cast<char>(crc[12] ^ 0x01);
    rows.push_back({"checksum bit flipped", crc, "checksum mismatch"});
    // One flipped bit anywhere in the payload.
    for (std::size_t at = JsonCache::kHeaderBytes; at < good.size(); ++at)
    {
        std::string flipped = good;
        // The flipped bit moves with the offset: bit 0 at offset 16, bit 1 at 17, and bit 0 again
        // at 24. A CRC-32 catches any single flipped bit, so no row may get through to the CBOR
        // parser.
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        rows.push_back({"payload bit flipped at " + std::to_string(at), flipped, "checksum mismatch"});
    }
    // A valid header around a payload that is not CBOR.
    rows.push_back({"payload not CBOR", WithHeader("\xff\xff\x1c"), "payload does not parse"});
    // Arrays nested far deeper than any cache tree, with a valid header.
    rows.push_back({"nesting too deep", WithHeader(std::string(200000, '\x81') + '\0'), "nested deeper"});

    TempFolder folder;
    const std::filesystem::path file = folder / "damaged.cache";
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteFile(file, row.bytes);
        Expected<JsonValue> loaded = JsonCache::Load(file);
        ASSERT_FALSE(loaded) << "read as " << loaded.Value().dump();
        // rfind with start position 0 can only match at the front, so a result of 0 means "starts
        // with".
        EXPECT_EQ(loaded.Error().rfind("cache " + file.string() + ": ", 0), 0u) << loaded.Error();
        EXPECT_NE(loaded.Error().find(row.what), std::string::npos) << loaded.Error();
    }
}

TEST(JsonCache, MissingFileAndSaveFailureNameTheFile)
{
    TempFolder folder;
    const std::filesystem::path missing = folder / "missing.cache";
    Expected<JsonValue> loaded = JsonCache::Load(missing);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.Error().rfind("cache " + missing.string() + ": ", 0), 0u) << loaded.Error();

    // "no-folder" is not created, so there is nowhere to put the file and Save has to report it.
    const std::filesystem::path unwritable = folder / "no-folder" / "x.cache";
    Status saved = JsonCache::Save(unwritable, JsonValue {{"a", 1}});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.Error().rfind("cache " + unwritable.string() + ": ", 0), 0u) << saved.Error();
}

TEST(JsonCache, SaveReplacesTheOldTree)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "c.cache";
    ASSERT_TRUE(JsonCache::Save(file, SampleTree()));
    // The second tree is much smaller than the first. Bytes left over from the old file would make
    // the load fail with a bad length.
    ASSERT_TRUE(JsonCache::Save(file, JsonValue {{"version", 2}}));
    ExpectSameTree(JsonValue {{"version", 2}}, JsonCache::Load(file).ValueOr(nullptr));
}
