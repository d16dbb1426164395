/*
 * Stands in for a real renderer by keeping only bookkeeping: a table of live textures, the last
 * clear colour and copies of the submitted draw lists. Pixel and glyph data are never stored, so
 * ReadPixels returns the clear colour whatever was drawn. Uploads, rasterized text and loaded
 * pictures all take their ids from one counter and enter the same table, which ReleaseTexture
 * shrinks again.
 */
#include "platform/device/NullGraphicsDevice.h"

#include "platform/log/Log.h"

#include <cmath>
#include <algorithm>
#include <fstream>

NullGraphicsDevice::NullGraphicsDevice(int width, int height) : _size{width, height} {}

NullGraphicsDevice::~NullGraphicsDevice()
{
    // Must run here: once the base destructor starts, _live is gone and virtual calls no longer
    // reach this class.
    ReleaseCaches();
}

Texture NullGraphicsDevice::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba)
{
    // Signs are tested before the casts, since a negative int would become a huge size. Widening
    // before multiplying avoids int overflow; 2x3 needs exactly 24 bytes.
    if (width <= 0 || height <= 0
        || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        Log::Warning("CreateTexture: " + std::to_string(rgba.size()) + " bytes do not make a "
            + std::to_string(width) + "x" + std::to_string(height) + " RGBA texture");
        return {};
    }
    Texture texture{_nextId++, width, height};
    _live.emplace(texture.id, texture);
    return texture;
}

void NullGraphicsDevice::ReleaseTexture(const Texture& texture)
{
    _live.erase(texture.id);
}

TextMetrics NullGraphicsDevice::MeasureText(FontId font, int pixelSize, std::string_view utf8)
{
    TextMetrics metrics;
    metrics.lineHeight = static_cast<int>(std::lround(kLineRatio * static_cast<float>(pixelSize)));
    metrics.height = metrics.lineHeight;
    metrics.ascent = static_cast<int>(std::lround(kAscentRatio * static_cast<float>(pixelSize)));
    // Taken as the remainder so ascent and descent always add up to the line height: size 10 gives
    // 13, 10 and 3.
    metrics.descent = metrics.lineHeight - metrics.ascent;
    const float advance = (font == FontId::Emoji ? 1.0f : kAdvanceRatio) * static_cast<float>(pixelSize);
    // Rounded once for the whole string: three letters at size 15 give 22.5, so 23, not 3 times 8.
    metrics.width = static_cast<int>(std::lround(advance * static_cast<float>(DecodeUtf8(utf8).size())));
    return metrics;
}

void NullGraphicsDevice::Clear(Color32 color)
{
    _clearColor = color;
    _drawn.clear();
}

void NullGraphicsDevice::Draw(const DrawList& list)
{
    _drawn.push_back(list);
}

FrameImage NullGraphicsDevice::ReadPixels()
{
    FrameImage image;
    image.width = _size.width;
    image.height = _size.height;
    image.rgba.resize(static_cast<std::size_t>(_size.width) * static_cast<std::size_t>(_size.height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
    {
        image.rgba[i] = _clearColor.r;
        image.rgba[i + 1] = _clearColor.g;
        image.rgba[i + 2] = _clearColor.b;
        image.rgba[i + 3] = _clearColor.a;
    }
    return image;
}

TextTexture NullGraphicsDevice::RasterizeTextUncached(FontId font, int pixelSize, std::string_view utf8, Color32)
{
    TextTexture result;
    result.metrics = MeasureText(font, pixelSize, utf8);
    // Empty text still reports its line height, but its texture keeps id 0.
    if (utf8.empty() || result.metrics.width <= 0)
        return result;
    result.texture = Texture{_nextId++, result.metrics.width, result.metrics.height};
    _live.emplace(result.texture.id, result.texture);
    return result;
}

Texture NullGraphicsDevice::LoadPictureUncached(const std::filesystem::path& path, int width, int height)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        Log::Warning("Picture not found: " + path.string());
        return {};
    }
    // One missing dimension is enough to replace both. When both are given, the file only has to
    // open; its contents are not read.
    if (width <= 0 || height <= 0)
    {
        // A PNG states its size in the IHDR chunk: bytes 16..23, big-endian.
        unsigned char header[24] = {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (file.gcount() != sizeof header || !std::equal(kPngSignature, kPngSignature + 8, header))
        {
            Log::Warning("Picture has no size: " + path.string());
            return {};
        }
        const auto be32 = [&](int at) {
            // Bytes 00 00 01 2C give 300. The mask below keeps the int from going negative.
            const std::uint32_t value = (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16)
                | (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
            return static_cast<int>(value & 0x7FFFFFFFu);
        };
        width = be32(16);
        height = be32(20);
    }
    Texture texture{_nextId++, width, height};
    _live.emplace(texture.id, texture);
    return texture;
}
