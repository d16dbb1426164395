#pragma once
/// RecognizeNumber: turns the ink of one drawing field into one number. 0.5 s after the finger
/// lifts it casts the field's strokes, classifies the best match into a RecognitionType, shows
/// a recognised digit in its label (with the label's "Number Animation") and hands the verdict
/// to its NumberDrawnListener, which waits 0.35 s. While the finger is down the field swells to
/// 1.15 of its size; the field reads the drawing at its rest scale and its drawer holds the ink
/// there (GlyphDrawInput), so the swell changes neither the shape matched nor where the ink lies.
///
/// Bind OnPointerDown/OnPointerUp to the field's pointer events and GlyphCastResult to the
/// field input's OnGlyphCast (BindTo does all three for a field with PointerPressEvents).

#include <memory>

#include "exams/NumberDrawnListener.h"
#include "exams/PersonalHandwriting.h"
#include "exams/RecognitionType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "platform/engine/util/Event.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/components/GlyphDrawInput.h"

class RecognizeNumber : public ComponentOf<RecognizeNumber>
{
public:
    /// Seconds without a finger on the field before the strokes are cast (scaled time).
    static constexpr float kCastDelaySeconds = 0.5f;
    /// Delay handed to the listener before it acts on a verdict (seconds).
    static constexpr float kNotifyWaitSeconds = 0.35f;
    /// Scale of the field while the finger is down.
    static constexpr float kDrawingScale = 1.15f;
    /// The animator state played on the label when a number shows.
    static constexpr const char* kNumberAnimationState = "Number Animation";

    Ref<Scrivio::InkMatch::GlyphDrawInput> glyphDrawInput; ///< the field's input; its scale is eased
    Ref<Text> drawnNumber;                                 ///< label of the recognised number
    Ref<NumberDrawnListener> numberDrawnListener;          ///< receiver of every verdict

    /// Number of the last MatchFound; 0 after any other verdict.
    int currentNumber() const { return _currentNumber; }
    /// True from pointer-down to pointer-up.
    bool IsDrawing() const { return _isDrawing; }
    /// True exactly while the number label is shown.
    bool hasCurrentNumber() const;
    /// Seconds left before the automatic cast (0: none pending).
    float castTime() const { return _castTime; }
    /// The target scale of the field (1 at rest, 1.15 while drawn on).
    float scaleUpSize() const { return _scaleUpSize; }

    /// The finger went down on the field: hides the number and swells the field.
    void OnPointerDown();
    /// The finger lifted: restarts the cast countdown and snaps the field back to its size.
    void OnPointerUp();
    /// Judges a cast of the field and notifies the listener (see RecognitionType).
    void GlyphCastResult(int index, Scrivio::InkMatch::GlyphMatchPtr match);
    /// Wipes the field: hides the number, clears the ink displays and the pending strokes, and
    /// drops a pending notification.
    void ClearDrawing();

    /// From now on the field matches its set together with the templates learned by
    /// `handwriting` (which must outlive this component). The field's set at the first call is
    /// the shipped one; a later call only changes the store. A copy of this component starts
    /// without a store: call it on the copy as well.
    void UsePersonalHandwriting(PersonalHandwriting& handwriting);
    /// Learns the field's last cast drawing (mirrored back when it was read as a reversed digit)
    /// as a template of `digit`, for the store given to
    /// UsePersonalHandwriting. Call it once the drawing is known to be that digit: the answer
    /// was judged right, or a practice field read the digit it asked for. False when there is
    /// no store, no cast drawing, or the drawing cannot be learned.
    bool LearnDrawing(int digit);

    /// Subscribes this field to `press` (pointer down and up) and to its input's OnGlyphCast;
    /// the subscriptions end when this component is destroyed. Bind a copy again.
    void BindTo(PointerPressEvents& press);

    RecognizeNumber() = default;
    RecognizeNumber(const RecognizeNumber& other);
    RecognizeNumber& operator=(const RecognizeNumber&) = delete;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetLabelShown(bool shown);
    void StopNotification();

    static constexpr float kScalingUpSpeed = 10.0f;

    PersonalHandwriting* _handwriting = nullptr;
    std::shared_ptr<Scrivio::InkMatch::GlyphSet> _shippedSet;
    int _currentNumber = 0;
    float _castTime = 0.0f;
    bool _isDrawing = false;
    float _scaleUpSize = 1.0f;
    RoutineHandle _onDrawnRoutine;
    // Made by BindTo. The listeners call this component, so they end with it: a field that
    // outlives it never calls into freed memory.
    EventSubscription _downSubscription;
    EventSubscription _upSubscription;
    EventSubscription _castSubscription;
};
