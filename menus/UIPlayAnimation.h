#pragma once
/// UIPlayAnimation: plays a named state of an animation state machine when content
/// events ask for it.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Animator;

class UIPlayAnimation : public ComponentOf<UIPlayAnimation>
{
public:
    Ref<Animator> animator;

    /// Plays `animationName` on layer 0 from its start; nothing without an animator.
    void PlayAnimation(const std::string& animationName);
};
