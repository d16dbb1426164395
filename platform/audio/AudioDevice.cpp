/*
 * Registers each device while it lives and tracks the current one, so a source can look its device
 * up by serial number instead of keeping a pointer that may dangle.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>
#include <vector>

namespace
{
AudioDevice* g_current = nullptr;
std::uint64_t g_nextSerial = 1;

std::vector<AudioDevice*>& Live()
{
    // Built on first use, so even a device constructed during static initialisation finds the list
    // ready.
    static std::vector<AudioDevice*> devices;
    return devices;
}
} // namespace

AudioDevice::AudioDevice() : _serial(g_nextSerial++)
{
    Live().push_back(this);
}

AudioDevice::~AudioDevice()
{
    std::erase(Live(), this);
    if (g_current == this)
        g_current = nullptr;
}

AudioDevice* AudioDevice::FindLive(std::uint64_t serial)
{
    for (AudioDevice* device : Live())
        if (device->_serial == serial)
            return device;
    return nullptr;
}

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
