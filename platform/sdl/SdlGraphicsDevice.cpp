/*
 * Draws batches of triangles through an SDL renderer, into a window or a headless surface, and
 * makes the textures, text and pictures they use. Clear only records a colour, carried out by the
 * next Draw, Present or ReadPixels, so that a frame's first Draw can start from a cached picture
 * instead. On that path DrawWithCache asks the frame cache which batches the picture holds,
 * redraws it if needed, copies it to the output and draws the rest on top. Textures live in a
 * table by id, and both factories finish in InitCommon.
 */
#include "platform/sdl/SdlGraphicsDevice.h"

#include "platform/sdl/internal/GlPictureCopy.h"
#include "platform/sdl/internal/QuadOrder.h"

#include "platform/device/Screen.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace
{
// How far, in pixels, DrawBatches moves a y coordinate lying exactly on a pixel centre when OpenGL
// draws into the cached picture.
constexpr float kTargetNudge = 1.0f / 256.0f;
// The emoji font has a single bitmap strike; any size opens it at this one.
constexpr int kEmojiStrikeSize = 109;
// Font sizes are clamped to this range in pixels.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 512;
constexpr const char* kComicNeueFolder = "/usr/share/fonts/opentype/comic-neue/";
constexpr const char* kNotoEmojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Answers an empty path when the file is missing or cannot be checked. InitCommon and Font take an
// empty path as having no such font.
std::filesystem::path Existing(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? path : std::filesystem::path{};
}

// Returns an RGBA32 copy of a surface (freeing the original), or null.
SDL_Surface* ToRgba(SDL_Surface* surface)
{
    // Null passes through, so a caller can wrap the SDL call that makes the surface and check the
    // result once.
    if (!surface)
        return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32)
        return surface;
    // The original is freed even when the conversion fails, so the caller owns nothing but the
    // result.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// Colour emoji come back with premultiplied colour; divide by alpha once so
// blending does not show a dark fringe.
void Unpremultiply(SDL_Surface* rgba)
{
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
    {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
        {
            std::uint8_t* p = row + x * 4;
            // Alpha 0 would divide by zero and has no colour to recover, and alpha 255 needs no
            // change. In between, adding a / 2 rounds to the nearest value: 64 at alpha 128 gives
            // (16320 + 64) / 128 = 128. The cap at 255 catches a colour larger than its alpha.
            const int a = p[3];
            if (a == 0 || a == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
        }
    }
    SDL_UnlockSurface(rgba);
}

// Returns an RGBA32 surface scaled to width × height with bilinear filtering
// (freeing the original); the original when the size already matches.
SDL_Surface* ScaledRgba(SDL_Surface* rgba, int width, int height)
{
    // A size of zero or less, or a failed scaling step, gives back the unscaled original. Callers
    // must therefore read the size from the result instead of assuming the one they asked for.
    if (!rgba || (rgba->w == width && rgba->h == height) || width <= 0 || height <= 0)
        return rgba;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!scaled)
        return rgba;
    if (SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0)
    {
        SDL_FreeSurface(scaled);
        return rgba;
    }
    SDL_FreeSurface(rgba);
    return scaled;
}
/// True when the renderer is SDL's OpenGL one on a software rasteriser (Mesa's llvmpipe or
/// softpipe, or another that says so).
bool IsSoftwareOpenGl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name) != "opengl")
        return false;
    using GetString = const unsigned char*(APIENTRY*)(unsigned int);
    // glGetString answers only while an OpenGL context is current, so this check runs right after
    // the renderer is created.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kRenderer = 0x1F01; // GL_RENDERER
    const unsigned char* name = getString ? getString(kRenderer) : nullptr;
    if (!name)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    return text.find("llvmpipe") != std::string_view::npos || text.find("softpipe") != std::string_view::npos
        || text.find("Software Rasterizer") != std::string_view::npos;
}
} // namespace

