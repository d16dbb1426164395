#pragma once
/// PlayParticle: starts a particle effect on request and, when `disableTime` is positive, stops
/// it again after that many seconds of scaled time. The effect is stopped when the component is
/// created (again before the first frame, for an effect that plays on awake) and when it is
/// deactivated (which also cancels a pending stop).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/anim/ParticleSystem.h"

class PlayParticle : public ComponentOf<PlayParticle>
{
public:
    /// The effect (authored).
    Ref<ParticleSystem> particle;
    /// Seconds (scaled) after Play before the effect is stopped; 0 or less: no timer.
    float disableTime = 0.0f;

    /// Starts the effect and schedules its stop.
    void Play();
    /// Stops the effect (live particles finish their flight).
    void DisableParticle();

    PlayParticle() = default;
    PlayParticle(const PlayParticle&) = default;
    PlayParticle& operator=(const PlayParticle&) = delete;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    bool _played = false;
};
