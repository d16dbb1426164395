#pragma once
/// RectTransform: the placement of every GameObject, as a rectangle inside
/// its parent's rectangle. Coordinates are y-up canvas units. This holds the
/// data and the maths; layout and drawing are built on top of it.
///
/// The rectangle: the anchors (fractions of the parent's rectangle) give a
/// reference area; its size is the anchors' span times the parent's size plus
/// `sizeDelta`; the pivot (a fraction of the own rectangle) sits at the
/// anchors' reference point plus `anchoredPosition`. A root object has an
/// empty parent rectangle at the origin, so its size is `sizeDelta` and its
/// pivot sits at `anchoredPosition`. The local matrix is
/// Translate(localPosition) * Rotate(localRotation) * Scale(localScale); the
/// world matrix maps local points to canvas space (the root's parent space).

#include "platform/engine/Matrix.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

#include <array>
#include <optional>

class GameObject;
namespace EngineInternal
{
struct LifecycleAccess;
}

class RectTransform
{
public:
    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1
    };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchors' reference point (parent units).
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// The size added to the anchors' span (parent units).
    Vector2 sizeDelta{100.0f, 100.0f};
    /// Depth, carried for the z of localPosition; does not affect 2D maths.
    float localPositionZ = 0.0f;
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    /// Counter-clockwise rotation about the pivot, in degrees.
    float localRotation = 0.0f;

    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    GameObject* gameObject() const { return _gameObject; }
    /// The parent's transform, or null for a root.
    RectTransform* parent() const;

    /// The own rectangle in local space: (-pivot * size, size).
    Rect rect() const;
    /// The parent's rect() (an empty rectangle at the origin for a root).
    Rect parentRect() const;
    /// The rectangle's position and size in the parent's local space (before
    /// rotation and scale): the own rect moved to localPosition.
    Rect LocalRectInParent() const;

    /// The pivot in the parent's space (z = localPositionZ).
    Vector3 localPosition() const;
    /// Moves the pivot to `position` in the parent's space (changes anchoredPosition).
    void SetLocalPosition(Vector3 position);

    /// The corner offsets from the anchors: lower-left and upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// Sets the size along one axis, keeping the anchors and the pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Stretches to fill the parent: anchors 0..1, no offsets.
    void StretchToParent();

    Matrix localMatrix() const;
    /// Local to canvas space (the product of every ancestor's local matrix).
    Matrix localToWorldMatrix() const;
    /// Canvas to local space, or none when a scale on the way is zero.
    std::optional<Matrix> worldToLocalMatrix() const;

    /// The pivot in canvas space.
    Vector2 position() const;
    /// Moves the pivot to a canvas-space point.
    void SetPosition(Vector2 canvasPoint);
    /// The product of the scales of this object and its ancestors (exact
    /// without rotated non-uniform scales).
    Vector2 lossyScale() const;
    /// The sum of the rotations of this object and its ancestors, in degrees.
    float worldRotation() const;

    /// The rectangle's corners in canvas space: bottom-left, top-left,
    /// top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    /// A canvas-space point in local space (the space of rect()), or none
    /// when the transform is degenerate.
    std::optional<Vector2> CanvasPointToLocal(Vector2 canvasPoint) const;
    /// True when the canvas-space point lies inside rect() (borders included).
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;

    /// Copies the placement data (not the owner) from another transform.
    void CopyPlacementFrom(const RectTransform& other);

private:
    friend class GameObject;
    friend struct EngineInternal::LifecycleAccess;
    explicit RectTransform(GameObject* owner) : _gameObject(owner) {}

    /// The anchors' reference point (where a zero anchoredPosition puts the pivot), parent space.
    Vector2 AnchorReference() const;

    GameObject* _gameObject;
};
