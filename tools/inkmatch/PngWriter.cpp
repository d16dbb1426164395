/*
 * Draws into an in-memory RGB picture and turns it into a complete PNG file without compressing
 * it. EncodePng copies the rows into scanlines, wraps them in a zlib stream of stored blocks and
 * packs that into chunks, with Adler-32 guarding the raw data and CRC-32 each chunk. WritePng
 * hands the finished bytes to the atomic file writer and turns a refusal into a one-line message.
 */
#include "tools/inkmatch/PngWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/storage/Files.h"

namespace InkMatchTool
{
namespace
{

// Puts the highest byte first: 0x01020304 is appended as 01 02 03 04.
void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, so an empty chunk such as IEND still takes 12 bytes: 4
// for length, 4 for type and 4 for CRC.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    // An index is kept instead of a pointer because the inserts may reallocate out.
    size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The chunk CRC covers the type and the data, not the length.
    PutBigEndian32(out, Crc32(out.data() + typeStart, out.size() - typeStart));
}

} // namespace

// Negative sizes become 0. The pixel buffer is sized from the clamped members, which works because
// width and height are declared before pixels.
RgbImage::RgbImage(int w, int h, uint8_t r, uint8_t g, uint8_t b)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
{
    FillRect(0, 0, width, height, r, g, b);
}

void RgbImage::Set(int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // With width 10, the point (2, 1) starts at byte (1 * 10 + 2) * 3 = 36. Widening to size_t
    // first keeps the product out of int range limits.
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    pixels[at] = r;
    pixels[at + 1] = g;
    pixels[at + 2] = b;
}

void RgbImage::FillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    // Clipping example: x = -2 and w = 5 give columns 0 to 2. A rectangle wholly outside, or one
    // with a negative size, leaves the loops empty.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            Set(xx, yy, r, g, b);
}

// The inversions at both ends cancel between calls, so passing an earlier result as crc continues
// the checksum over the next bytes.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc)
{
    // Each entry is the effect of shifting one byte through the CRC bit by bit. For n = 128 seven
    // plain shifts leave 1, and the eighth gives 0xEDB88320.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size)
{
    constexpr uint32_t kModulus = 65521;
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i)
    {
        // Reducing after every byte keeps both sums below 65521, so neither addition can overflow
        // and b fits the upper 16 bits. Empty input gives 1; the single byte 1 gives 0x00020002.
        a = (a + data[i]) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const RgbImage& image)
{
    // Raw scanlines: each row starts with filter type 0 (none).
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
    {
        raw.push_back(0);
        auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }

    // zlib stream: header (deflate, 32 KiB window, no dictionary, check bits),
    // stored blocks of at most 65535 bytes, Adler-32 of the raw data.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    constexpr size_t kMaxStored = 65535;
    size_t offset = 0;
    // The loop body runs at least once, so empty raw data still gets the final block that ends the
    // stream. 100000 raw bytes become a block of 65535 and a last one of 34465.
    do
    {
        size_t len = std::min(kMaxStored, raw.size() - offset);
        bool last = offset + len == raw.size();
        zlib.push_back(last ? 1 : 0);
        // The block length and its complement go low byte first, unlike the big-endian checksum
        // and chunk fields.
        zlib.push_back(static_cast<uint8_t>(len & 0xFF));
        zlib.push_back(static_cast<uint8_t>(len >> 8));
        zlib.push_back(static_cast<uint8_t>(~len & 0xFF));
        zlib.push_back(static_cast<uint8_t>((~len >> 8) & 0xFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                    raw.begin() + static_cast<std::ptrdiff_t>(offset + len));
        offset += len;
    } while (offset < raw.size());
    PutBigEndian32(zlib, Adler32(raw.data(), raw.size()));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian32(header, static_cast<uint32_t>(image.width));
    PutBigEndian32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit depth, RGB, deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, const RgbImage& image, std::string& error)
{
    // The string_view below does not own the bytes, so they stay in a local until the write is
    // done. Its size is passed explicitly because PNG data contains zero bytes.
    const std::vector<uint8_t> bytes = EncodePng(image);
    const Status written = Files::WriteAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0666);
    if (!written)
        error = PictureError(path, written);
    return static_cast<bool>(written);
}

std::string PictureError(const std::string& path, const Status& refusal)
{
    // The writer's message starts with the path; keep only its reason.
    const std::string prefix = path + ": ";
    const std::string& why = refusal.Error();
    // For a.png, the refusal "a.png: no space" becomes "a.png: cannot write the picture (no
    // space)". A message without that prefix is kept whole.
    return path + ": cannot write the picture (" + (why.rfind(prefix, 0) == 0 ? why.substr(prefix.size()) : why) + ")";
}

} // namespace InkMatchTool
