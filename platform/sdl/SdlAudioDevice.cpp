/*
 * Opens SDL_mixer on a real sound driver or, failing that, on SDL's dummy driver, then plays
 * decoded clips on a fixed set of mixing channels. LoadClip caches clips by path and keeps the
 * mixer's chunk under the clip's id; Play finds the chunk by that id and records a new voice id on
 * the channel the mixer picked. Later calls on a voice look its channel up again through
 * ChannelOf, so a voice whose channel was reused is no longer found. Positions come from the
 * clock, not from the mixer.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024; // about 23 ms of latency at 44.1 kHz

// Starts SDL's audio subsystem and a stereo mixer on it. When the mixer fails, the subsystem start
// is undone, so that Open can try again with another driver.
bool OpenMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// True when nothing could make a sound: no ALSA card and no sound server.
// Asking SDL anyway makes ALSA print a screen of errors before it fails.
bool NoSoundHardware()
{
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER"))
        return false; // the user chose
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    {
        std::error_code ec;
        const std::filesystem::path folder(runtime);
        if (std::filesystem::exists(folder / "pulse" / "native", ec) || std::filesystem::exists(folder / "pipewire-0", ec))
            return false;
    }
    // ALSA lists its cards here. Without the file there is no ALSA, and without a card the first
    // line says so.
    std::ifstream cards("/proc/asound/cards");
    if (!cards)
        return true;
    std::string first;
    std::getline(cards, first);
    return first.find("no soundcards") != std::string::npos;
}

int ToMixVolume(float gain)
{
    // NaN would pass through the clamp and has no integer value, so non-finite gains become
    // silence. A gain of 0.5 gives 64 on the mixer's scale of 0 to 128.
    if (!std::isfinite(gain))
        return 0;
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open()
{
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    bool opened = false;
    if (NoSoundHardware())
        Log::Info("No sound device; running silent");
    else if (!(opened = OpenMixer()))
        Log::Info(std::string("No sound device (") + SDL_GetError() + "); running silent");
    if (!opened)
    {
        // SDL's dummy driver mixes in real time into nothing, so sounds still
        // start and end. The override lasts while this device exists.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Set before the second try, so the destructor resets the hint even when that try fails
        // too.
        device->_forcedDummy = true;
        opened = OpenMixer();
    }
    if (!opened)
    {
        Log::Warning(std::string("Cannot start even the silent audio driver: ") + Mix_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver ? driver : "";
    // The disk driver writes the sound to a file, so it counts as silent as well.
    device->_dummy = device->_driver == "dummy" || device->_driver == "disk";
    Mix_AllocateChannels(kChannels);
    // One state per mixer channel, at the same index; Play, Stop and ChannelOf rely on this match.
    device->_channels.resize(kChannels);
    return device;
}

SdlSoundDecoder::SdlSoundDecoder()
{
    // Forced for this process's mixer only while the decoder exists.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    _open = OpenMixer();
    if (!_open)
        Log::Warning(std::string("No sound decoders: ") + Mix_GetError());
}

SdlSoundDecoder::~SdlSoundDecoder()
{
    // Closes only what OpenMixer opened, while the hint below is reset in both cases because it
    // was set in both.
    if (_open)
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

std::optional<double> SdlAudioDevice::ReadLength(const std::filesystem::path& path)
{
    if (auto wav = SilentAudioDevice::ReadWavLength(path))
        return wav;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
        return std::nullopt; // no mixer open: the decoders cannot run
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    // The 0 leaves the file with the caller. The music may still read from it, so it is freed
    // before the file is closed.
    Mix_Music* music = Mix_LoadMUS_RW(file, 0);
    // SDL_mixer answers -1 for a length it cannot tell; a failed load takes the same value, so
    // both end as no length below.
    const double length = music ? Mix_MusicDuration(music) : -1.0;
    if (music)
        Mix_FreeMusic(music);
    SDL_RWclose(file);
    if (length < 0.0)
        return std::nullopt;
    return length;
}

SdlAudioDevice::~SdlAudioDevice()
{
    // Playing stops first, then the chunks are freed, and only then is the mixer closed.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (_forcedDummy)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

// Decodes the whole file once per path; later calls with the same path share the clip. A failed
// load is not remembered, so the next call tries again.
std::shared_ptr<const AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& path)
{
    const std::string key = path.string();
    if (auto found = _clips.find(key); found != _clips.end())
        return found->second;
    // The file is opened and closed here: SDL_mixer 2.6 leaks the stream it
    // was handed when the file is shorter than a sound header.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
    {
        Log::Warning("Cannot read sound " + key + ": " + SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!chunk)
    {
        Log::Warning("Cannot read sound " + key + ": " + Mix_GetError());
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Loading converts the sound to the mixer's output format, so its length is counted in that
    // format, not the file's. In 16-bit stereo a frame takes 16 / 8 * 2 = 4 bytes, and 176400
    // bytes at 44100 Hz last one second.
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    auto clip = std::make_shared<AudioClip>();
    clip->name = path.stem().string();
    clip->path = path;
    clip->length = (frequency > 0 && bytesPerFrame > 0)
        ? static_cast<double>(chunk->alen) / bytesPerFrame / frequency
        : 0.0;
    clip->id = _nextClip++;
    _chunks.emplace(clip->id, chunk);
    _clips.emplace(key, clip);
    return clip;
}

// Answers a new voice id, or 0 for no voice when the clip's id has no chunk here or no channel is
// free.
VoiceId SdlAudioDevice::Play(const AudioClip& clip, float gain, bool loop)
{
    auto found = _chunks.find(clip.id);
    if (found == _chunks.end())
        return 0;
    // The first -1 asks for any free channel. The last argument counts repeats: -1 repeats without
    // end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, found->second, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(_channels.size()))
    {
        Log::Warning("No free sound channel for " + clip.name);
        return 0;
    }
    // A channel keeps the volume of the sound before it, so it is set anew for each sound.
    Mix_Volume(channel, ToMixVolume(gain));
    const VoiceId voice = _nextVoice++;
    _channels[static_cast<std::size_t>(channel)] = ChannelState{voice, SDL_GetTicks(), clip.length, loop};
    return voice;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const
{
    // Unused channels hold voice 0, so without this check 0 would match the first of them.
    if (voice == 0)
        return -1;
    for (std::size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].voice == voice)
            return static_cast<int>(i);
    return -1;
}

void SdlAudioDevice::Stop(VoiceId voice)
{
    const int channel = ChannelOf(voice);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    _channels[static_cast<std::size_t>(channel)] = ChannelState{};
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const
{
    // A channel is reused by later sounds: the voice id tells whether it is
    // still this voice that plays there.
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetGain(VoiceId voice, float gain)
{
    const int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, ToMixVolume(gain));
}

double SdlAudioDevice::Position(VoiceId voice) const
{
    if (!IsPlaying(voice))
        return 0.0;
    const ChannelState& state = _channels[static_cast<std::size_t>(ChannelOf(voice))];
    // Unsigned subtraction keeps the difference right when the 32-bit millisecond counter wraps.
    // Five seconds into a 2-second clip the answer is 1 when it loops and at most 2 when it does
    // not.
    const double elapsed = static_cast<double>(SDL_GetTicks() - state.startTicks) / 1000.0;
    if (state.loop && state.length > 0.0)
        return std::fmod(elapsed, state.length);
    return std::min(elapsed, state.length);
}

void SdlAudioDevice::StopAll()
{
    Mix_HaltChannel(-1);
    std::fill(_channels.begin(), _channels.end(), ChannelState{});
}
