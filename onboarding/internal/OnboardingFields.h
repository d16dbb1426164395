#pragma once
/// Small pieces the onboarding panels share for their drawing fields: the verdict of a cast,
/// the digit label, wiping the ink and the swell of the touched field.

#include "platform/ui/Text.h"
#include "recognition/components/GlyphDrawInput.h"

namespace OnboardingFields
{
/// The number of a match whose target is a number template and whose cost is at most its
/// threshold; -1 for anything else (no match, another template, a cost above the threshold).
int MatchedNumber(const Scrivio::InkMatch::GlyphMatchPtr& match);
/// Shows `number` in `label` and plays its state `animationState` from the beginning.
void ShowDigit(Text* label, int number, const char* animationState);
/// Tells the field's ink displays to clear (point and stroke listeners with no data) and
/// forgets its strokes.
void ClearInk(Scrivio::InkMatch::GlyphDrawInput* input);
/// Eases the local scale of `input` toward `target` on every axis by `speed` × `dt` clamped
/// to [0, 1].
void EaseScale(Scrivio::InkMatch::GlyphDrawInput* input, float target, float speed, float dt);
/// True while `label` exists and its object is active.
bool IsShown(const Text* label);
} // namespace OnboardingFields
