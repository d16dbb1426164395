#pragma once
/// A minimal PNG encoder: 8-bit RGB, no filtering, zlib "stored" blocks.
/// Files are larger than a compressing encoder's but valid for every reader.

#include "platform/storage/Expected.h"

#include <cstdint>
#include <string>
#include <vector>

namespace InkMatchTool
{

/// An RGB picture, row-major from the top row, 3 bytes per pixel.
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbImage(int w, int h, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255);
    /// Sets one pixel; points outside the picture are ignored.
    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b);
    /// Fills the rectangle [x, x + w) × [y, y + h), clipped to the picture.
    void FillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);
};

/// CRC-32 (ISO-HDLC polynomial 0xEDB88320) of a byte range, as PNG chunks use it.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
/// Adler-32 checksum of a byte range, as the zlib stream trailer uses it.
uint32_t Adler32(const uint8_t* data, size_t size);

/// The complete PNG file of the picture.
std::vector<uint8_t> EncodePng(const RgbImage& image);

/// Writes the PNG file with the atomic writer; returns false (and sets
/// `error` to a one-line message naming the file) when it cannot be
/// written. A folder or special file at `path` is refused, not replaced.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

/// "<path>: cannot write the picture (<why>)" for a refusal of Files.
std::string PictureError(const std::string& path, const Status& refusal);

} // namespace InkMatchTool
