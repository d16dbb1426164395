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

void PlayParticle::OnDisable()
{
    if (particle)
        particle->Stop(true);
    CancelInvoke(kDisableParticle);
}

void PlayParticle::Play()
{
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
