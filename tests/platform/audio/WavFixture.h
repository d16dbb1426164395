/*
 * Builds small PCM WAV files in memory, optionally damaged in one chosen way, and writes them into
 * a folder that lives as long as the test's TempFolder object. The format struct describes both
 * the sound and the damage, and the writer turns it into header, chunks and silent samples.
 */
#pragma once
// Small WAV files written by the tests themselves.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

struct WavFormat
{
    std::uint32_t rate = 8000;
    std::uint16_t channels = 1;
    std::uint16_t bits = 16;
    double seconds = 1.0;
    bool listChunkFirst = false;     // an odd-sized "LIST" chunk before "fmt "
    bool zeroByteRate = false;
    std::size_t truncateTo = 0;      // cut the file to this many bytes (0: whole)
};

inline void WriteWav(const std::filesystem::path& path, const WavFormat& format)
{
    std::string bytes;
    const auto u32 = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t blockAlign = format.channels * format.bits / 8;
    // The frame count is cut to a whole number before the multiplication, so the data holds whole
    // frames: 0.4 s at 11025 Hz in 8-bit stereo gives 4410 frames of 2 bytes, 8820 in all.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(format.seconds * format.rate) * blockAlign;
    bytes += "RIFF";
    u32(0); // patched below
    bytes += "WAVE";
    if (format.listChunkFirst)
    {
        bytes += "LIST";
        // The stored size leaves out the padding byte. A reader that skips 3 bytes instead of 4
        // lands one byte before "fmt ".
        u32(3);
        bytes += std::string("abc") + '\0'; // odd size, padded to even
    }
    bytes += "fmt ";
    u32(16);
    u16(1);
    u16(format.channels);
    u32(format.rate);
    u32(format.zeroByteRate ? 0 : format.rate * blockAlign);
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(format.bits);
    bytes += "data";
    u32(dataBytes);
    bytes.append(dataBytes, '\0');
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
    const std::uint32_t riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
    bytes.replace(4, 4, reinterpret_cast<const char*>(&riffSize), 4);
    // Cutting comes after the sizes are filled in, so a shortened file still announces its full
    // length.
    if (format.truncateTo)
        bytes.resize(format.truncateTo);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A temporary folder removed at the end of the test.
struct TempFolder
{
    // Process id and object address together keep parallel test processes, and several folders
    // alive in one process, apart.
    TempFolder()
        : path(std::filesystem::temp_directory_path()
              / ("inkfish-audio-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
    {
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};
