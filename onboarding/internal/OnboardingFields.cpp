#include "onboarding/internal/OnboardingFields.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/anim/Animator.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"

using namespace Scrivio::InkMatch;

int OnboardingFields::MatchedNumber(const GlyphMatchPtr& match)
{
    const auto* numberTemplate = match ? dynamic_cast<const GlyphNumberExtension*>(match->target.get()) : nullptr;
    // A cost that does not compare (NaN) is no match either.
    if (!numberTemplate || !(match->Cost() <= match->Threshold()))
        return -1;
    return numberTemplate->numberRepresentation;
}

void OnboardingFields::ShowDigit(Text* label, int number, const char* animationState)
{
    if (!label)
        return;
    label->text = std::to_string(number);
    label->SetVerticesDirty();
    label->gameObject()->SetActive(true);
    if (Animator* animator = label->GetComponent<Animator>())
        animator->Play(animationState, 0, 0.0f);
}

void OnboardingFields::ClearInk(GlyphDrawInput* input)
{
    if (!input)
        return;
    input->OnPointDraw().Invoke(nullptr);
    input->OnStrokeDraw().Invoke(nullptr);
    input->ClearInput();
}

void OnboardingFields::EaseScale(GlyphDrawInput* input, float target, float speed, float dt)
{
    if (!input)
        return;
    Vector3& scale = input->transform().localScale;
    const float t = std::clamp(speed * dt, 0.0f, 1.0f);
    scale = Vector3(scale.x + (target - scale.x) * t, scale.y + (target - scale.y) * t, scale.z + (target - scale.z) * t);
}

bool OnboardingFields::IsShown(const Text* label)
{
    return label && label->gameObject()->activeSelf();
}
