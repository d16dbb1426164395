#pragma once
/// A loaded sound: a name, the file it came from and its length. Clips are
/// made by the audio device and shared read-only by the sources that play them.

#include <cstdint>
#include <filesystem>
#include <string>

struct AudioClip
{
    /// File name without extension ("click" for "sounds/click.wav").
    std::string name;
    std::filesystem::path path;
    /// Length in seconds; 0 when the file does not tell.
    double length = 0.0;
    /// The device's id of the decoded sound.
    std::uint32_t id = 0;
};
