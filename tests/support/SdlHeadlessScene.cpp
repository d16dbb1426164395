/*
 * Ties an SDL off-screen device to a headless scene, setting up the device before the scene and
 * taking them down in reverse.
 */
#include "tests/support/SdlHeadlessScene.h"

#include "platform/device/FrameRenderer.h"
#include "platform/device/PointerInput.h"
#include "platform/device/Screen.h"

SdlHeadlessScene::~SdlHeadlessScene() { Close(); }

bool SdlHeadlessScene::Open(int width, int height, std::string& error)
{
    // Allows reopening; if the device then fails, neither scene nor device is left.
    Close();
    _device = SdlGraphicsDevice::CreateHeadless(width, height, error);
    if (!_device)
        return false;
    GraphicsDevice::SetCurrent(_device.get());
    Screen::Set(ScreenInfo{width, height, 96.0f});
    PointerQueue::Main().Clear();
    _scene = std::make_unique<HeadlessScene>();
    _scene->engine.SetRenderStage([this] { FrameRenderer::Render(*_device); });
    return true;
}

void SdlHeadlessScene::Close()
{
    _scene.reset();
    // Clears the current device only if it is still this one.
    if (_device && GraphicsDevice::Current() == _device.get())
        GraphicsDevice::SetCurrent(nullptr);
    _device.reset();
    PointerQueue::Main().Clear();
}
