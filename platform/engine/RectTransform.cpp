/*
 * Computes a rectangle's size and place from its anchors, pivot and offsets relative to the
 * parent, and converts points between local and canvas space. Nothing is cached: sizes and
 * matrices are worked out by walking up the parents on each call, so a changed field takes effect
 * at once. Local space has its origin at the pivot, and the setters solve the getters' formulas
 * backwards for the stored fields.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/GameObject.h"

RectTransform* RectTransform::parent() const
{
    GameObject* p = _gameObject ? _gameObject->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

Rect RectTransform::parentRect() const
{
    const RectTransform* p = parent();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const
{
    const Vector2 parentSize = parentRect().size();
    // A parent width of 800 with anchors 0.25 and 0.75 gives 400, and a sizeDelta of 20 makes 420;
    // with pivot 0.5 the left edge is at -210. Without a parent the size is sizeDelta alone.
    const Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point anchoredPosition is measured from: the pivot's share of the way between the anchors. A
// parent spanning -400 to 400 with anchors 0.25 and 0.75 gives -200 and 200, so pivot 0.5 yields
// 0.
Vector2 RectTransform::AnchorReference() const
{
    const Rect p = parentRect();
    const Vector2 low = p.min() + p.size() * anchorMin;
    const Vector2 high = p.min() + p.size() * anchorMax;
    return low + (high - low) * pivot;
}

// Leaves out this object's own rotation and scale.
Rect RectTransform::LocalRectInParent() const
{
    const Rect own = rect();
    return {localPosition().xy() + own.min(), own.size()};
}

Vector3 RectTransform::localPosition() const
{
    const Vector2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localPositionZ};
}

void RectTransform::SetLocalPosition(Vector3 position)
{
    anchoredPosition = position.xy() - AnchorReference();
    localPositionZ = position.z;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vector2::one() - pivot); }

void RectTransform::SetOffsetMin(Vector2 value)
{
    // Only the lower corner moves. With position 5, sizeDelta 20 and pivot 0.5 the offsets are -5
    // and 15; setting the lower to 0 gives sizeDelta 15 and position 7.5, so the upper stays 15.
    const Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    const Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    // The pivot's share of the growth is added here, which holds the lower corner still.
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Vector2 parentSize = parentRect().size();
    // Solves the size formula in rect() for sizeDelta: width 500 over anchors spanning 400 needs
    // 100.
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::StretchToParent()
{
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    anchoredPosition = Vector2::zero();
    sizeDelta = Vector2::zero();
}

Matrix RectTransform::localMatrix() const
{
    return Matrix::TRS(localPosition().xy(), localRotation, {localScale.x, localScale.y});
}

Matrix RectTransform::localToWorldMatrix() const
{
    const RectTransform* p = parent();
    // The parent's matrix stands on the left because the right-hand factor is applied first.
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

std::optional<Matrix> RectTransform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vector2 RectTransform::position() const { return localToWorldMatrix().MultiplyPoint(Vector2::zero()); }

void RectTransform::SetPosition(Vector2 canvasPoint)
{
    Vector2 local = canvasPoint;
    if (const RectTransform* p = parent())
    {
        const std::optional<Matrix> toParent = p->worldToLocalMatrix();
        if (!toParent)
            return; // a zero scale above: every position maps to the same point
        local = toParent->MultiplyPoint(canvasPoint);
    }
    SetLocalPosition({local.x, local.y, localPositionZ});
}

// Multiplies scales per axis and ignores rotation, so shear from a rotated child under an unevenly
// scaled parent does not show in it.
Vector2 RectTransform::lossyScale() const
{
    Vector2 s{localScale.x, localScale.y};
    for (const RectTransform* p = parent(); p; p = p->parent())
        s = s * Vector2{p->localScale.x, p->localScale.y};
    return s;
}

// A plain sum of degrees, not wrapped: 270 under 180 gives 450.
float RectTransform::worldRotation() const
{
    float r = localRotation;
    for (const RectTransform* p = parent(); p; p = p->parent())
        r += p->localRotation;
    return r;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const
{
    const Rect r = rect();
    const Matrix m = localToWorldMatrix();
    // With y up and no rotation, the order is bottom-left, top-left, top-right, bottom-right.
    return {m.MultiplyPoint({r.xMin(), r.yMin()}), m.MultiplyPoint({r.xMin(), r.yMax()}),
            m.MultiplyPoint({r.xMax(), r.yMax()}), m.MultiplyPoint({r.xMax(), r.yMin()})};
}

std::optional<Vector2> RectTransform::CanvasPointToLocal(Vector2 canvasPoint) const
{
    const std::optional<Matrix> inverse = worldToLocalMatrix();
    if (!inverse)
        return std::nullopt;
    return inverse->MultiplyPoint(canvasPoint);
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const
{
    const std::optional<Vector2> local = CanvasPointToLocal(canvasPoint);
    // Testing in local space makes rotated rectangles work; with a singular matrix no point counts
    // as inside.
    return local && rect().Contains(*local);
}

// The owning object is not copied, so parent lookups still start from this transform's own object.
void RectTransform::CopyPlacementFrom(const RectTransform& other)
{
    anchorMin = other.anchorMin;
    anchorMax = other.anchorMax;
    pivot = other.pivot;
    anchoredPosition = other.anchoredPosition;
    sizeDelta = other.sizeDelta;
    localPositionZ = other.localPositionZ;
    localScale = other.localScale;
    localRotation = other.localRotation;
}
