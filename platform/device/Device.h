#pragma once
/// The device interfaces the UI toolkit and the game draw and listen through.

#include "platform/device/DrawList.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/device/PointerInput.h"
#include "platform/device/Screen.h"
#include "platform/device/Fonts.h"
#include "platform/device/Texture.h"
#include "platform/device/FrameRenderer.h"
