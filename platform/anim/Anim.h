#pragma once
/// The animation system in one include: curves, clips, the animator state
/// machine, particle effects and the pet animation graphic.

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/PetAnimationState.h"
#include "platform/anim/SkeletonGraphic.h"
