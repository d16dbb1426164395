#pragma once
/// Audio: clips, sources, the two mixers and the device.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
