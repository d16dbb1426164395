#include "menus/ConstantRotation.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"

void ConstantRotation::Update()
{
    // A turn about the object's own depth axis adds to its angle; wrapped so that a
    // long run keeps full float precision.
    const float turned = transform().localRotation + rotation.z * speed * Time::deltaTime();
    transform().localRotation = std::fmod(turned, 360.0f);
}
