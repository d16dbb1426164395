#include "platform/sdl/SdlPng.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

bool SavePng(const FrameImage& image, const std::filesystem::path& path, std::string& error)
{
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    {
        error = "no frame to write";
        return false;
    }
    // SDL only reads the pixels; the cast does not let it write them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()),
        image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
    {
        error = SDL_GetError();
        return false;
    }
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0)
    {
        error = std::string("cannot write ") + path.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

FrameImage LoadPng(const std::filesystem::path& path, std::string& error)
{
    FrameImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
    {
        error = std::string("cannot read ") + path.string() + ": " + IMG_GetError();
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
    {
        error = SDL_GetError();
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}
