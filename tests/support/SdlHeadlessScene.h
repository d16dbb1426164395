#pragma once
/// A headless scene drawn by the SDL software renderer into an off-screen picture, for tests
/// that look at real pixels (screenshots of the gallery, the exam screen, the ink lab).
///
///     SdlHeadlessScene sdl;
///     std::string error;
///     ASSERT_TRUE(sdl.Open(600, 800, error)) << error;
///     sdl.scene().Load(&BuildSomething, "something");
///     sdl.scene().StepFrames(60);
///     const FrameImage image = sdl.device().ReadPixels();

#include "platform/sdl/SdlGraphicsDevice.h"
#include "tests/support/HeadlessScene.h"

#include <memory>
#include <string>

class SdlHeadlessScene
{
public:
    SdlHeadlessScene() = default;
    /// Ends the scene before the device (the scene releases its textures through it), then
    /// forgets the device and the queued pointer events.
    ~SdlHeadlessScene();
    SdlHeadlessScene(const SdlHeadlessScene&) = delete;
    SdlHeadlessScene& operator=(const SdlHeadlessScene&) = delete;

    /// Opens a `width` x `height` off-screen renderer, makes it the current device and the
    /// screen (96 dpi), empties the pointer queue and starts a HeadlessScene that renders
    /// every frame through it. False with `error` when SDL cannot open the renderer.
    bool Open(int width, int height, std::string& error);
    /// Ends the scene and the device now (what the destructor does).
    void Close();

    /// Valid after a successful Open.
    HeadlessScene& scene() { return *_scene; }
    SdlGraphicsDevice& device() { return *_device; }

private:
    std::unique_ptr<SdlGraphicsDevice> _device;
    std::unique_ptr<HeadlessScene> _scene;
};
