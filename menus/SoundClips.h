#pragma once
/// The game's sounds from the content folder, by name without extension:
/// SoundClips::Load("sounds/ding") decodes content/sounds/ding.ogg (or .wav)
/// through the current audio device.

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string_view>

class SoundClips
{
public:
    /// The clip of the content sound `name`, or null when it is missing or
    /// cannot be decoded: then one warning is logged per name and device, and
    /// the caller plays silence in its place (an AudioSource without a clip
    /// plays nothing). Loading a name again returns the same clip.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);
};
