#include "progress/PlayParticle.h"

namespace
{
constexpr const char* kDisableParticle = "DisableParticle";
}

void PlayParticle::Awake()
{
    RegisterInvoke(kDisableParticle, &PlayParticle::DisableParticle);
    if (particle)
        particle->Stop(true);
}

void PlayParticle::Start()
{
    // An effect that plays on awake starts in the activation after Awake: stop it again before
    // its first frame, unless Play was already asked for.
    if (particle && !_played)
        particle->Stop(true);
}

void PlayParticle::OnDisable()
{
    if (particle)
        particle->Stop(true);
    CancelInvoke(kDisableParticle);
}

void PlayParticle::Play()
{
    _played = true;
    if (!particle)
        return;
    particle->Play();
    if (disableTime > 0.0f)
        Invoke(kDisableParticle, disableTime);
}

void PlayParticle::DisableParticle()
{
    if (particle)
        particle->Stop();
}
