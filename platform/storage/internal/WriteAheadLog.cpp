#include "platform/storage/internal/WriteAheadLog.h"

#include "platform/storage/Files.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

// The layouts read here are SQLite's documented file formats: the log is a
// 32-byte header and frames of a 24-byte header plus one page, all fields
// big-endian; each frame carries a running checksum over the header and
// every frame before it. The index begins with two copies of a 48-byte
// header in the machine's byte order, the count of committed frames
// ("mxFrame") among them, and the count already copied into the database
// ("nBackfill") at byte 96.
namespace
{
constexpr std::uint32_t kLogMagic = 0x377f0682; // low bit set: big-endian checksum words
constexpr std::uint32_t kLogVersion = 3007000;
constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMinPageBytes = 512;
constexpr std::uint32_t kMaxPageBytes = 65536;
constexpr std::uintmax_t kMaxLogBytes = 64u * 1024u * 1024u; // the store's log stays near 4 MB

constexpr std::size_t kIndexHeaderBytes = 48;
constexpr std::size_t kIndexChecksummedBytes = 40;
constexpr std::size_t kIndexBackfillOffset = 96;

std::uint32_t BigEndian32(const unsigned char* p)
{
    return (std::uint32_t {p[0]} << 24) | (std::uint32_t {p[1]} << 16) | (std::uint32_t {p[2]} << 8) | p[3];
}

std::uint32_t Native32(const unsigned char* p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

struct Checksum
{
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    bool operator==(const Checksum&) const = default;
};

/// SQLite's log checksum: a Fletcher-like sum over pairs of 32-bit words.
Checksum Extend(Checksum sum, const unsigned char* data, std::size_t bytes, bool bigEndianWords)
{
    for (std::size_t i = 0; i + 8 <= bytes; i += 8)
    {
        const std::uint32_t x0 = bigEndianWords ? BigEndian32(data + i) : Native32(data + i);
        const std::uint32_t x1 = bigEndianWords ? BigEndian32(data + i + 4) : Native32(data + i + 4);
        sum.s0 += x0 + sum.s1;
        sum.s1 += x1 + sum.s0;
    }
    return sum;
}

Checksum Stored(const unsigned char* p)
{
    return {BigEndian32(p), BigEndian32(p + 4)};
}

struct LogScan
{
    std::size_t bytes = 0;
    bool headerSound = false;
    unsigned char salts[8] = {};
    std::uint32_t frames = 0;      // complete frames in the file
    std::uint32_t lastCommit = 0;  // last sound frame that ends a transaction: SQLite replays up to it
    std::uint32_t firstDamaged = 0; // first frame that fails its checks, 0 for none
    bool commitAfterDamage = false; // a later transaction of this log was written in full
};

LogScan ScanLog(const std::string& text)
{
    LogScan scan;
    scan.bytes = text.size();
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() < kLogHeaderBytes)
        return scan;
    const std::uint32_t magic = BigEndian32(data);
    const std::uint32_t pageBytes = BigEndian32(data + 8);
    const bool bigEndianWords = (magic & 1u) != 0;
    if ((magic & ~1u) != kLogMagic || BigEndian32(data + 4) != kLogVersion || pageBytes < kMinPageBytes
        || pageBytes > kMaxPageBytes || (pageBytes & (pageBytes - 1)) != 0)
        return scan;
    Checksum running = Extend({}, data, 24, bigEndianWords);
    if (!(running == Stored(data + 24)))
        return scan;
    scan.headerSound = true;
    std::memcpy(scan.salts, data + 16, sizeof scan.salts);

    const std::size_t frameBytes = kFrameHeaderBytes + pageBytes;
    scan.frames = static_cast<std::uint32_t>((text.size() - kLogHeaderBytes) / frameBytes);
    auto frame = [&](std::uint32_t n) { return data + kLogHeaderBytes + (n - 1) * frameBytes; };
    // A frame is sound when it belongs to this log (salts), names a page and
    // its checksum continues from `from`.
    auto sound = [&](std::uint32_t n, Checksum from, Checksum* after) {
        const unsigned char* f = frame(n);
        if (BigEndian32(f) == 0 || std::memcmp(f + 8, scan.salts, sizeof scan.salts) != 0)
            return false;
        Checksum sum = Extend(from, f, 8, bigEndianWords);
        sum = Extend(sum, f + kFrameHeaderBytes, pageBytes, bigEndianWords);
        *after = sum;
        return sum == Stored(f + 16);
    };
    for (std::uint32_t n = 1; n <= scan.frames; ++n)
    {
        Checksum after;
        if (!sound(n, running, &after))
        {
            scan.firstDamaged = n;
            break;
        }
        running = after;
        if (BigEndian32(frame(n) + 4) != 0)
            scan.lastCommit = n;
    }
    // A kill tears at most the transaction being written, so nothing of this
    // log follows a torn frame. A transaction-ending frame further on that
    // is sound against its predecessor's stored checksum was written after
    // the damaged one: the damage is not a torn tail.
    for (std::uint32_t n = scan.firstDamaged + 1; scan.firstDamaged > 0 && n <= scan.frames; ++n)
    {
        Checksum after;
        if (BigEndian32(frame(n) + 4) != 0 && sound(n, Stored(frame(n - 1) + 16), &after))
        {
            scan.commitAfterDamage = true;
            break;
        }
    }
    return scan;
}

struct IndexScan
{
    bool sound = false;
    std::uint32_t committedFrames = 0; // mxFrame
    std::uint32_t copiedFrames = 0;    // nBackfill
    unsigned char salts[8] = {};
};

IndexScan ScanIndex(const std::string& text)
{
    IndexScan scan;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() < kIndexBackfillOffset + 4 || std::memcmp(data, data + kIndexHeaderBytes, kIndexHeaderBytes) != 0)
        return scan;
    const bool initialised = data[12] != 0;
    const Checksum sum = Extend({}, data, kIndexChecksummedBytes, false);
    if (Native32(data) != kLogVersion || !initialised
        || !(sum == Checksum {Native32(data + 40), Native32(data + 44)}))
        return scan;
    scan.sound = true;
    scan.committedFrames = Native32(data + 16);
    std::memcpy(scan.salts, data + 32, sizeof scan.salts);
    scan.copiedFrames = Native32(data + kIndexBackfillOffset);
    return scan;
}

