#pragma once
// Copies a render-target texture of SDL's OpenGL renderer onto the window with
// glBlitFramebuffer: a plain copy of the pixels, where drawing the texture as
// a quad would run it through the fragment pipeline (with a software OpenGL,
// several milliseconds for a window).

#include <SDL.h>

#include <memory>

class GlPictureCopy
{
public:
    /// Prepares the copy of `texture` (a target texture of `renderer`, which
    /// must be SDL's "opengl" renderer); null when the OpenGL functions or a
    /// framebuffer for the texture are not there.
    static std::unique_ptr<GlPictureCopy> Create(SDL_Renderer* renderer, SDL_Texture* texture);
    ~GlPictureCopy();
    GlPictureCopy(const GlPictureCopy&) = delete;
    GlPictureCopy& operator=(const GlPictureCopy&) = delete;

    /// Copies the texture's width × height pixels onto the window (the
    /// renderer's target must be the window). False when OpenGL reports an error.
    bool CopyToWindow(int width, int height);

private:
    GlPictureCopy() = default;
    struct Functions;
    std::unique_ptr<Functions> _gl;
    SDL_Renderer* _renderer = nullptr;
    unsigned int _framebuffer = 0;
};
