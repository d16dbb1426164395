/*
 * Drains SDL's event queue and turns what it finds into pointer events for the queue, resizes for
 * the graphics device, or quit and pause flags kept for the caller. Mouse positions arrive in
 * window points and touches in fractions of the window; both leave as drawable pixels with y up.
 * Once raised, the quit flag stays, while a pause change is handed out once by TakePauseChange.
 */
#include "platform/sdl/SdlEventPump.h"

#include "platform/sdl/SdlGraphicsDevice.h"

#include <SDL.h>

SdlEventPump::SdlEventPump(SdlGraphicsDevice& device, PointerQueue& queue) : _device(device), _queue(queue)
{
    // Touch becomes pointer events here; SDL's copies of touches as mouse
    // events are skipped below, and mouse clicks are not copied as touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool SdlEventPump::Pump()
{
    SDL_Event event;
    // The queue is emptied even after a quit event, so the events behind it are still handled.
    while (SDL_PollEvent(&event))
        Handle(event);
    return !_quit;
}

std::optional<bool> SdlEventPump::TakePauseChange()
{
    // Only the newest state is kept: minimising and restoring between two calls reports just the
    // resume.
    std::optional<bool> change = _pause;
    _pause.reset();
    return change;
}

void SdlEventPump::PushMouse(PointerEventType type, PointerButton button, int x, int y, unsigned timestampMs)
{
    // Window points → drawable pixels (high-DPI), then y down → y up at the
    // centre of the pixel.
    const float scale = _device.pixelScale();
    // This height is in drawable pixels, so y must be scaled before it is subtracted. With a
    // height of 1200 and a scale of 2, the top point row gives 1200 - 0.5 * 2 = 1199.
    const float height = static_cast<float>(_device.GetWindowSize().height);
    PointerEvent pointer;
    pointer.type = type;
    pointer.button = button;
    pointer.x = (static_cast<float>(x) + 0.5f) * scale;
    pointer.y = height - (static_cast<float>(y) + 0.5f) * scale;
    pointer.timestamp = static_cast<double>(timestampMs) / 1000.0;
    _queue.Push(pointer);
}

void SdlEventPump::Handle(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE)
            _quit = true;
        break;
    // SDL can send both size events for one resize; OnResized only reads the size again, so a
    // second call changes nothing.
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
            _device.OnResized();
        else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            _pause = true;
        else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
            _pause = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            break; // already delivered as a touch
        // Middle and extra buttons leave through the last branch and make no pointer event.
        PointerButton button;
        if (event.button.button == SDL_BUTTON_LEFT)
            button = PointerButton::Primary;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            button = PointerButton::Secondary;
        else
            break;
        PushMouse(event.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up, button,
            event.button.x, event.button.y, event.button.timestamp);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        // A move names the secondary button only while the right button is held without the left;
        // with both or neither held it names the primary one.
        PushMouse(PointerEventType::Move,
            (event.motion.state & SDL_BUTTON_RMASK) && !(event.motion.state & SDL_BUTTON_LMASK) ? PointerButton::Secondary
                                                                                                 : PointerButton::Primary,
            event.motion.x, event.motion.y, event.motion.timestamp);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Touch positions are normalised to the window (0..1, y down).
        const WindowSize size = _device.GetWindowSize();
        PointerEvent pointer;
        pointer.type = event.type == SDL_FINGERDOWN ? PointerEventType::Down
            : event.type == SDL_FINGERUP            ? PointerEventType::Up
                                                    : PointerEventType::Move;
        // Each finger acts as the primary button, and its id is not passed on.
        pointer.button = PointerButton::Primary;
        pointer.x = event.tfinger.x * static_cast<float>(size.width);
        // The flip is done on the fraction: a touch a quarter of the way down a 600-pixel window
        // gives 0.75 * 600 = 450.
        pointer.y = (1.0f - event.tfinger.y) * static_cast<float>(size.height);
        pointer.timestamp = static_cast<double>(event.tfinger.timestamp) / 1000.0;
        _queue.Push(pointer);
        break;
    }
    default:
        break;
    }
}
