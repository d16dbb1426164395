/*
 * Holds what the devices share: the current-device pointer, pixel lookup in a read-back frame, and
 * two texture caches in front of the virtual loaders. Texts live in a map plus a recency list with
 * the same keys, and the two must change together. Pictures have no count limit, and loaded ones
 * stay until ReleaseCaches. A failed picture is remembered with the state of its file, which
 * decides when to try again.
 */
#include "platform/device/GraphicsDevice.h"

#include <functional>

namespace
{
GraphicsDevice* g_current = nullptr;
} // namespace

Color32 FrameImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color32{0, 0, 0, 0};
    // In an image 10 rows high, y = 0 reads row 9 and y = 9 reads row 0.
    const int row = height - 1 - y; // stored top row first, asked y up
    const std::size_t offset = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width)
                                   + static_cast<std::size_t>(x)) * 4;
    if (offset + 3 >= rgba.size())
        return Color32{0, 0, 0, 0};
    return Color32{rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
}

GraphicsDevice::~GraphicsDevice()
{
    if (g_current == this)
        g_current = nullptr;
}

GraphicsDevice* GraphicsDevice::Current()
{
    return g_current;
}

void GraphicsDevice::SetCurrent(GraphicsDevice* device)
{
    g_current = device;
}

std::size_t GraphicsDevice::TextKeyHash::operator()(const TextKey& key) const
{
    std::size_t h = std::hash<std::string>{}(key.text);
    const std::size_t packed = (static_cast<std::size_t>(key.font) << 56)
        ^ (static_cast<std::size_t>(key.pixelSize) << 32)
        ^ (static_cast<std::size_t>(key.color.r) << 24) ^ (static_cast<std::size_t>(key.color.g) << 16)
        ^ (static_cast<std::size_t>(key.color.b) << 8) ^ static_cast<std::size_t>(key.color.a);
    // Boost's hash_combine mix.
    h ^= std::hash<std::size_t>{}(packed) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

const TextTexture& GraphicsDevice::RasterizeText(FontId font, int pixelSize, std::string_view utf8, Color32 color)
{
    TextKey key{font, pixelSize, std::string(utf8), color};
    if (auto found = _textCache.find(key); found != _textCache.end())
    {
        // splice moves the node without invalidating iterators, so the entry's stored position
        // stays correct.
        _textOrder.splice(_textOrder.begin(), _textOrder, found->second.order);
        return found->second.value;
    }
    if (_textCache.size() >= kTextCacheCapacity)
    {
        // The lookup needs the key that pop_back destroys, and the texture handle lives in the
        // entry, so the list node goes last.
        auto oldest = _textCache.find(_textOrder.back());
        ReleaseTexture(oldest->second.value.texture);
        _textCache.erase(oldest);
        _textOrder.pop_back();
    }
    ++_textRasterizations;
    TextTexture value = RasterizeTextUncached(font, pixelSize, utf8, color);
    _textOrder.push_front(key);
    // The list took its own copy of the key first, because this move empties it.
    auto [it, inserted] = _textCache.emplace(std::move(key), TextEntry{value, _textOrder.begin()});
    (void)inserted;
    return it->second.value;
}

Texture GraphicsDevice::LoadPicture(const std::filesystem::path& path, int width, int height)
{
    std::string key = path.string() + '|' + std::to_string(width) + 'x' + std::to_string(height);
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(path, ec);
    // A missing file gets a default time, so repeated calls compare equal and do not retry.
    const auto written = exists ? std::filesystem::last_write_time(path, ec) : std::filesystem::file_time_type{};
    if (auto found = _pictureCache.find(key); found != _pictureCache.end())
    {
        const PictureEntry& entry = found->second;
        // A loaded picture is returned even if its file has changed since; only failures compare
        // the file's state.
        if (entry.texture.valid() || (entry.existed == exists && entry.written == written))
            return entry.texture;
        _pictureCache.erase(found); // the failed file has appeared or changed: try again
    }
    PictureEntry entry{LoadPictureUncached(path, width, height), exists, written};
    _pictureCache.emplace(std::move(key), entry);
    return entry.texture;
}

// The base destructor cannot do this, as the derived ReleaseTexture is gone by then.
void GraphicsDevice::ReleaseCaches()
{
    for (auto& [key, entry] : _textCache)
        ReleaseTexture(entry.value.texture);
    _textCache.clear();
    _textOrder.clear();
    for (auto& [key, entry] : _pictureCache)
        ReleaseTexture(entry.texture);
    _pictureCache.clear();
}
