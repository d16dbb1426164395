#include "platform/engine/audio/AudioDevice.h"

#include "platform/engine/audio/SilentAudioDevice.h"

namespace
{
AudioDevice* g_current = nullptr;
} // namespace

AudioDevice& AudioDevice::Current()
{
    if (g_current)
        return *g_current;
    static SilentAudioDevice silence;
    return silence;
}

void AudioDevice::SetCurrent(AudioDevice* device)
{
    g_current = device;
}
