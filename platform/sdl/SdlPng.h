#pragma once
/// PNG files of frames (screenshots), through SDL2_image.

#include "platform/device/GraphicsDevice.h"

#include <filesystem>
#include <string>

/// Writes a frame as a PNG file with the atomic writer (Files::WriteAtomic):
/// a failed write leaves no partial file, and a folder or special file at
/// `path` is refused. Returns false with `error` set on failure.
bool SavePng(const FrameImage& image, const std::filesystem::path& path, std::string& error);
/// Reads a PNG file into RGBA pixels; empty with `error` set on failure.
FrameImage LoadPng(const std::filesystem::path& path, std::string& error);
