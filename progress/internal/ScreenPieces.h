#pragma once
/// Small pieces the feedback popups and the completed screen are built from: a content
/// picture as a sprite, a centred child rectangle and a sound container from content names.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "menus/SoundContaner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/Sprite.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

namespace ScreenPieces
{
/// Pictures are rasterised at this many pixels per reference unit (crisp up to 1200-pixel-wide windows).
inline constexpr float kPicturePixelsPerUnit = 0.8f;

/// The content picture `name` ("pictures/ui/card") rasterised for `units` reference units.
/// A missing picture logs one warning naming `screen` and gives an empty sprite (a plain
/// shape); without a graphics device (logic tests) the sprite is empty too.
inline Sprite LoadSprite(std::string_view screen, std::string_view name, Vector2 units)
{
    const Expected<std::filesystem::path> path = Resources::FindPicture(name);
    if (!path)
    {
        Log::Warning(std::string(screen) + ": missing picture " + std::string(name) + " (a plain shape is shown)");
        return {};
    }
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device)
        return {};
    return Sprite::FromTexture(device->LoadPicture(path.Value(), static_cast<int>(units.x * kPicturePixelsPerUnit),
                                   static_cast<int>(units.y * kPicturePixelsPerUnit)),
        std::string(name));
}

/// A child of `size` whose centre sits `position` from the parent's centre.
inline GameObject* Centred(GameObject* parent, std::string name, Vector2 position, Vector2 size)
{
    GameObject* child = parent->CreateChild(std::move(name));
    RectTransform& t = child->transform();
    t.anchorMin = t.anchorMax = t.pivot = Vector2{0.5f, 0.5f};
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return child;
}

/// A child holding one audio source per content sound name, in order.
inline SoundContaner* BuildSounds(GameObject* parent, std::string name, const std::vector<std::string>& clips)
{
    const std::vector<std::string_view> names(clips.begin(), clips.end());
    return SoundContaner::AddTo(*parent->CreateChild(std::move(name)), names);
}
} // namespace ScreenPieces
