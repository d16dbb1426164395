#pragma once
/// The graphics device: textures, pictures, text rasterising and measuring,
/// drawing a draw list, and reading the frame back. The SDL backend and the
/// null device implement it; the UI layer and the game draw through it.
/// Drawing happens in layers of the FrameRenderer (FrameRenderer.h), which the
/// backend runs in the engine's render stage.

#include "platform/device/DrawList.h"
#include "platform/device/Fonts.h"
#include "platform/device/Texture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Pixels read back from the frame: RGBA8, rows stored from the top row down
/// (as in picture files).
struct FrameImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The pixel at window coordinates (x, y), y up like every engine
    /// coordinate; a point outside the image reads as transparent black.
    Color32 At(int x, int y) const;
    bool empty() const { return width <= 0 || height <= 0; }
};

struct WindowSize
{
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class GraphicsDevice
{
public:
    /// Maximum number of rasterised texts kept; the least recently used one is
    /// released beyond this, so changing labels (timers, scores) cannot grow
    /// the cache without bound.
    static constexpr std::size_t kTextCacheCapacity = 1024;

    GraphicsDevice() = default;
    /// Stops being the current device.
    virtual ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    /// The device the running program draws through, or null before the
    /// backend has started (pure logic tests).
    static GraphicsDevice* Current();
    /// Installs the current device (non-owning); the backend calls it.
    static void SetCurrent(GraphicsDevice* device);

    /// Creates a texture from RGBA8 pixels (not premultiplied), rows from the
    /// top down; `rgba` holds width × height × 4 bytes. Returns an invalid
    /// handle (and logs) when the size is wrong or the device fails.
    virtual Texture CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) = 0;
    /// Releases a texture made by CreateTexture or LoadPicture. Releasing an
    /// invalid or unknown handle does nothing.
    virtual void ReleaseTexture(const Texture& texture) = 0;

    /// Loads a PNG or SVG picture. An SVG is rendered at width × height; a
    /// PNG is scaled to that size when both are positive and loaded at its own
    /// size otherwise. Pictures are cached by path and size: loading the same
    /// picture again returns the same texture. A missing or corrupt file logs
    /// a warning once and returns an invalid handle; it is tried again when
    /// the file appears or changes (a downloaded picture).
    Texture LoadPicture(const std::filesystem::path& path, int width = 0, int height = 0);

    /// Rasterises one line of text in one font at a pixel size and colour.
    /// Cached: the same font, size, text and colour return the same texture
    /// without rasterising again. Rasterise in white and tint with vertex
    /// colours to share one texture across colours (colour emoji ignore the
    /// tint only if it is white). The texture belongs to the cache and stays
    /// valid until it is evicted (see kTextCacheCapacity) or the device ends.
    const TextTexture& RasterizeText(FontId font, int pixelSize, std::string_view utf8, Color32 color);

    /// Measures one line of text without rasterising it.
    virtual TextMetrics MeasureText(FontId font, int pixelSize, std::string_view utf8) = 0;

    /// Splits text into runs of the text font and the emoji font.
    std::vector<TextRun> SplitTextRuns(std::string_view utf8, FontId textFont = FontId::Text) const
    {
        return ::SplitTextRuns(utf8, textFont);
    }

    /// Fills the whole frame with one colour.
    virtual void Clear(Color32 color) = 0;
    /// Draws the batches of a draw list in order.
    virtual void Draw(const DrawList& list) = 0;
    /// Shows the frame (a window presents; a headless device does nothing).
    virtual void Present() = 0;
    /// Reads the current frame back (for screenshots); empty on failure.
    virtual FrameImage ReadPixels() = 0;
    /// Size of the drawable area in pixels.
    virtual WindowSize GetWindowSize() const = 0;

    /// Number of texts rasterised so far (cache misses); for tests and stats.
    std::size_t textRasterizations() const { return _textRasterizations; }
    /// Number of texts in the cache now.
    std::size_t cachedTextCount() const { return _textCache.size(); }

protected:
    /// Rasterises text for the cache; returns an invalid texture for empty
    /// text or on failure.
    virtual TextTexture RasterizeTextUncached(FontId font, int pixelSize, std::string_view utf8, Color32 color) = 0;
    /// Loads a picture for the cache (see LoadPicture).
    virtual Texture LoadPictureUncached(const std::filesystem::path& path, int width, int height) = 0;
    /// Releases every cached text and picture; a device calls it before it
    /// destroys its textures.
    void ReleaseCaches();

private:
    struct TextKey
    {
        FontId font;
        int pixelSize;
        std::string text;
        Color32 color;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct TextKeyHash
    {
        std::size_t operator()(const TextKey& key) const;
    };
    struct TextEntry
    {
        TextTexture value;
        std::list<TextKey>::iterator order;
    };

    std::unordered_map<TextKey, TextEntry, TextKeyHash> _textCache;
    std::list<TextKey> _textOrder; // most recently used first
    struct PictureEntry
    {
        Texture texture;
        /// For a failed load: whether the file existed and when it was last
        /// written, so a new or changed file is tried again.
        bool existed = false;
        std::filesystem::file_time_type written{};
    };
    std::unordered_map<std::string, PictureEntry> _pictureCache;
    std::size_t _textRasterizations = 0;
};
