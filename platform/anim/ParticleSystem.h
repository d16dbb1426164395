#pragma once
/// ParticleSystem: a simple particle effect drawn as a graphic (one quad per
/// particle, through the canvas like any other graphic). Particles are
/// emitted at a rate and in bursts during a cycle of `duration` seconds,
/// fly from the object's pivot with a start speed in a cone, fall under
/// `gravity`, change colour and size over their lifetime and die when their
/// lifetime is over. Positions are in the object's local space (canvas units,
/// y up), so the effect moves with its object.
///
/// Deterministic: every random draw comes from the system's own PCG32
/// stream, seeded at Play from the engine's random source (or from
/// `randomSeed`), and the simulation advances once per frame by the frame
/// time, so the same seed and steps give the same particles.
///
/// Activating the object plays the effect when `playOnAwake`; deactivating it
/// stops the effect and removes its particles.

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/ui/Graphic.h"
#include "platform/engine/util/Random.h"

#include <cstdint>
#include <vector>

/// A value drawn uniformly between `min` and `max` (both ends included).
struct ParticleRange
{
    float min = 0.0f;
    float max = 0.0f;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float low, float high) : min(low), max(high) {}
};

/// Colour keys over a particle's life (time 0 = birth, 1 = death), joined
/// linearly; no keys means white.
struct ParticleGradient
{
    struct Key
    {
        float time = 0.0f;
        Color color = Color::white();
    };
    std::vector<Key> keys;

    /// From `start` at birth to `end` at death.
    static ParticleGradient FromTo(Color start, Color end) { return {{{0.0f, start}, {1.0f, end}}}; }
    /// The colour at life fraction `t` (clamped to the first/last key).
    Color Evaluate(float t) const;
};

/// `count` particles emitted when the cycle's time reaches `time` (seconds).
struct ParticleBurst
{
    float time = 0.0f;
    int count = 0;
};

/// One live particle (local space of the system's object).
struct Particle
{
    Vector2 position;
    /// Canvas units per second.
    Vector2 velocity;
    /// Seconds since birth.
    float age = 0.0f;
    /// Seconds the particle lives.
    float lifetime = 1.0f;
    /// Side of its quad at birth (canvas units).
    float startSize = 10.0f;
    Color startColor = Color::white();
};

class ParticleSystem : public ComponentOf<ParticleSystem, Graphic>
{
public:
    /// Seconds of one emission cycle.
    float duration = 1.0f;
    /// Cycles repeat (bursts again each cycle) until Stop.
    bool looping = true;
    /// Play when the object becomes active.
    bool playOnAwake = true;
    /// Seconds each particle lives (drawn per particle).
    ParticleRange startLifetime{1.0f};
    /// Canvas units per second at birth.
    ParticleRange startSpeed{100.0f};
    /// Quad side in canvas units at birth.
    ParticleRange startSize{20.0f};
    /// The birth colour is a random blend between these two.
    Color startColor = Color::white();
    Color startColorMax = Color::white();
    /// Acceleration in canvas units per second squared (y up: negative y falls).
    Vector2 gravity{0.0f, 0.0f};
    /// Particles per second while emitting.
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    /// The middle of the emission cone, degrees counter-clockwise from +x (90 = up).
    float emitDirection = 90.0f;
    /// The cone's full width in degrees (360 = every direction).
    float spreadAngle = 360.0f;
    /// Particles start at a random point of a disc of this radius around the pivot.
    float shapeRadius = 0.0f;
    /// Multiplies the birth colour over each particle's life (empty: no change).
    ParticleGradient colorOverLifetime;
    /// Multiplies the birth size over the life fraction 0..1 (no keys: 1).
    AnimationCurve sizeOverLifetime;
    /// Emission stops at this many live particles.
    int maxParticles = 500;
    /// Advance on real time instead of scaled time.
    bool useUnscaledTime = false;
    /// With `useAutoRandomSeed`, each Play draws a seed from the engine's
    /// random source; otherwise every Play starts from `randomSeed`.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    ParticleSystem();
    ParticleSystem(const ParticleSystem&) = default;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    /// Starts a new emission cycle and reseeds the random stream. Playing an
    /// effect that is emitting does nothing; live particles of an earlier
    /// play keep flying.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle (emission goes on if playing).
    void Clear();
    /// Emits `count` particles now (also when not playing), up to maxParticles.
    void Emit(int count);
    /// Advances the effect by `seconds` (what each frame does with its frame time).
    void Simulate(float seconds);

    /// True from Play until Stop, or, without looping, until the cycle has
    /// ended and its last particle died.
    bool isPlaying() const { return _playing; }
    /// True while the cycle emits.
    bool isEmitting() const { return _emitting; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    /// Seconds into the current cycle.
    float time() const { return _cycleTime; }
    /// The seed of the current random stream.
    std::uint64_t seedInUse() const { return _seedInUse; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Spawn();

    std::vector<Particle> _particles;
    RandomSource _random;
    std::uint64_t _seedInUse = 0;
    bool _playing = false;
    bool _emitting = false;
    /// True until the first step of a cycle (so a burst at 0 fires once).
    bool _cycleStart = true;
    float _cycleTime = 0.0f;
    /// Fractional particles owed by the emission rate.
    float _emissionDebt = 0.0f;
};
