#include "platform/anim/ParticleSystem.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
/// Ages within this margin of the lifetime count as over, so that a sum of
/// fixed 1/60 s steps (inexact in binary) ends a life on the expected frame.
constexpr float kLifetimeEpsilonSeconds = 1e-5f;
/// A step longer than this many cycles of a looping effect emits only the
/// last cycles (a stall would otherwise emit thousands of bursts at once).
constexpr int kMaxCyclesPerStep = 4;

float DrawFrom(RandomSource& random, const ParticleRange& range)
{
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}
} // namespace

Color ParticleGradient::Evaluate(float t) const
{
    if (keys.empty())
        return Color::white();
    if (!(t > keys.front().time))
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time)
        {
            const float span = b.time - a.time;
            return span > 0.0f ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

ParticleSystem::ParticleSystem()
{
    // Effects decorate; they never take the pointer from what lies below.
    raycastTarget = false;
}

void ParticleSystem::Play()
{
    if (_emitting)
        return;
    _seedInUse = useAutoRandomSeed ? Random::Source().NextUInt32() : randomSeed;
    _random.InitState(_seedInUse);
    _playing = true;
    _emitting = true;
    _cycleStart = true;
    _cycleTime = 0.0f;
    _emissionDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear)
{
    _playing = false;
    _emitting = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear()
{
    if (!_particles.empty())
        SetVerticesDirty();
    _particles.clear();
}

void ParticleSystem::Emit(int count)
{
    const int room = std::max(maxParticles, 0) - particleCount();
    for (int i = 0; i < std::min(count, room); ++i)
        Spawn();
    if (count > 0 && room > 0)
        SetVerticesDirty();
}

void ParticleSystem::Spawn()
{
    // The order of the draws is part of the effect's determinism: keep it.
    Particle p;
    const float radius = shapeRadius > 0.0f ? shapeRadius * std::sqrt(_random.Value()) : 0.0f;
    const float around = _random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    p.position = {radius * std::cos(around), radius * std::sin(around)};
    const float halfSpread = std::clamp(spreadAngle, 0.0f, 360.0f) * 0.5f;
    const float degrees = emitDirection + _random.Range(-halfSpread, halfSpread);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float speed = DrawFrom(_random, startSpeed);
    p.velocity = {speed * std::cos(radians), speed * std::sin(radians)};
    p.lifetime = std::max(DrawFrom(_random, startLifetime), 0.0f);
    p.startSize = std::max(DrawFrom(_random, startSize), 0.0f);
    p.startColor = Color::Lerp(startColor, startColorMax, _random.Value());
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds)
{
    if (!(seconds > 0.0f) || std::isinf(seconds))
        return;
    const bool hadParticles = !_particles.empty();

    // Live particles: age, die, then move (semi-implicit Euler).
    for (Particle& p : _particles)
        p.age += seconds;
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime - kLifetimeEpsilonSeconds; });
    for (Particle& p : _particles)
    {
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }

    if (_emitting)
    {
        const float cycle = duration > 0.0f ? duration : 0.0f;
        float from = _cycleTime;
        float remaining = seconds;
        for (int pass = 0; _emitting; ++pass)
        {
            if (pass > kMaxCyclesPerStep)
            {
                // A stall jumped over whole cycles: skip them, keep the phase.
                _cycleTime = std::fmod(remaining, cycle);
                _cycleStart = false;
                break;
            }
            const float to = from + remaining;
            const float end = std::min(to, cycle);
            for (const ParticleBurst& burst : bursts)
                if ((burst.time > from || (_cycleStart && burst.time == from)) && burst.time <= end)
                    Emit(burst.count);
            _cycleStart = false;
            _emissionDebt += std::max(emissionRate, 0.0f) * (end - from);
            const int owed = static_cast<int>(_emissionDebt);
            _emissionDebt -= static_cast<float>(owed);
            Emit(owed);

            if (to < cycle)
            {
                _cycleTime = to;
                break;
            }
            remaining = to - cycle;
            if (!looping || cycle <= 0.0f)
            {
                _emitting = false;
                _cycleTime = cycle;
                break;
            }
            // The next cycle starts at 0, and its bursts at 0 fire again.
            from = 0.0f;
            _cycleTime = 0.0f;
            _cycleStart = true;
        }
    }

    if (_playing && !_emitting && _particles.empty())
        _playing = false;
    if (hadParticles || !_particles.empty())
        SetVerticesDirty();
}

void ParticleSystem::OnEnable()
{
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable()
{
    Stop(true);
    Graphic::OnDisable();
}

void ParticleSystem::Update()
{
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::OnPopulateMesh(VertexHelper& vh)
{
    vh.Clear();
    vh.Reserve(particleCount() * 4, particleCount() * 6);
    const bool sized = sizeOverLifetime.length() > 0;
    for (const Particle& p : _particles)
    {
        const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float half = 0.5f * p.startSize * (sized ? std::max(sizeOverLifetime.Evaluate(life), 0.0f) : 1.0f);
        const Color c = p.startColor * colorOverLifetime.Evaluate(life) * color;
        const Vector2 at = p.position;
        // Corners bottom-left, top-left, top-right, bottom-right; v = 0 is the texture's top row.
        vh.AddUIVertexQuad({UIVertex{at + Vector2(-half, -half), c, {0.0f, 1.0f}},
                            UIVertex{at + Vector2(-half, half), c, {0.0f, 0.0f}},
                            UIVertex{at + Vector2(half, half), c, {1.0f, 0.0f}},
                            UIVertex{at + Vector2(half, -half), c, {1.0f, 1.0f}}});
    }
}
