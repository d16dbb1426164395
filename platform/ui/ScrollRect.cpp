/*
 * Scrolls a content rectangle by moving its anchoredPosition, driven by drag events and, between
 * drags, by LateUpdate. ContentBounds measures the content in the view's local space, and
 * CalculateOffset derives from it the correction that brings the content back to the view's edges.
 * Dragging and free motion both use that correction and apply the result through
 * SetContentAnchoredPosition, which enforces locked axes and notifies listeners. While a drag
 * lasts, LateUpdate only estimates a velocity; once it ends, that velocity feeds the inertia or
 * the elastic spring.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/// How far an over-stretched content moves for a finger that moved
/// `overStretching`: the further past the end, the stiffer.
float RubberDelta(float overStretching, float viewSize)
{
    // A view without extent has no scale for the stretch and would divide by zero.
    if (viewSize <= 0.0f)
        return 0.0f;
    // The result approaches viewSize but never reaches it. In a view of 100, a pull of 100 past
    // the end shows as about 35.5.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
        (overStretching < 0.0f ? -1.0f : 1.0f);
}

/// Critically damped spring toward `target` (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // The floor keeps omega finite when the smoothing time is zero. `velocity` is both input and
    // output, so the caller must carry it from frame to frame.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of e^-x, which stays stable for long frames.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// Returns a reference so that callers can assign to the chosen component; AxisOf only reads from a
// copy.
float& Axis(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

/// Speeds below this (canvas units per second) count as stopped.
constexpr float kRestSpeed = 1.0f;
/// Offsets below this (canvas units) count as inside the view.
constexpr float kOffsetEpsilon = 0.001f;
/// Weight per second with which the drag velocity follows the finger.
constexpr float kVelocityFollowRate = 10.0f;
} // namespace

// Copies references and settings but not listeners, velocity or drag state, so a copy made during
// a drag doesn't inherit the gesture. A new setting must be added to this list by hand to be
// copied.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentOf<ScrollRect>(other), content(other.content), viewport(other.viewport), horizontal(other.horizontal),
      vertical(other.vertical), movementType(other.movementType), elasticity(other.elasticity),
      inertia(other.inertia), decelerationRate(other.decelerationRate)
{
}

RectTransform* ScrollRect::ContentRect() const
{
    GameObject* c = content.get();
    return c ? &c->transform() : nullptr;
}

// Without a viewport object, the scroll rect's own rectangle is the view.
RectTransform* ScrollRect::ViewRect() const
{
    GameObject* v = viewport.get();
    return v ? &v->transform() : &transform();
}

Rect ScrollRect::ContentBounds() const
{
    RectTransform* contentRect = ContentRect();
    RectTransform* view = ViewRect();
    const Rect viewBounds = view->rect();
    // Returning the view itself makes the content look exactly fitted, so no correction results.
    if (!contentRect)
        return viewBounds;
    const auto toView = view->worldToLocalMatrix();
    if (!toView)
        return viewBounds;
    const auto corners = contentRect->GetWorldCorners();
    // All corners are mapped, not just two, because rotated content may have its extremes at any
    // of them.
    Vector2 lo = toView->MultiplyPoint(corners[0]), hi = lo;
    for (const Vector2& c : corners)
    {
        const Vector2 p = toView->MultiplyPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vector2 size = hi - lo;
    Vector2 centre = (lo + hi) * 0.5f;
    // Content smaller than the view behaves as if it filled it, aligned by its pivot.
    const Vector2 pivot = contentRect->pivot;
    for (int axis = 0; axis < 2; ++axis)
    {
        const float excess = AxisOf(viewBounds.size(), axis) - AxisOf(size, axis);
        if (excess > 0.0f)
        {
            // Grows the box around the content's pivot. For a view from -50 to 50 and content from
            // 10 to 50 with pivot.y 1, the excess is 60: the centre moves from 30 to 0 and the box
            // becomes -50 to 50, leaving the content at the top.
            Axis(centre, axis) -= excess * (AxisOf(pivot, axis) - 0.5f);
            Axis(size, axis) = AxisOf(viewBounds.size(), axis);
        }
    }
    return Rect{centre - size * 0.5f, size};
}

// Returns the correction needed if the content were moved by `delta` from where it is now; zero
// means no gap would open. With a view from -50 to 50 and content from -150 to 50, a delta of -20
// lowers the top to 30 and yields +20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !ContentRect())
        return offset;
    const Rect view = ViewRect()->rect();
    const Rect bounds = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!axes[axis])
            continue;
        const float min = AxisOf(bounds.min(), axis) + AxisOf(delta, axis);
        const float max = AxisOf(bounds.max(), axis) + AxisOf(delta, axis);
        const float maxOffset = AxisOf(view.max(), axis) - max;
        const float minOffset = AxisOf(view.min(), axis) - min;
        // ContentBounds is at least as large as the view, so a gap can open on one side only and a
        // single correction per axis is enough.
        if (maxOffset > kOffsetEpsilon)
            Axis(offset, axis) = maxOffset;
        else if (minOffset < -kOffsetEpsilon)
            Axis(offset, axis) = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* contentRect = ContentRect();
    if (!contentRect)
        return;
    if (!horizontal)
        position.x = contentRect->anchoredPosition.x;
    if (!vertical)
        position.y = contentRect->anchoredPosition.y;
    // Listeners hear only of real changes. The x value they receive is always 0; y is the vertical
    // scroll position.
    if (position != contentRect->anchoredPosition)
    {
        contentRect->anchoredPosition = position;
        onValueChanged.Invoke(Vector2{0.0f, verticalNormalizedPosition()});
    }
}

// 0 shows the bottom of the content and 1 the top: a view from -50 to 50 over content from -150 to
// 50 gives (-50 + 150) / 100 = 1.
float ScrollRect::verticalNormalizedPosition() const
{
    const Rect bounds = ContentBounds();
    const Rect view = ViewRect()->rect();
    // With nothing hidden, the division below would have a divisor near zero.
    if (bounds.height <= view.height + kOffsetEpsilon)
        return view.yMin() > bounds.yMin() ? 1.0f : 0.0f;
    return (view.yMin() - bounds.yMin()) / (bounds.height - view.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    RectTransform* contentRect = ContentRect();
    if (!contentRect)
        return;
    const Rect bounds = ContentBounds();
    const Rect view = ViewRect()->rect();
    const float hidden = bounds.height - view.height;
    // Inverse of verticalNormalizedPosition. With 100 units hidden and the view's bottom at -50,
    // value 0.25 puts the content's bottom at -75. Velocity is left alone, so a glide in progress
    // continues from there, and nothing moves when `vertical` is off.
    const float target = view.yMin() - std::clamp(value, 0.0f, 1.0f) * std::max(0.0f, hidden);
    Vector2 position = contentRect->anchoredPosition;
    position.y += target - bounds.yMin();
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary)
        return;
    // A press stops a gliding content at once, even if no drag follows.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary || !isActiveAndEnabled() || !ContentRect())
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position, nullptr, local))
        return;
    // The cursor is kept in the view's space, which stays still while the content moves under the
    // finger.
    _pointerStartLocalCursor = local;
    _contentStartPosition = ContentRect()->anchoredPosition;
    // Set only after every check has passed, so OnDrag and OnEndDrag ignore a gesture that never
    // started here.
    _dragging = true;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!_dragging || eventData.button != PointerButton::Primary || !ContentRect())
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position, nullptr, local))
        return;
    const Vector2 pointerDelta = local - _pointerStartLocalCursor;
    // Measured from the start of the gesture rather than summed per event, so corrections at the
    // edge don't accumulate and the content meets the finger again on the way back.
    Vector2 position = _contentStartPosition + pointerDelta;
    const Vector2 offset = CalculateOffset(position - ContentRect()->anchoredPosition);
    // Goes fully back to the edge first; elastic movement then gives back the damped part of the
    // pull. Clamped movement stops at the edge.
    position += offset;
    if (movementType == MovementType::Elastic)
    {
        const Rect view = ViewRect()->rect();
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Primary || !_dragging)
        return;
    _dragging = false;
    onEndDrag.Invoke();
}

void ScrollRect::OnDisable()
{
    // Closes an interrupted drag so that listeners who heard it begin also hear it end.
    if (_dragging)
    {
        _dragging = false;
        onEndDrag.Invoke();
    }
    _velocity = {};
}

void ScrollRect::LateUpdate()
{
    RectTransform* contentRect = ContentRect();
    if (!contentRect)
        return;
    const float deltaTime = Time::unscaledDeltaTime();
    // Without elapsed time there is no motion to apply, and the velocity estimate below would
    // divide by zero.
    if (!(deltaTime > 0.0f))
        return;
    const Vector2 offset = CalculateOffset(Vector2{});
    if (!_dragging && (offset != Vector2{} || _velocity != Vector2{}))
    {
        Vector2 position = contentRect->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis)
        {
            // Out of bounds, the spring replaces inertia on that axis but starts from the current
            // velocity, so a fling runs on into the stretch before returning.
            if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0.0f)
            {
                float speed = AxisOf(_velocity, axis);
                const float current = AxisOf(contentRect->anchoredPosition, axis);
                Axis(position, axis) = SmoothDamp(current, current + AxisOf(offset, axis), speed, elasticity, deltaTime);
                if (std::fabs(speed) < kRestSpeed)
                    speed = 0.0f;
                Axis(_velocity, axis) = speed;
            }
            else if (inertia)
            {
                float& v = Axis(_velocity, axis);
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, a speed of 100 falls to 50 in half a second.
                v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), deltaTime);
                if (std::fabs(v) < kRestSpeed)
                    v = 0.0f;
                Axis(position, axis) += v * deltaTime;
            }
            else
                Axis(_velocity, axis) = 0.0f;
        }
        // Free motion may have carried the content past an edge within this frame; it is pulled
        // back before listeners are told.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - contentRect->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (_dragging && inertia && _hasPrevPosition)
    {
        const Vector2 newVelocity = (contentRect->anchoredPosition - _prevPosition) / deltaTime;
        // Blending evens out jerky finger movement: at 60 frames per second each frame closes
        // about a sixth of the gap to the newest speed.
        _velocity = Vector2::Lerp(_velocity, newVelocity, deltaTime * kVelocityFollowRate);
    }
    // Recorded outside drags too, so the first dragged frame is compared with the frame just
    // before it.
    _prevPosition = contentRect->anchoredPosition;
    _hasPrevPosition = true;
}
