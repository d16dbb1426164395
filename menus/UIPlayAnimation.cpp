#include "menus/UIPlayAnimation.h"

#include "platform/anim/Animator.h"

void UIPlayAnimation::PlayAnimation(const std::string& animationName)
{
    // An unknown state is logged by the animator itself.
    if (Animator* target = animator.get())
        target->Play(animationName, 0, 0.0f);
}
