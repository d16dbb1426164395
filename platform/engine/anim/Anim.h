#pragma once
/// The animation system in one include: curves, clips, the animator state
/// machine, particle effects and the pet animation graphic.

#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/AnimationCurve.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/anim/PetAnimationState.h"
#include "platform/engine/anim/SkeletonGraphic.h"
