#pragma once
/// The SDL2 graphics device: a window with the accelerated renderer (the
/// software renderer where there is none), or a headless software renderer
/// drawing into an RGB888 surface with no video driver at all. Engine
/// coordinates are y up; this class flips them to SDL's y-down pixels.

#include "platform/device/GraphicsDevice.h"
#include "platform/sdl/internal/FrameCache.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class GlPictureCopy;
typedef struct _TTF_Font TTF_Font;

/// Where the fonts come from: the default finds Comic Neue and Noto Color
/// Emoji in the Debian font folders.
struct FontFiles
{
    std::filesystem::path text;
    std::filesystem::path bold;
    std::filesystem::path emoji;

    /// The Debian locations (fonts-comic-neue, fonts-noto-color-emoji); a
    /// missing file is left empty.
    static FontFiles Default();
};

class SdlGraphicsDevice : public GraphicsDevice
{
public:
    /// Opens a resizable window of width × height pixels, using the
    /// accelerated renderer when there is one; `vsync` paces Present to the
    /// display (benchmarks turn it off). Null (with `error` set) when no
    /// window can be opened.
    static std::unique_ptr<SdlGraphicsDevice> CreateWindowed(const std::string& title, int width, int height,
        std::string& error, const FontFiles& fonts = FontFiles::Default(), bool vsync = true);
    /// Makes a software renderer on a width × height RGB888 surface without
    /// initialising video. Null (with `error` set) on failure.
    static std::unique_ptr<SdlGraphicsDevice> CreateHeadless(int width, int height, std::string& error,
        const FontFiles& fonts = FontFiles::Default());

    ~SdlGraphicsDevice() override;

    Texture CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    void ReleaseTexture(const Texture& texture) override;
    TextMetrics MeasureText(FontId font, int pixelSize, std::string_view utf8) override;
    void Clear(Color32 color) override;
    void Draw(const DrawList& list) override;
    void Present() override;
    FrameImage ReadPixels() override;
    WindowSize GetWindowSize() const override;

    /// The window, or null for a headless device.
    SDL_Window* window() const { return _window; }
    /// True when the renderer is SDL's software renderer.
    bool softwareRenderer() const { return _software; }
    /// The renderer's name ("software", "opengl", ...).
    const std::string& rendererName() const { return _rendererName; }
    /// Ratio of drawable pixels to window points (above 1 on high-DPI screens).
    float pixelScale() const;
    /// Updates the screen information after the window changed size.
    void OnResized();

    /// Whether the batches of the frame's first draw list that stay the same
    /// from frame to frame are drawn once into a picture of the window and
    /// copied from it (see internal/FrameCache.h); on by default. The frame
    /// looks the same either way (with OpenGL a channel may differ by one).
    void SetFrameCacheEnabled(bool enabled);
    bool frameCacheEnabled() const { return _cacheEnabled; }
    /// Times the cached picture was drawn (statistics and tests).
    int frameCacheRedraws() const { return _cache.redrawCount(); }

protected:
    TextTexture RasterizeTextUncached(FontId font, int pixelSize, std::string_view utf8, Color32 color) override;
    Texture LoadPictureUncached(const std::filesystem::path& path, int width, int height) override;

private:
    SdlGraphicsDevice() = default;
    bool InitCommon(const FontFiles& fonts, std::string& error);
    TTF_Font* Font(FontId font, int pixelSize);
    Texture AddTexture(SDL_Texture* texture, int width, int height);
    Texture TextureFromSurface(SDL_Surface* rgba);
    /// False for a batch that leaves the frame as it is (empty, clipped away, of a released
    /// texture, wholly transparent).
    bool WillDraw(const DrawList& list, const DrawBatch& batch) const;
    /// Draws the batches of `list` whose `skip` entry is false (all without `skip`); vertices
    /// on a row of pixel centres move down by `nudge` pixels.
    void DrawBatches(const DrawList& list, const std::vector<bool>* skip, float nudge = 0.0f);
    /// Clears the frame now if Clear was asked and nothing has drawn since.
    void ClearIfPending();
    /// Plans the first draw of a frame with the cache; false when it draws everything itself.
    bool DrawWithCache(const DrawList& list);
    /// The window-sized texture the cached picture is drawn into (made when needed), or null.
    SDL_Texture* CacheTexture(WindowSize size);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _target = nullptr; // headless only
    bool _software = false;
    bool _ttfStarted = false;
    std::string _rendererName;
    FontFiles _fonts;
    std::unordered_map<std::uint64_t, TTF_Font*> _fontCache;
    std::unordered_map<std::uint32_t, SDL_Texture*> _textures;
    std::uint32_t _nextId = 1;
    std::vector<float> _xy; // reused flipped positions for SDL_RenderGeometryRaw
    std::vector<float> _uv; // reused clamped texture coordinates
    std::vector<int> _indices; // reused reordered indices (software renderer)
    bool _warnedFonts = false;
    // The frame's clear is done lazily: the cached picture replaces it.
    bool _clearPending = false;
    Color32 _clearColor;
    bool _cacheEnabled = true;
    bool _targetsSupported = false;
    FrameCache _cache;
    bool _openGl = false;
    SDL_Texture* _cacheTexture = nullptr;
    std::unique_ptr<GlPictureCopy> _glCopy;
    WindowSize _cacheTextureSize;
    std::vector<BatchFacts> _facts; // reused per frame
    std::vector<bool> _skip;        // reused per frame
};
