#pragma once
/// ConstantRotation: turns its object every frame about its own axes by `rotation` × `speed`
/// degrees per second of scaled time. Screens are flat, so only the turn about the depth
/// axis (z) shows.

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

class ConstantRotation : public ComponentOf<ConstantRotation>
{
public:
    /// Euler angles in degrees per second at speed 1.
    Vector3 rotation{0.0f, 0.0f, 0.0f};
    float speed = 5.0f;

protected:
    void Update() override;
};