FontFiles FontFiles::Default()
{
    FontFiles files;
    files.text = Existing(std::filesystem::path(kComicNeueFolder) / "ComicNeue-Regular.otf");
    files.bold = Existing(std::filesystem::path(kComicNeueFolder) / "ComicNeue-Bold.otf");
    files.emoji = Existing(kNotoEmojiFile);
    return files;
}

// Tries an accelerated renderer first and SDL's software one when there is none or when its OpenGL
// turns out to be drawn in software. An early return drops `device`, whose destructor destroys the
// window and renderer made so far.
std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::CreateWindowed(const std::string& title, int width,
    int height, std::string& error, const FontFiles& fonts, bool vsync)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlGraphicsDevice> device(new SdlGraphicsDevice());
    device->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!device->_window)
    {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    device->_renderer = SDL_CreateRenderer(device->_window, -1,
        SDL_RENDERER_ACCELERATED | (vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0}));
    // A render driver chosen through SDL's hint or its environment variable is kept, even a slow
    // one.
    if (device->_renderer && IsSoftwareOpenGl(device->_renderer) && !SDL_GetHint(SDL_HINT_RENDER_DRIVER))
    {
        // Mesa's software OpenGL draws a frame several times slower than SDL's own software
        // renderer, which then shows it straight through the window system, not through OpenGL.
        Log::Info("OpenGL is drawn in software here; drawing with SDL's software renderer instead");
        SDL_DestroyRenderer(device->_renderer);
        // Keeps SDL from showing the window's surface through a texture of an accelerated
        // renderer, which could bring OpenGL back in. It is set before the software renderer asks
        // for that surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        device->_renderer = SDL_CreateRenderer(device->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Also reached when the software renderer above could not be made, which is then tried once
    // more.
    if (!device->_renderer)
    {
        Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        device->_renderer = SDL_CreateRenderer(device->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!device->_renderer)
    {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!device->InitCommon(fonts, error))
        return nullptr;
    return device;
}

std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::CreateHeadless(int width, int height, std::string& error,
    const FontFiles& fonts)
{
    std::unique_ptr<SdlGraphicsDevice> device(new SdlGraphicsDevice());
    // RGB888 output is bit-identical to a software window under Xvfb.
    device->_target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!device->_target)
    {
        error = std::string("cannot create a ") + std::to_string(width) + "x" + std::to_string(height)
            + " surface: " + SDL_GetError();
        return nullptr;
    }
    device->_renderer = SDL_CreateSoftwareRenderer(device->_target);
    if (!device->_renderer)
    {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!device->InitCommon(fonts, error))
        return nullptr;
    return device;
}

