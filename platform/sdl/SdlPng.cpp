/*
 * Turns a frame's RGBA bytes into a PNG file and back. Saving encodes into a string in memory
 * through a hand-made SDL stream, and the finished string goes to the atomic writer in one call,
 * so an encoding error never touches the target path. Loading lets SDL_image decode the file and
 * converts the result to tightly packed rows of four bytes per pixel.
 */
#include "platform/sdl/SdlPng.h"

#include "platform/storage/Files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace
{
/// An SDL stream that appends what is written to a string, so the encoder's
/// output reaches the file through the atomic writer.
SDL_RWops* OpenStringWriter(std::string& bytes)
{
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream)
        return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    // The stream keeps a bare pointer, so the string must stay in place until the stream is
    // closed.
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Only asking for the position is supported: PNG is written front to back.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        return (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) ? size : -1;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        // SDL counts in objects, not bytes: a call with size 4 and count 8 appends 32 bytes and
        // returns 8.
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}
} // namespace

bool SavePng(const FrameImage& image, const std::filesystem::path& path, std::string& error)
{
    // A 2 × 3 frame must hold exactly 24 bytes; a shorter buffer would let the encoder read past
    // its end.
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
    std::string bytes;
    SDL_RWops* stream = OpenStringWriter(bytes);
    // The final 1 hands the stream to the encoder, which closes it, so it is not freed here. A
    // stream that could not be made counts as a failed encoding.
    const int result = stream ? IMG_SavePNG_RW(surface, stream, 1) : -1;
    SDL_FreeSurface(surface);
    if (result != 0)
    {
        error = std::string("cannot write ") + path.string() + ": " + IMG_GetError();
        return false;
    }
    // Written beside the target and renamed: a failed write leaves no partial picture.
    const Status written = Files::WriteAtomic(path, bytes, 0666);
    if (!written)
    {
        error = "cannot write " + written.Error();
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
    // Rows are copied one at a time since SDL may pad them: pitch can exceed width × 4, while the
    // result has no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}
