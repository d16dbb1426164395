#include "menus/SoundClips.h"

#include "platform/audio/AudioDevice.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace
{
// Names that failed on a device: asked again, they fail without a new warning.
std::set<std::pair<std::uint64_t, std::string>>& Failed()
{
    static std::set<std::pair<std::uint64_t, std::string>> failed;
    return failed;
}
} // namespace

std::shared_ptr<const AudioClip> SoundClips::Load(std::string_view name)
{
    AudioDevice& device = AudioDevice::Current();
    auto key = std::make_pair(device.serial(), std::string(name));
    if (Failed().count(key) != 0)
        return nullptr;
    const auto path = Resources::Find(name, {".ogg", ".wav"});
    if (!path)
    {
        Log::Warning("Sound not found, playing silence instead: " + key.second);
        Failed().insert(std::move(key));
        return nullptr;
    }
    // The device caches clips by path, and warns itself when a file will not decode.
    auto clip = device.LoadClip(*path);
    if (!clip)
        Failed().insert(std::move(key));
    return clip;
}