// Shared end of both factories: records what the renderer can do, starts the font and picture
// libraries and publishes the first screen size. Missing font files only give a warning; a font
// library that does not start makes the factory fail.
bool SdlGraphicsDevice::InitCommon(const FontFiles& fonts, std::string& error)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0)
    {
        _rendererName = info.name ? info.name : "";
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || _rendererName == "software";
        _openGl = _rendererName == "opengl";
        // The picture is copied by SDL in software and by glBlitFramebuffer with OpenGL;
        // other renderers draw everything each frame.
        _targetsSupported = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0 && (_software || _openGl);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (TTF_Init() != 0)
    {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    // Tells the destructor to call TTF_Quit, which must match a start that succeeded.
    _ttfStarted = true;
    IMG_Init(IMG_INIT_PNG);
    _fonts = fonts;
    // Bold text is drawn with the regular face when the bold file is missing.
    if (_fonts.bold.empty())
        _fonts.bold = _fonts.text;
    if (_fonts.text.empty())
        Log::Warning("No text font found (install fonts-comic-neue); text will not show");
    if (_fonts.emoji.empty())
        Log::Warning("No emoji font found (install fonts-noto-color-emoji); emoji will not show");
    OnResized();
    return true;
}

// Takes things down before what they depend on: the OpenGL copier before its texture, textures
// before the renderer, fonts before TTF_Quit, and the renderer before the surface or window it
// draws to. Each handle is checked, because a factory that failed halfway also ends here.
SdlGraphicsDevice::~SdlGraphicsDevice()
{
    ReleaseCaches();
    _glCopy.reset();
    if (_cacheTexture)
        SDL_DestroyTexture(_cacheTexture);
    for (auto& [id, texture] : _textures)
        SDL_DestroyTexture(texture);
    _textures.clear();
    for (auto& [key, font] : _fontCache)
        TTF_CloseFont(font);
    _fontCache.clear();
    if (_ttfStarted)
        TTF_Quit();
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_target)
        SDL_FreeSurface(_target);
    if (_window)
    {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Drawable pixels per window point, taken from the widths: 1600 pixels across an 800-point window
// give 2. Headless devices have no points, so they answer 1.
float SdlGraphicsDevice::pixelScale() const
{
    if (!_window)
        return 1.0f;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const WindowSize pixels = GetWindowSize();
    return windowWidth > 0 ? static_cast<float>(pixels.width) / static_cast<float>(windowWidth) : 1.0f;
}

void SdlGraphicsDevice::OnResized()
{
    const WindowSize size = GetWindowSize();
    ScreenInfo info;
    info.width = size.width;
    info.height = size.height;
    float dpi = 0.0f;
    // Takes the display's diagonal dpi when SDL knows it. Otherwise, as in headless runs, the
    // default of ScreenInfo stays.
    if (_window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        info.dpi = dpi;
    Screen::Set(info);
}

WindowSize SdlGraphicsDevice::GetWindowSize() const
{
    WindowSize size;
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &size.width, &size.height);
    return size;
}

// Takes over the SDL texture, which ReleaseTexture or the destructor later destroys. Ids come from
// a rising counter, so a Texture kept after its release does not start to name a newer one.
Texture SdlGraphicsDevice::AddTexture(SDL_Texture* texture, int width, int height)
{
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const std::uint32_t id = _nextId++;
    _textures.emplace(id, texture);
    return Texture{id, width, height};
}

// Copies the surface's pixels; the surface itself stays with the caller, who frees it.
Texture SdlGraphicsDevice::TextureFromSurface(SDL_Surface* rgba)
{
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, rgba);
    if (!texture)
    {
        Log::Warning(std::string("Cannot make a texture: ") + SDL_GetError());
        return {};
    }
    return AddTexture(texture, rgba->w, rgba->h);
}

Texture SdlGraphicsDevice::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba)
{
    // The data must match exactly, since SDL reads width * 4 bytes for each row: a 2x2 texture
    // takes 16 bytes. The product is computed in size_t so that large sizes do not overflow an
    // int.
    if (width <= 0 || height <= 0
        || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        Log::Warning("CreateTexture: " + std::to_string(rgba.size()) + " bytes do not make a "
            + std::to_string(width) + "x" + std::to_string(height) + " RGBA texture");
        return {};
    }
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
    {
        Log::Warning(std::string("Cannot make a texture: ") + SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
    return AddTexture(texture, width, height);
}

void SdlGraphicsDevice::ReleaseTexture(const Texture& texture)
{
    // Releasing an unknown or already released id does nothing.
    auto found = _textures.find(texture.id);
    if (found == _textures.end())
        return;
    SDL_DestroyTexture(found->second);
    _textures.erase(found);
}

TTF_Font* SdlGraphicsDevice::Font(FontId font, int pixelSize)
{
    const int size = font == FontId::Emoji ? kEmojiStrikeSize : std::clamp(pixelSize, kMinFontSize, kMaxFontSize);
    // The font goes in the upper 32 bits and the size in the lower, so two fonts of the same size
    // get different keys. The size is the one after clamping, so requests for 600 and 512 share
    // one entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(font) << 32) | static_cast<std::uint32_t>(size);
    if (auto found = _fontCache.find(key); found != _fontCache.end())
        return found->second;
    const std::filesystem::path& file = font == FontId::Emoji ? _fonts.emoji : font == FontId::Bold ? _fonts.bold : _fonts.text;
    TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    if (!opened && !file.empty())
        Log::Warning("Cannot open font " + file.string() + ": " + TTF_GetError());
    // A failure is remembered as null, so it is reported once.
    _fontCache.emplace(key, opened);
    return opened;
}

TextMetrics SdlGraphicsDevice::MeasureText(FontId font, int pixelSize, std::string_view utf8)
{
    TextMetrics metrics;
    // Emoji take their line metrics from the text font at the asked size, so they sit on a line
    // like the text around them.
    TTF_Font* lineFont = Font(font == FontId::Emoji ? FontId::Text : font, pixelSize);
    if (lineFont)
    {
        metrics.lineHeight = TTF_FontLineSkip(lineFont);
        metrics.height = TTF_FontHeight(lineFont);
        metrics.ascent = TTF_FontAscent(lineFont);
        metrics.descent = -TTF_FontDescent(lineFont);
    }
    else
    {
        // Without a font the line still gets the asked size as its height, so a layout keeps its
        // spacing.
        metrics.lineHeight = metrics.height = pixelSize;
        metrics.ascent = pixelSize;
    }
    if (utf8.empty())
        return metrics;
    TTF_Font* ttf = Font(font, pixelSize);
    if (!ttf)
        return metrics;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(ttf, text.c_str(), &width, &height) != 0)
        return metrics;
    if (font == FontId::Emoji && height > 0)
    {
        // Emoji bitmaps are scaled to the height of a text line of this size.
        width = static_cast<int>(std::lround(static_cast<double>(width) * metrics.height / height));
    }
    metrics.width = width;
    return metrics;
}

TextTexture SdlGraphicsDevice::RasterizeTextUncached(FontId font, int pixelSize, std::string_view utf8, Color32 color)
{
    TextTexture result;
    // Measured first, so the line metrics are filled in even when nothing can be drawn and the
    // texture stays empty.
    result.metrics = MeasureText(font, pixelSize, utf8);
    if (utf8.empty())
        return result;
    TTF_Font* ttf = Font(font, pixelSize);
    if (!ttf)
        return result;
    const std::string text(utf8);
    SDL_Surface* surface = ToRgba(TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a}));
    if (!surface)
    {
        Log::Warning(std::string("Cannot draw text: ") + TTF_GetError());
        return result;
    }
    if (font == FontId::Emoji)
    {
        Unpremultiply(surface);
        // At least 1 by 1, because ScaledRgba answers a zero size with the unscaled strike.
        surface = ScaledRgba(surface, std::max(1, result.metrics.width), std::max(1, result.metrics.height));
    }
    result.texture = TextureFromSurface(surface);
    // Replaces the measured size with that of the surface actually made, which differs when
    // scaling failed.
    result.metrics.width = surface->w;
    result.metrics.height = surface->h;
    SDL_FreeSurface(surface);
    return result;
}

