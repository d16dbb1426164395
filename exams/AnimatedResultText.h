#pragma once
/// AnimatedResultText: a copy of a label that flies from one label to another (the notebook's
/// answered question flying from the question line into its row). It takes the start label's
/// text, colour and size, moves to the target in `time` seconds while it shrinks or grows to
/// the target's size and blends to its colour, then calls `onComplete`, waits `destroyTime`
/// seconds and destroys itself. Deactivated, it destroys itself at once.

#include <functional>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/ui/Text.h"

class AnimatedResultText : public ComponentOf<AnimatedResultText>
{
public:
    Ref<Text> resultText;   ///< the flying label (authored; usually on this object)
    /// Maps the flight's progress t in [0, 1] to the factor by which the scale moves toward
    /// targetScale each frame (authored).
    AnimationCurve ScaleCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    Vector2 from;           ///< canvas position of the start label's pivot
    Vector2 to;             ///< canvas position of the target label's pivot
    Vector3 targetScale{1.0f, 1.0f, 1.0f}; ///< the scale at which the text matches the target's size
    Color colorFrom;
    Color colorTo;
    int targetFontSize = 0;
    float time = 0.0f;        ///< flight duration, scaled seconds
    float destroyTime = 0.0f; ///< scaled seconds the text stays after arriving
    std::function<void()> onComplete; ///< called once on arrival

    /// Copies `fromLabel`'s text, colour and size, places the flying text on it and starts the
    /// flight toward `toLabel`. Both labels must be placed under the same canvas.
    void StartAnimation(Text& fromLabel, Text& toLabel, float flightSeconds, float destroySeconds,
        std::function<void()> onArrived);

    /// True from StartAnimation until the arrival.
    bool IsFlying() const { return _flying; }

    AnimatedResultText() = default;
    AnimatedResultText(const AnimatedResultText&) = default;
    AnimatedResultText& operator=(const AnimatedResultText&) = delete;

protected:
    void OnDisable() override;

private:
    Routine Flight();

    bool _flying = false;
};
