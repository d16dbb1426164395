/*
 * Runs a drawing field from touch to verdict. Pointer events start and stop a countdown, Update
 * casts the strokes when it runs out, and the input's cast event brings the match back to
 * GlyphCastResult, which sets the number and label and starts the listener's coroutine. Nothing
 * arrives until BindTo has connected these events. Personal handwriting works by exchanging the
 * glyph set that the input matches against.
 */
#include "exams/RecognizeNumber.h"

#include <algorithm>
#include <string>

#include "platform/engine/Time.h"
#include "platform/anim/Animator.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"

using namespace Scrivio::InkMatch;

// Subscriptions, the running notification, the countdown and the handwriting store stay behind.
// The subscribed handlers capture the original's `this`, so a copy needs its own BindTo.
RecognizeNumber::RecognizeNumber(const RecognizeNumber& other)
    : ComponentOf<RecognizeNumber>(other), glyphDrawInput(other.glyphDrawInput), drawnNumber(other.drawnNumber),
      numberDrawnListener(other.numberDrawnListener), _currentNumber(other._currentNumber)
{
}

bool RecognizeNumber::hasCurrentNumber() const
{
    const Text* label = drawnNumber.get();
    return label && label->gameObject()->activeSelf();
}

void RecognizeNumber::SetLabelShown(bool shown)
{
    if (Text* label = drawnNumber.get())
        label->gameObject()->SetActive(shown);
}

void RecognizeNumber::StopNotification()
{
    if (_onDrawnRoutine)
    {
        StopCoroutine(_onDrawnRoutine);
        _onDrawnRoutine = {};
    }
}

void RecognizeNumber::OnEnable()
{
    SetLabelShown(false);
}

// A countdown still running is left as it is; Update merely skips it while `_isDrawing` is set,
// and the lift starts it afresh.
void RecognizeNumber::OnPointerDown()
{
    _isDrawing = true;
    SetLabelShown(false);
    _scaleUpSize = kDrawingScale;
}

void RecognizeNumber::OnPointerUp()
{
    _castTime = kCastDelaySeconds;
    _isDrawing = false;
    if (GlyphDrawInput* input = glyphDrawInput.get())
        input->transform().localScale = Vector3(1.0f, 1.0f, 1.0f);
    _scaleUpSize = 1.0f;
}

void RecognizeNumber::Update()
{
    const float dt = Time::deltaTime();
    GlyphDrawInput* input = glyphDrawInput.get();
    // Each pointer-up restarts the countdown and it pauses while the finger is down, so the
    // strokes of one digit become one glyph as long as each begins within 0.5 s of the last.
    if (!_isDrawing && _castTime > 0.0f)
    {
        // Once the time reaches 0 or less the outer test fails, so each lift casts at most once.
        _castTime -= dt;
        if (_castTime <= 0.0f && input)
            input->Cast();
    }
    if (input)
    {
        // A reference, so the assignment below changes the transform itself. At 0.02 s per frame t
        // is 0.2 and the scale goes 1, 1.03, 1.054 towards 1.15; the clamp stops frames longer
        // than 0.1 s from overshooting.
        Vector3& scale = input->transform().localScale;
        const float t = std::clamp(kScalingUpSpeed * dt, 0.0f, 1.0f);
        scale = Vector3(scale.x + (_scaleUpSize - scale.x) * t, scale.y + (_scaleUpSize - scale.y) * t,
            scale.z + (_scaleUpSize - scale.z) * t);
    }
}

void RecognizeNumber::GlyphCastResult(int index, GlyphMatchPtr match)
{
    (void)index;
    // Null covers three cases alike: no match, a match without a target, and a target that is not
    // a number template.
    const auto* numberTemplate = match ? dynamic_cast<const GlyphNumberExtension*>(match->target.get()) : nullptr;
    // A verdict still waiting from an earlier cast is dropped, so the listener acts on the newest
    // one only.
    StopNotification();

    RecognitionType verdict;
    int number = 0;
    if (!numberTemplate)
    {
        _currentNumber = 0;
        verdict = RecognitionType::MatchNumberNotDefined;
    }
    else if (!(match->Cost() <= match->Threshold()))
    {
        // A cost that does not compare (NaN) is no match either.
        _currentNumber = 0;
        verdict = RecognitionType::MatchNotFound;
    }
    else
    {
        number = numberTemplate->numberRepresentation;
        if (Text* label = drawnNumber.get())
        {
            SetLabelShown(true);
            label->text = std::to_string(number);
            label->SetVerticesDirty();
            if (Animator* animator = label->GetComponent<Animator>())
                animator->Play(kNumberAnimationState, 0, 0.0f);
        }
        // Set even when the field has no label, so the number does not depend on the display.
        _currentNumber = number;
        verdict = RecognitionType::MatchFound;
    }

    if (NumberDrawnListener* listener = numberDrawnListener.get())
        _onDrawnRoutine = StartCoroutine(listener->OnDrawn(this, verdict, number, kNotifyWaitSeconds));
}

// `_currentNumber` keeps its value here; hasCurrentNumber is what turns false. The null
// invocations tell the ink displays that there is nothing left to draw.
void RecognizeNumber::ClearDrawing()
{
    SetLabelShown(false);
    if (GlyphDrawInput* input = glyphDrawInput.get())
    {
        input->OnPointDraw().Invoke(nullptr);
        input->OnStrokeDraw().Invoke(nullptr);
        input->ClearInput();
    }
    StopNotification();
}

void RecognizeNumber::UsePersonalHandwriting(PersonalHandwriting& handwriting)
{
    GlyphDrawInput* input = glyphDrawInput.get();
    if (!input)
        return;
    // Only the first call may read the shipped set from the input. Afterwards the input holds a
    // combined set, and taking that as the base would add learned templates on top of learned
    // ones.
    if (!_handwriting)
        _shippedSet = input->core.targetGlyphSet;
    _handwriting = &handwriting;
    input->core.targetGlyphSet = handwriting.CombinedSet(_shippedSet);
}

bool RecognizeNumber::LearnDrawing(int digit)
{
    GlyphDrawInput* input = glyphDrawInput.get();
    if (!_handwriting || !input || !input->castedGlyph())
        return false;
    return _handwriting->Learn(PersonalTemplates::AsRead(input->castedGlyph(), input->currentMatch()), digit);
}

// Without an input the cast subscription is reset, so none from an earlier binding survives.
void RecognizeNumber::BindTo(PointerPressEvents& press)
{
    _downSubscription = press.onPointerDown.Subscribe([this] { OnPointerDown(); });
    _upSubscription = press.onPointerUp.Subscribe([this] { OnPointerUp(); });
    if (GlyphDrawInput* input = glyphDrawInput.get())
        _castSubscription = input->OnGlyphCast().Subscribe(
            [this](int index, GlyphMatchPtr match) { GlyphCastResult(index, std::move(match)); });
    else
        _castSubscription.Reset();
}