Texture SdlGraphicsDevice::LoadPictureUncached(const std::filesystem::path& path, int width, int height)
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
    {
        Log::Warning("Picture not found: " + path.string());
        return {};
    }
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SDL_Surface* surface = nullptr;
    // An SVG is rasterised at the size it will be drawn, which keeps its edges sharp; a 0 lets
    // SDL_image derive that side from the picture. Other formats are decoded at their own size and
    // scaled below.
    if (extension == ".svg")
        surface = IMG_LoadSizedSVG_RW(file, std::max(0, width), std::max(0, height));
    else
        surface = IMG_Load_RW(file, 0);
    // Both loaders leave the file open, so it is closed here whether or not they succeeded.
    SDL_RWclose(file);
    surface = ToRgba(surface);
    if (!surface)
    {
        Log::Warning("Cannot read picture " + path.string() + ": " + IMG_GetError());
        return {};
    }
    // Pictures are stored at the size they are drawn: scaled copies cost
    // several times more to draw in software.
    if (width > 0 && height > 0)
        surface = ScaledRgba(surface, width, height);
    Texture texture = TextureFromSurface(surface);
    SDL_FreeSurface(surface);
    return texture;
}

void SdlGraphicsDevice::Clear(Color32 color)
{
    // Nothing is drawn yet; a second Clear before the next Draw just replaces the colour.
    _clearPending = true;
    _clearColor = color;
}

