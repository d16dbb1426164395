#pragma once
/// The device interfaces the UI toolkit and the game draw and listen through.

#include "platform/engine/device/DrawList.h"
#include "platform/engine/device/GraphicsDevice.h"
#include "platform/engine/device/PointerInput.h"
#include "platform/engine/device/Screen.h"
#include "platform/engine/device/Text.h"
#include "platform/engine/device/Texture.h"
#include "platform/engine/device/FrameRenderer.h"
