/*
 * Answers playback questions from a clock and a table of start times. LoadClip gets a clip's
 * length from the reader and caches the clip by path; Play copies that length into a voice stamped
 * with the current clock reading. No timer ends a voice: Find compares elapsed time with length,
 * and every query goes through it, so an ended voice can stay in the table until the next Play
 * sweeps it out.
 */
#include "platform/audio/SilentAudioDevice.h"

#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace
{
// WAV headers larger than this are not believed (a damaged size field).
constexpr std::uint32_t kMaxChunkBytes = 0x7FFFFFFF;

// Widening each byte before the shift keeps a top byte of 0x80 or more out of int's sign bit.
// Bytes 44 AC 00 00 give 0xAC44, which is 44100.
std::uint32_t Le32(const unsigned char* p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
} // namespace

SilentAudioDevice::SilentAudioDevice(ClockFunction clock, LengthReader reader)
    : _clock(clock ? std::move(clock) : ClockFunction([] { return Time::realtimeAsDouble(); })),
      _reader(reader ? std::move(reader) : LengthReader(&SilentAudioDevice::ReadWavLength))
{
}

std::optional<double> SilentAudioDevice::ReadWavLength(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    unsigned char riff[12] = {};
    if (!file.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    for (;;)
    {
        unsigned char header[8] = {};
        if (!file.read(reinterpret_cast<char*>(header), sizeof header))
            return std::nullopt;
        const std::uint32_t size = Le32(header + 4);
        if (size > kMaxChunkBytes)
            return std::nullopt;
        if (std::memcmp(header, "fmt ", 4) == 0)
        {
            unsigned char format[16] = {};
            if (size < sizeof format || !file.read(reinterpret_cast<char*>(format), sizeof format))
                return std::nullopt;
            byteRate = Le32(format + 8);
            // Skips the rest of a longer format chunk and its pad byte: a size of 18 skips 2, a
            // size of 16 skips nothing.
            file.seekg(static_cast<std::streamoff>(size - sizeof format + (size & 1)), std::ios::cur);
        }
        else if (std::memcmp(header, "data", 4) == 0)
        {
            // A "data" chunk before any "fmt " chunk also ends here, so the division never sees
            // zero.
            if (byteRate == 0)
                return std::nullopt;
            // Uses the size field alone and reads no samples: 176400 bytes at 88200 per second
            // give 2.0.
            return static_cast<double>(size) / static_cast<double>(byteRate);
        }
        else
        {
            // Chunks are padded to an even size.
            file.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!file)
            return std::nullopt;
    }
}

std::shared_ptr<const AudioClip> SilentAudioDevice::LoadClip(const std::filesystem::path& path)
{
    const std::string key = path.string();
    if (auto found = _clips.find(key); found != _clips.end())
        return found->second;
    // A failed read is not cached, so the next call for this path reads and logs again.
    const std::optional<double> length = _reader(path);
    if (!length)
    {
        Log::Warning("Cannot read sound " + key);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = path.stem().string();
    clip->path = path;
    clip->length = *length;
    clip->id = _nextClip++;
    _clips.emplace(key, clip);
    return clip;
}

VoiceId SilentAudioDevice::Play(const AudioClip& clip, float gain, bool loop)
{
    // Forget voices that have ended, so many short sounds keep the table small.
    std::erase_if(_voices, [this](const auto& entry) { return Find(entry.first) == nullptr; });
    const VoiceId id = _nextVoice++;
    _voices.emplace(id, Voice{_clock(), clip.length, gain, loop});
    return id;
}

void SilentAudioDevice::Stop(VoiceId voice)
{
    _voices.erase(voice);
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) const
{
    auto found = _voices.find(voice);
    if (found == _voices.end())
        return nullptr;
    const Voice& v = found->second;
    // A one-shot voice ends exactly at start + length, so one of zero length has ended at once. A
    // looping voice lasts until Stop or StopAll.
    if (!v.loop && _clock() - v.start >= v.length)
        return nullptr; // the clip has ended
    return &v;
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const
{
    return Find(voice) != nullptr;
}

void SilentAudioDevice::SetGain(VoiceId voice, float gain)
{
    // The check also keeps operator[] from creating a default voice for an unknown id.
    if (Find(voice))
        _voices[voice].gain = gain;
}

double SilentAudioDevice::Position(VoiceId voice) const
{
    const Voice* v = Find(voice);
    if (!v)
        return 0.0;
    const double elapsed = _clock() - v->start;
    // A 2-second loop is at 1.0 after 5 seconds. Zero length is kept from fmod, which would return
    // NaN.
    if (v->loop)
        return v->length > 0.0 ? std::fmod(elapsed, v->length) : 0.0;
    return elapsed;
}

void SilentAudioDevice::StopAll()
{
    _voices.clear();
}

float SilentAudioDevice::Gain(VoiceId voice) const
{
    const Voice* v = Find(voice);
    return v ? v->gain : 0.0f;
}

int SilentAudioDevice::playingCount() const
{
    int count = 0;
    for (const auto& [id, voice] : _voices)
        count += Find(id) ? 1 : 0;
    return count;
}