enum class Presence
{
    Absent,
    Read,
    Unreadable, // not a regular file, too large, or a read error
};

/// Reads the file into `bytes` when it is there and can be read.
Presence ReadIfPresent(const std::filesystem::path& path, std::string* bytes)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? Presence::Absent : Presence::Unreadable;
    if (!S_ISREG(info.st_mode))
        return Presence::Unreadable;
    Expected<std::string> read = Files::ReadAll(path, kMaxLogBytes);
    if (!read)
        return Presence::Unreadable;
    *bytes = std::move(read).Value();
    return Presence::Read;
}

std::string Frames(std::uint32_t n)
{
    return std::to_string(n) + (n == 1 ? " frame" : " frames");
}
} // namespace

WriteAheadLogCheck InspectWriteAheadLog(const std::filesystem::path& database)
{
    // The index first: a writer updates it after the log, so a log read
    // afterwards holds at least what the index counts.
    std::string indexBytes;
    ReadIfPresent(database.string() + "-shm", &indexBytes);
    const IndexScan index = ScanIndex(indexBytes);
    std::string logBytes;
    const Presence presence = ReadIfPresent(database.string() + "-wal", &logBytes);
    WriteAheadLogCheck check;
    if (presence == Presence::Unreadable)
        return check; // nothing known; SQLite reports what it cannot read
    const LogScan log = ScanLog(logBytes);

    auto where = [&]() -> std::string {
        if (log.bytes == 0)
            return std::string(presence == Presence::Absent ? "it is missing" : "it is empty")
                 + " while its index counts " + Frames(index.committedFrames);
        if (!log.headerSound)
            return "its header is damaged";
        if (log.firstDamaged > 0)
            return "frame " + std::to_string(log.firstDamaged) + " of " + std::to_string(log.frames)
                 + " is damaged";
        return "it ends after " + Frames(log.frames) + " while its index counts "
             + std::to_string(index.committedFrames);
    };

    const bool sameLog = !log.headerSound || std::memcmp(index.salts, log.salts, sizeof log.salts) == 0;
    if (index.sound && sameLog)
    {
        // The index counts the frames of committed transactions. Fewer that
        // replay means lost writes, unless none replays and all were
        // already copied into the database.
        const std::uint32_t replayed = log.headerSound ? log.lastCommit : 0;
        check.damaged = index.committedFrames > replayed
                     && !(replayed == 0 && index.copiedFrames >= index.committedFrames);
    }
    else
    {
        // No index of this log (removed, or of an older log): only what the
        // log itself shows.
        check.damaged = (log.bytes > kLogHeaderBytes && !log.headerSound) || log.commitAfterDamage;
    }
    if (check.damaged)
        check.what = where();
    return check;
}
