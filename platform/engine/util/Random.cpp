#include "platform/engine/util/Random.h"

#include <algorithm>
#include <chrono>

namespace
{
// PCG32 constants from the reference implementation (pcg_basic.c).
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;

// 2^24 - 1: the number of steps of a float unit draw (a float has a 24-bit
// significand, so every step is exactly representable).
constexpr float kUnitSteps = 16777215.0f;

struct DefaultSource
{
    RandomSource source;
    std::uint64_t seed = 0;
    bool seeded = false;
};

DefaultSource& Default()
{
    static DefaultSource instance;
    return instance;
}

std::uint64_t ClockSeed()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    // SplitMix64 finaliser: spreads the nearby clock values of two quick
    // starts over unrelated seeds.
    std::uint64_t z = static_cast<std::uint64_t>(nanoseconds) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void RandomSource::InitState(std::uint64_t seed, std::uint64_t stream)
{
    // Seeding as in pcg32_srandom_r; the increment must be odd.
    _state = 0;
    _increment = (stream << 1u) | 1u;
    NextUInt32();
    _state += seed;
    NextUInt32();
}

std::uint32_t RandomSource::NextUInt32()
{
    std::uint64_t old = _state;
    _state = old * kMultiplier + _increment;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int RandomSource::Range(int a, int b)
{
    if (b <= a)
        return a;
    // The span b - a fits in 32 unsigned bits even for INT_MIN..INT_MAX.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased, usually without a division.
    std::uint64_t product = std::uint64_t(NextUInt32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span)
    {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold)
        {
            product = std::uint64_t(NextUInt32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(product >> 32));
}

float RandomSource::Value()
{
    return static_cast<float>(NextUInt32() >> 8) / kUnitSteps;
}

float RandomSource::Range(float a, float b)
{
    const float t = Value();
    // The two-product form hits a at t = 0 and b at t = 1 exactly and cannot
    // overflow as b - a can; the clamp removes rounding just past either end.
    const float value = a * (1.0f - t) + b * t;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

void Random::InitState(std::uint64_t seed)
{
    DefaultSource& d = Default();
    d.source.InitState(seed);
    d.seed = seed;
    d.seeded = true;
}

std::uint64_t Random::InitStateFromClock()
{
    std::uint64_t seed = ClockSeed();
    InitState(seed);
    return seed;
}

std::uint64_t Random::Seed()
{
    Source();
    return Default().seed;
}

RandomSource& Random::Source()
{
    DefaultSource& d = Default();
    if (!d.seeded)
        InitStateFromClock();
    return d.source;
}
