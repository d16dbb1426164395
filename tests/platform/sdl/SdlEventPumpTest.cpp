/*
 * Hands hand-built SDL events to SdlEventPump and checks what comes out: pointer events in a
 * queue, a request to quit, or a pause change that can be taken once. SDL counts y from the top of
 * the window and the queue from the bottom, so the tests rely on the known 100 × 200 size of the
 * headless device. Events go straight into Handle, without SDL's own event queue.
 */
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlGraphicsDevice.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace
{
constexpr int kHeight = 200;

class EventPump : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        device = SdlGraphicsDevice::CreateHeadless(100, kHeight, error, FontFiles{});
        ASSERT_TRUE(device) << error;
        pump.emplace(*device, queue);
    }
    SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
    {
        // SDL_Event is a union, and only its button part is filled, so this helper suits button
        // events alone.
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        // SDL gives milliseconds; the pointer event is expected to carry seconds, here 1.5.
        e.button.timestamp = 1500;
        return e;
    }
    std::unique_ptr<SdlGraphicsDevice> device;
    PointerQueue queue;
    // Declared last, so it is destroyed before the device and the queue it was built with.
    std::optional<SdlEventPump> pump;
};
} // namespace

TEST_F(EventPump, MouseButtonsBecomePointerEventsFlippedToYUp)
{
    pump->Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0));
    pump->Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, kHeight - 1));
    pump->Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1));
    const std::vector<PointerEvent> events = queue.Drain();
    ASSERT_EQ(events.size(), 2u) << "the middle button is not a pointer";
    EXPECT_EQ(events[0].type, PointerEventType::Down);
    EXPECT_EQ(events[0].button, PointerButton::Primary);
    // A mouse position means the centre of its pixel: x 10 becomes 10.5, row 0 becomes 200 - 0.5 =
    // 199.5 and row 199 becomes 0.5.
    EXPECT_FLOAT_EQ(events[0].x, 10.5f);
    EXPECT_FLOAT_EQ(events[0].y, kHeight - 0.5f) << "the top row of the window is the top in y-up";
    EXPECT_DOUBLE_EQ(events[0].timestamp, 1.5);
    EXPECT_EQ(events[1].type, PointerEventType::Up);
    EXPECT_EQ(events[1].button, PointerButton::Secondary);
    EXPECT_FLOAT_EQ(events[1].y, 0.5f);
    EXPECT_TRUE(queue.empty());
}

TEST_F(EventPump, TouchIsPrimaryAndItsMouseCopyIsSkipped)
{
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the window: 0.25 * 100 = 25 across and 0.25 * 200 = 50
    // from the top, which is 150 from the bottom.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    pump->Handle(finger);
    // SDL can repeat a touch as a mouse event marked with this id. Passing it on would make one
    // tap count as two presses.
    pump->Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 25, 50, SDL_TOUCH_MOUSEID));
    finger.type = SDL_FINGERUP;
    pump->Handle(finger);
    const std::vector<PointerEvent> events = queue.Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PointerEventType::Down);
    EXPECT_EQ(events[0].button, PointerButton::Primary);
    EXPECT_FLOAT_EQ(events[0].x, 25.0f);
    EXPECT_FLOAT_EQ(events[0].y, 150.0f);
    EXPECT_EQ(events[1].type, PointerEventType::Up);
}

TEST_F(EventPump, MotionWithTheRightButtonHeldIsSecondary)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 3;
    motion.motion.y = 4;
    // Motion events carry a mask of the held buttons rather than one button. With none held, the
    // pointer counts as primary.
    motion.motion.state = SDL_BUTTON_RMASK;
    pump->Handle(motion);
    motion.motion.state = 0;
    pump->Handle(motion);
    const std::vector<PointerEvent> events = queue.Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].button, PointerButton::Secondary);
    EXPECT_EQ(events[1].button, PointerButton::Primary);
    EXPECT_EQ(events[1].type, PointerEventType::Move);
}

TEST_F(EventPump, QuitAndEscapeAskToQuit)
{
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_KEYDOWN)})
    {
        SCOPED_TRACE(type);
        // Each type gets a new pump, or the request left by the first would hide a missing one
        // from the second.
        SdlEventPump fresh(*device, queue);
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        EXPECT_FALSE(fresh.quitRequested());
        fresh.Handle(e);
        EXPECT_TRUE(fresh.quitRequested());
    }
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_a;
    pump->Handle(other);
    EXPECT_FALSE(pump->quitRequested());
}

TEST_F(EventPump, MinimisingPausesAndRestoringResumes)
{
    EXPECT_FALSE(pump->TakePauseChange());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    pump->Handle(e);
    // True reports a pause; restoring the window below reports false.
    EXPECT_EQ(pump->TakePauseChange(), true);
    EXPECT_FALSE(pump->TakePauseChange()) << "a change is reported once";
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    pump->Handle(e);
    EXPECT_EQ(pump->TakePauseChange(), false);
}
