/*
 * Reads match verdicts, shows digits, wipes ink and scales drawing fields, and keeps the cast
 * timing for a pair of them. Lifting the finger arms a countdown in PairWriting; Update, a
 * StartDrawing on another field or CastPending then ends it with a Cast. Each of them zeroes the
 * countdown before casting, so one drawing is not cast twice. The fields are held through Refs and
 * tested for null before use.
 */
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
    // A match without a target gives a null pointer here too, so it ends in -1 like a missing
    // match.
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
    // The clamp stops a long frame from overshooting: speed 10 and dt 0.2 give 2, cut to 1, which
    // lands on the target. At dt 0.016 the step covers 16% of the remaining distance.
    const float t = std::clamp(speed * dt, 0.0f, 1.0f);
    scale = Vector3(scale.x + (target - scale.x) * t, scale.y + (target - scale.y) * t, scale.z + (target - scale.z) * t);
}

bool OnboardingFields::IsShown(const Text* label)
{
    return label && label->gameObject()->activeSelf();
}

using Scrivio::InkMatch::GlyphDrawInput;

void OnboardingFields::PairWriting::StartDrawing(GlyphDrawInput& input)
{
    _scaleUpSize = kDrawingScale;
    // Touching the same field again leaves the countdown armed but paused, and EndDrawing restarts
    // it in full, so a digit of several strokes is cast as one.
    if (_castTime > 0.0f && _currentHoveredInput.get() != &input)
    {
        _castTime = 0.0f;
        if (GlyphDrawInput* pending = _currentDrawInput.get())
            pending->Cast();
        _scaleUpSize = 1.0f;
    }
    _currentHoveredInput = &input;
    _isDrawing = true;
}

void OnboardingFields::PairWriting::EndDrawing(GlyphDrawInput& input)
{
    _isDrawing = false;
    _castTime = kCastDelaySeconds;
    _scaleUpSize = 1.0f;
    _currentDrawInput = &input;
}

void OnboardingFields::PairWriting::Update(float dt, GlyphDrawInput* first, GlyphDrawInput* second, float speed)
{
    if (!_isDrawing && _castTime > 0.0f)
    {
        // With frames of 0.2 s the delay runs 0.5, 0.3, 0.1, -0.1, so the cast comes on the third
        // frame.
        _castTime -= dt;
        if (_castTime <= 0.0f)
        {
            _castTime = 0.0f;
            if (GlyphDrawInput* input = _currentDrawInput.get())
                input->Cast();
        }
    }
    GlyphDrawInput* hovered = _currentHoveredInput.get();
    for (GlyphDrawInput* field : {first, second})
        EaseScale(field, field && field == hovered ? _scaleUpSize : 1.0f, speed, dt);
}

void OnboardingFields::PairWriting::CastPending()
{
    if (_castTime > 0.0f && !_isDrawing)
    {
        _castTime = 0.0f;
        if (GlyphDrawInput* pending = _currentDrawInput.get())
            pending->Cast();
    }
}

void OnboardingFields::PairWriting::Reset()
{
    // A waiting drawing is dropped without a cast; the remembered fields and _scaleUpSize keep
    // their values.
    _castTime = 0.0f;
    _isDrawing = false;
}