void SdlGraphicsDevice::ClearIfPending()
{
    if (!_clearPending)
        return;
    _clearPending = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    SDL_RenderClear(_renderer);
}

void SdlGraphicsDevice::SetFrameCacheEnabled(bool enabled)
{
    // The picture is kept: it is checked against the batches of the next frame it serves.
    _cacheEnabled = enabled;
}

// Answers the texture that holds the cached picture, making a new one when the output size has
// changed. When it cannot, it switches the cache off and answers null, and the frame is drawn in
// full.
SDL_Texture* SdlGraphicsDevice::CacheTexture(WindowSize size)
{
    if (_cacheTexture && _cacheTextureSize == size)
        return _cacheTexture;
    // The copier was made for the old texture, so it goes before that texture is destroyed.
    _glCopy.reset();
    if (_cacheTexture)
        SDL_DestroyTexture(_cacheTexture);
    // The window's own format, so that drawing into the picture blends exactly as drawing
    // into the window does and the copy is a plain one.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (_target)
        format = _target->format->format;
    else if (_window && _software)
        format = SDL_GetWindowPixelFormat(_window);
    _cacheTexture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    _cacheTextureSize = size;
    if (!_cacheTexture)
    {
        Log::Warning(std::string("No cached picture of the frame (") + SDL_GetError() + "); drawing everything");
        _cacheEnabled = false;
        return nullptr;
    }
    // The picture must replace the pixels under it, not blend with them. It has the size of the
    // output, so each pixel maps to one pixel and no filtering is wanted.
    SDL_SetTextureBlendMode(_cacheTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_cacheTexture, SDL_ScaleModeNearest);
    if (_openGl && !(_glCopy = GlPictureCopy::Create(_renderer, _cacheTexture)))
    {
        Log::Warning("No cached picture of the frame (no framebuffer copy in this OpenGL); drawing everything");
        _cacheEnabled = false;
        return nullptr;
    }
    return _cacheTexture;
}

// Tells whether a batch can change a pixel. DrawWithCache and DrawBatches both ask it, so the
// batches described to the frame cache are the ones that get drawn.
bool SdlGraphicsDevice::WillDraw(const DrawList& list, const DrawBatch& batch) const
{
    // The whole range must lie inside the index list: 6 indices from position 12 need a list of at
    // least 18.
    if (batch.indexCount <= 0 || batch.firstIndex < 0
        || batch.firstIndex + batch.indexCount > static_cast<int>(list.indices.size()))
        return false;
    if (batch.clip && batch.clip->empty())
        return false;
    if (batch.texture.valid() && !_textures.contains(batch.texture.id))
        return false; // released texture: draw nothing rather than a wrong picture
    // Wholly transparent triangles (a faded-out popup) leave every pixel as it was.
    const int end = batch.firstIndex + batch.indexCount;
    for (int k = batch.firstIndex; k < end; ++k)
    {
        // One vertex that is not fully transparent is enough to keep the batch. So is an index
        // outside the vertices, since it says nothing about transparency.
        const int index = list.indices[static_cast<std::size_t>(k)];
        if (index < 0 || static_cast<std::size_t>(index) >= list.vertices.size()
            || list.vertices[static_cast<std::size_t>(index)].color.a != 0)
            return true;
    }
    return false;
}

