#pragma once
/// DigitHintAnimation: shows how a digit is written. The digit's strokes (the teaching shape
/// of each digit, listed in content/glyphs/digit-hints.json and taken from the digit
/// templates) are drawn one after the other in their writing direction: a finger marker moves
/// along each stroke and ink appears behind it over a faint guide of the whole digit; then the
/// finished digit rests and the hint starts again. Activation starts it from the beginning.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "recognition/components/StrokeGraphic.h"

class DigitHintAnimation : public ComponentOf<DigitHintAnimation>
{
public:
    /// Pen speed in glyph heights per second (scaled time): slow enough to follow.
    static constexpr float kPenSpeed = 0.8f;
    /// Seconds the finger takes to travel from the end of a stroke to the start of the next.
    static constexpr float kLiftSeconds = 0.35f;
    /// Seconds the finger rests on the start before drawing, and the digit stays when done.
    static constexpr float kStartPauseSeconds = 0.3f;
    static constexpr float kEndPauseSeconds = 0.9f;

    Ref<Scrivio::InkMatch::StrokeGraphic> guide; ///< the whole digit, faint (authored)
    Ref<Scrivio::InkMatch::StrokeGraphic> ink;   ///< the strokes drawn so far (authored)
    Ref<GameObject> finger; ///< the finger marker; its pivot sits on the pen point (authored)

    /// Shows digit 0 to 9 from now on (restarting the animation); other values show nothing.
    void SetDigit(int digit);
    int digit() const { return _digit; }
    /// Seconds one round takes (drawing and both pauses); 0 without strokes.
    float RoundSeconds() const;
    /// Shows the animation `seconds` into its round (used by Update; tests call it directly).
    void ShowAt(float seconds);
    /// The pen point shown last, in the ink graphic's glyph frame ([-0.5, 0.5] square).
    Scrivio::InkMatch::Vec2 penPoint() const { return _pen; }
    /// Number of points of ink shown last, over all strokes.
    int inkPoints() const { return _inkPoints; }

    /// The teaching strokes of `digit` (0 to 9), in writing order and direction, in the glyph
    /// frame; null when the content lacks them (logged once).
    static std::shared_ptr<const Scrivio::InkMatch::StrokeArray> StrokesOf(int digit);

    /// Builds a writing hint over the drawing field `field`, hidden: the faint digit, the ink
    /// behind a finger, in the field's glyph box. `screen` names the screen in warnings.
    static DigitHintAnimation* BuildOver(GameObject* field, std::string name, std::string_view screen);

    DigitHintAnimation() = default;
    DigitHintAnimation(const DigitHintAnimation&) = default;
    DigitHintAnimation& operator=(const DigitHintAnimation&) = delete;

protected:
    void OnEnable() override;
    void Update() override;

private:
    int _digit = -1;
    float _time = 0.0f;
    std::shared_ptr<const Scrivio::InkMatch::StrokeArray> _strokes;
    Scrivio::InkMatch::Vec2 _pen;
    int _inkPoints = 0;
};
