#pragma once
/// Audio: clips, sources, the two mixers and the device.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/SilentAudioDevice.h"
