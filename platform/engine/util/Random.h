#pragma once
/// Seedable random numbers: PCG32 (O'Neill's permuted congruential generator,
/// XSH-RR output, 64-bit state), so that a seed gives the same sequence with
/// every compiler and standard library.

#include <cstdint>

/// One PCG32 stream with the draws the game uses. Copyable: a copy continues
/// the same sequence independently.
class RandomSource
{
public:
    /// The stream used unless another is asked for; its increment is PCG's
    /// default 1442695040888963407.
    static constexpr std::uint64_t kDefaultStream = 721347520444481703ull;

    /// Seeded with 0; call InitState for anything else.
    RandomSource() { InitState(0); }
    explicit RandomSource(std::uint64_t seed, std::uint64_t stream = kDefaultStream)
    {
        InitState(seed, stream);
    }

    /// Restarts the sequence for this seed and stream, as pcg32_srandom_r does.
    void InitState(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    /// The next raw 32-bit output.
    std::uint32_t NextUInt32();

    /// Uniform integer n with a <= n < b. Returns a when b <= a (an empty or
    /// reversed range). Works over the whole int range without overflow or bias.
    int Range(int a, int b);

    /// Uniform float in [a, b], both ends included. Reversed bounds give a value
    /// in [b, a]; a == b gives a.
    float Range(float a, float b);

    /// Uniform float in [0, 1], both ends included (2^24 equally spaced values).
    float Value();

private:
    std::uint64_t _state = 0;
    std::uint64_t _increment = 1;
};

/// The process-wide default source that game code draws from. It is seeded
/// from the clock at first use unless InitState is called first (the `--seed`
/// flag does that at start-up). Main thread only.
class Random
{
public:
    /// Restarts the default source with this seed.
    static void InitState(std::uint64_t seed);
    /// Reseeds the default source from the system clock and returns the seed used.
    static std::uint64_t InitStateFromClock();
    /// The seed the default source was last started with.
    static std::uint64_t Seed();

    /// See RandomSource::Range(int, int): [a, b), a when b <= a.
    static int Range(int a, int b) { return Source().Range(a, b); }
    /// See RandomSource::Range(float, float): [a, b].
    static float Range(float a, float b) { return Source().Range(a, b); }
    /// See RandomSource::Value(): [0, 1].
    static float Value() { return Source().Value(); }

    /// The default source itself.
    static RandomSource& Source();
};
