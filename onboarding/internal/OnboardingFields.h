#pragma once
/// Small pieces the onboarding panels share for their drawing fields: the verdict of a cast,
/// the digit label, wiping the ink and the swell of the touched field.

#include "platform/engine/Ref.h"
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

/// The timing of a pair of digit fields (tens and units): a finger down swells the touched
/// field and casts the other field's pending drawing at once; a finger up starts the cast
/// delay; every frame counts the delay down, casts at its end and eases both fields' scales.
class PairWriting
{
public:
    static constexpr float kCastDelaySeconds = 0.5f;
    static constexpr float kDrawingScale = 1.15f;

    void StartDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    void EndDrawing(Scrivio::InkMatch::GlyphDrawInput& input);
    /// One frame of `dt` scaled seconds over the fields `first` and `second`.
    void Update(float dt, Scrivio::InkMatch::GlyphDrawInput* first, Scrivio::InkMatch::GlyphDrawInput* second,
        float speed);
    /// Casts a drawing still waiting for its delay while no finger is down, so that a button
    /// pressed right after writing reads it.
    void CastPending();
    /// No pending cast and no finger down.
    void Reset();
    /// The field touched last is forgotten.
    void ForgetHovered() { _currentHoveredInput = nullptr; }

    /// The field whose strokes wait for (or had) the last cast.
    Scrivio::InkMatch::GlyphDrawInput* currentDrawInput() const { return _currentDrawInput.get(); }
    float castTime() const { return _castTime; }
    bool isDrawing() const { return _isDrawing; }
    float scaleUpSize() const { return _scaleUpSize; }

private:
    float _castTime = 0.0f;
    bool _isDrawing = false;
    float _scaleUpSize = 1.0f;
    Ref<Scrivio::InkMatch::GlyphDrawInput> _currentDrawInput;
    Ref<Scrivio::InkMatch::GlyphDrawInput> _currentHoveredInput;
};
} // namespace OnboardingFields