// Answers true when the whole list has been drawn with the picture's help. Each false return
// leaves the clear pending, so that Draw can clear and draw everything itself.
bool SdlGraphicsDevice::DrawWithCache(const DrawList& list)
{
    const WindowSize size = GetWindowSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    _facts.clear();
    // Everything starts out skipped; the redraw below switches on just the batches that belong in
    // the picture.
    _skip.assign(list.batches.size(), true);
    std::vector<std::size_t> drawn; // batches that draw anything, in order
    for (std::size_t i = 0; i < list.batches.size(); ++i)
    {
        const DrawBatch& batch = list.batches[i];
        if (!WillDraw(list, batch))
            continue;
        // `drawn`, `_facts` and `plan.inPicture` share one index. If batches 0, 2 and 3 draw
        // something, `drawn` is {0, 2, 3} and `plan.inPicture[1]` speaks of batch 2.
        drawn.push_back(i);
        _facts.push_back(BatchFacts{HashBatch(list, batch), BatchBounds(list, batch, size)});
    }
    const FrameCache::Plan plan = _cache.PlanFrame(_facts, size, _clearColor);
    if (!plan.usePicture)
        return false;
    SDL_Texture* picture = CacheTexture(size);
    if (!picture)
    {
        // The plan counted on a picture that could not be made, so the cache must not go on
        // treating it as there.
        _cache.Invalidate();
        return false;
    }
    if (plan.redraw)
    {
        if (SDL_SetRenderTarget(_renderer, picture) != 0)
        {
            Log::Warning(std::string("Cannot draw the cached picture (") + SDL_GetError() + "); drawing everything");
            _cache.Invalidate();
            _cacheEnabled = false;
            return false;
        }
        // The picture is the render target now, so this clear gives it the frame's background
        // before its batches are drawn.
        _clearPending = true;
        ClearIfPending();
        for (std::size_t k = 0; k < drawn.size(); ++k)
            _skip[drawn[k]] = !plan.inPicture[k];
        // OpenGL fills a texture with the window's rule turned upside down: an edge that lies
        // exactly on a row of pixel centres fills the row on its other side. Such edges move
        // by one sub-pixel step (1/256 of a pixel) to fill the rows the window fills.
        DrawBatches(list, &_skip, _openGl ? kTargetNudge : 0.0f);
        // Null makes the window or the headless surface the target again; the copy and the
        // remaining batches go there.
        SDL_SetRenderTarget(_renderer, nullptr);
    }
    // The picture covers the whole output, background included, so the frame's own clear is no
    // longer needed.
    _clearPending = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_glCopy ? !_glCopy->CopyToWindow(size.width, size.height)
                : SDL_RenderCopy(_renderer, picture, nullptr, nullptr) != 0)
    {
        Log::Warning(std::string("Cannot copy the cached picture (") + SDL_GetError() + "); drawing everything");
        _cache.Invalidate();
        _cacheEnabled = false;
        _clearPending = true;
        return false;
    }
    // The mask now turns round: batches in the picture are skipped and the others are drawn over
    // it. Batches that draw nothing are no longer marked, but DrawBatches drops them through
    // WillDraw.
    std::fill(_skip.begin(), _skip.end(), false);
    for (std::size_t k = 0; k < drawn.size(); ++k)
        _skip[drawn[k]] = plan.inPicture[k];
    DrawBatches(list, &_skip);
    return true;
}

void SdlGraphicsDevice::Draw(const DrawList& list)
{
    // An empty list leaves the clear pending for the next Draw, Present or ReadPixels.
    if (list.batches.empty())
        return;
    // Only the first list after a Clear may use the picture. The copy covers the whole output, so
    // for a later list it would wipe out what was already drawn.
    const bool first = _clearPending;
    if (first && _cacheEnabled && _targetsSupported && DrawWithCache(list))
        return;
    ClearIfPending();
    DrawBatches(list, nullptr);
}

