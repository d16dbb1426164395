/*
 * Blits an SDL target texture to the window by calling OpenGL directly, beside SDL's own drawing.
 * Create loads the entry points, finds the texture's OpenGL name and attaches it to a framebuffer;
 * CopyToWindow later reads from that framebuffer into the one bound for drawing. Both flush SDL's
 * queue first and put the framebuffer bindings back, because SDL does not see these calls. The
 * texture is not owned here: the destructor deletes the framebuffer only.
 */
#include "platform/sdl/internal/GlPictureCopy.h"

#include <SDL_opengl.h>

namespace
{
constexpr GLenum kTextureBindingRectangle = 0x84F6; // GL_TEXTURE_BINDING_RECTANGLE
constexpr GLenum kTextureRectangle = 0x84F5;        // GL_TEXTURE_RECTANGLE

template <typename F>
bool Load(F& function, const char* name)
{
    function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
}
} // namespace

struct GlPictureCopy::Functions
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    void(APIENTRY* getIntegerv)(GLenum, GLint*) = nullptr;
    GLboolean(APIENTRY* isEnabled)(GLenum) = nullptr;
    void(APIENTRY* enable)(GLenum) = nullptr;
    void(APIENTRY* disable)(GLenum) = nullptr;
    GLenum(APIENTRY* getError)() = nullptr;

    // Stops at the first missing function and leaves the later pointers null, which is why the
    // destructor tests deleteFramebuffers before calling it.
    bool LoadAll()
    {
        return Load(genFramebuffers, "glGenFramebuffers") && Load(deleteFramebuffers, "glDeleteFramebuffers")
            && Load(bindFramebuffer, "glBindFramebuffer") && Load(framebufferTexture2D, "glFramebufferTexture2D")
            && Load(checkFramebufferStatus, "glCheckFramebufferStatus") && Load(blitFramebuffer, "glBlitFramebuffer")
            && Load(getIntegerv, "glGetIntegerv") && Load(isEnabled, "glIsEnabled") && Load(enable, "glEnable")
            && Load(disable, "glDisable") && Load(getError, "glGetError");
    }
};

std::unique_ptr<GlPictureCopy> GlPictureCopy::Create(SDL_Renderer* renderer, SDL_Texture* texture)
{
    // The constructor is private, so std::make_unique cannot reach it. Every early return below
    // destroys this half-built object, and the destructor copes with that.
    std::unique_ptr<GlPictureCopy> copy(new GlPictureCopy());
    copy->_gl = std::make_unique<Functions>();
    copy->_renderer = renderer;
    Functions& gl = *copy->_gl;
    if (!gl.LoadAll())
        return nullptr;
    // The texture's OpenGL name, as SDL binds it.
    SDL_RenderFlush(renderer);
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0)
        return nullptr;
    GLint name = 0;
    GLenum target = GL_TEXTURE_2D;
    gl.getIntegerv(GL_TEXTURE_BINDING_2D, &name);
    // Zero means that no texture is bound to the 2D target; SDL may have used a rectangle texture
    // instead, which has its own binding point and must be attached with its own target.
    if (name == 0)
    {
        gl.getIntegerv(kTextureBindingRectangle, &name);
        target = kTextureRectangle;
    }
    SDL_GL_UnbindTexture(texture);
    if (name == 0)
        return nullptr;
    GLint drawn = 0, read = 0;
    gl.getIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    gl.getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    gl.genFramebuffers(1, &copy->_framebuffer);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, copy->_framebuffer);
    gl.framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, static_cast<GLuint>(name), 0);
    // The result is kept rather than acted on at once, so that the old bindings are restored on
    // failure too.
    const bool complete = gl.checkFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    if (!complete || gl.getError() != GL_NO_ERROR)
        return nullptr;
    return copy;
}

GlPictureCopy::~GlPictureCopy()
{
    // The framebuffer is still 0 when Create gave up early, and then the renderer is not touched.
    // Otherwise the renderer must still be alive here, since its queue is flushed.
    if (_framebuffer != 0 && _gl && _gl->deleteFramebuffers)
    {
        SDL_RenderFlush(_renderer);
        _gl->deleteFramebuffers(1, &_framebuffer);
    }
}

bool GlPictureCopy::CopyToWindow(int width, int height)
{
    Functions& gl = *_gl;
    // SDL queues its drawing: what came before goes first. SDL keeps its own idea of the
    // OpenGL state, so every state touched here is put back as it was.
    SDL_RenderFlush(_renderer);
    while (gl.getError() != GL_NO_ERROR)
    {
    } // errors of earlier calls are not this copy's
    GLint drawn = 0, read = 0;
    gl.getIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    gl.getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    // A blit is cut by the scissor rectangle of the draw framebuffer, so a clip left on by SDL
    // would let only part of the picture through.
    const bool scissor = gl.isEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissor)
        gl.disable(GL_SCISSOR_TEST);
    // Only the read side changes; the draw side stays on the renderer's target. With a height of
    // 600, the texture's row 0 lands in the window's row 599.
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    // SDL keeps a target texture's rows top first and the window's bottom first: the copy
    // turns them over, which leaves the pixels in the order they are stored in.
    gl.blitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    if (scissor)
        gl.enable(GL_SCISSOR_TEST);
    // The queue of errors was emptied at the start, so an error found here comes from the calls in
    // between. The state is already restored, whatever the answer.
    return gl.getError() == GL_NO_ERROR;
}
