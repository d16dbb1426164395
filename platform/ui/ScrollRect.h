#pragma once
/// ScrollRect: a scroll list. Dragging moves `content` inside `viewport`
/// (its own object when none); released, the content keeps moving with the
/// drag's velocity, slowing by `decelerationRate` per second, and springs
/// back when pulled past an end (Elastic). All motion counts real time.
/// Put a RectMask2D on the viewport to hide what scrolls out of it.

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    enum class MovementType
    {
        /// The content may move anywhere.
        Unrestricted,
        /// Pulled past an end, the content resists and springs back.
        Elastic,
        /// The content stops at the ends.
        Clamped
    };

    /// The object that scrolls (a child of the viewport).
    Ref<GameObject> content;
    /// The visible area; null uses this object.
    Ref<GameObject> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the spring-back takes, roughly (smoothing time).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Share of the velocity kept after one second (0: stops at once, 1: never slows).
    float decelerationRate = 0.135f;

    /// Called with the normalized position whenever the content moves.
    UIEvent<Vector2> onValueChanged;
    /// Called when a drag of the list begins and ends.
    UIEvent<> onBeginDrag;
    UIEvent<> onEndDrag;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);
    ScrollRect& operator=(const ScrollRect&) = delete;

    /// True while the finger drags the list.
    bool isDragging() const { return _dragging; }
    /// Canvas units per second.
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 value) { _velocity = value; }
    /// 0 at the bottom end, 1 at the top end (0 when the content fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    /// Stops the inertia and any spring-back.
    void StopMovement() { _velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    /// Inertia and elasticity, after the frame's input and updates.
    void LateUpdate() override;

private:
    RectTransform* ContentRect() const;
    RectTransform* ViewRect() const;
    /// Content bounds in the viewport's local space (grown to the view size
    /// when smaller, so short content rests at its top).
    Rect ContentBounds() const;
    /// The correction that brings the content (moved by `delta`) back within the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);

    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    bool _hasPrevPosition = false;
};