// Converts all vertices once, then sends the batches in list order, each with its own clip and
// texture. A set entry in `skip` leaves that batch out; null draws them all.
void SdlGraphicsDevice::DrawBatches(const DrawList& list, const std::vector<bool>* skip, float nudge)
{
    const WindowSize size = GetWindowSize();
    const float height = static_cast<float>(size.height);
    const std::size_t count = list.vertices.size();
    _xy.resize(count * 2);
    _uv.resize(count * 2);
    for (std::size_t i = 0; i < count; ++i)
    {
        const DrawVertex& v = list.vertices[i];
        _xy[i * 2] = v.x;
        const float y = height - v.y; // y up → SDL's y down
        // Only a y exactly on a pixel centre is moved: with the nudge of 1/256, 10.5 becomes
        // 10.50390625 while 10.25 stays.
        _xy[i * 2 + 1] = nudge != 0.0f && y - std::floor(y) == 0.5f ? y + nudge : y;
        // SDL rejects texture coordinates outside 0..1 (there is no repeat).
        _uv[i * 2] = std::clamp(std::isfinite(v.u) ? v.u : 0.0f, 0.0f, 1.0f);
        // NaN would pass through the clamp unchanged, so non-finite values are turned into 0
        // first.
        _uv[i * 2 + 1] = std::clamp(std::isfinite(v.v) ? v.v : 0.0f, 0.0f, 1.0f);
    }
    static_assert(sizeof(Color32) == sizeof(SDL_Color), "Color32 is passed to SDL as SDL_Color");
    // Colours are read in place, from the first vertex's colour onwards in steps of a whole
    // DrawVertex, so they need no array of their own.
    const auto* colors = reinterpret_cast<const SDL_Color*>(reinterpret_cast<const std::uint8_t*>(list.vertices.data())
        + offsetof(DrawVertex, color));
    for (std::size_t b = 0; b < list.batches.size(); ++b)
    {
        const DrawBatch& batch = list.batches[b];
        if ((skip && (*skip)[b]) || !WillDraw(list, batch))
            continue;
        if (batch.clip)
        {
            if (batch.clip->empty())
                continue;
            // The clip's y is its lower edge, counted upwards, while SDL wants the upper edge
            // counted down. With a height of 600, a clip at y 100 that is 50 high starts at 600 -
            // 150 = 450.
            const SDL_Rect clip{batch.clip->x, size.height - (batch.clip->y + batch.clip->height), batch.clip->width,
                batch.clip->height};
            SDL_RenderSetClipRect(_renderer, &clip);
        }
        else
        {
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
        SDL_Texture* texture = nullptr;
        if (batch.texture.valid())
        {
            auto found = _textures.find(batch.texture.id);
            if (found == _textures.end())
                continue; // released texture: draw nothing rather than a wrong picture
            texture = found->second;
        }
        const int* indices = list.indices.data() + batch.firstIndex;
        // CanonicalizeQuad gets each full group of six indices, in a copy because the list is
        // const. Indices left over at the end, such as the last 3 of 9, go to SDL as they are.
        if (_software)
        {
            _indices.assign(indices, indices + batch.indexCount);
            for (std::size_t k = 0; k + 6 <= _indices.size(); k += 6)
                CanonicalizeQuad(list.vertices, _indices.data() + k);
            indices = _indices.data();
        }
        // The indices count from the start of the shared vertex arrays, so the full arrays are
        // passed for each batch. A failure is logged and the next batch is still tried.
        if (SDL_RenderGeometryRaw(_renderer, texture, _xy.data(), 2 * sizeof(float), colors, sizeof(DrawVertex),
                _uv.data(), 2 * sizeof(float), static_cast<int>(count), indices, batch.indexCount, sizeof(int))
            != 0)
        {
            Log::Warning(std::string("Drawing failed: ") + SDL_GetError());
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlGraphicsDevice::Present()
{
    // A frame in which nothing was drawn still shows its clear colour.
    ClearIfPending();
    SDL_RenderPresent(_renderer);
}

FrameImage SdlGraphicsDevice::ReadPixels()
{
    // Carries out a waiting clear, so a frame without batches reads as its background. Call this
    // before Present, since SDL does not promise what the output holds after presenting.
    ClearIfPending();
    FrameImage image;
    const WindowSize size = GetWindowSize();
    if (size.width <= 0 || size.height <= 0)
        return image;
    image.width = size.width;
    image.height = size.height;
    image.rgba.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), size.width * 4) != 0)
    {
        Log::Warning(std::string("Cannot read the frame: ") + SDL_GetError());
        // A failed read answers an empty image, not one with the right size and no picture in it.
        return FrameImage{};
    }
    // The surfaces have no alpha channel: the frame is opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}
