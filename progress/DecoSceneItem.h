#pragma once
/// DecoSceneItem: an object in the aquarium (all of them siblings under the tank). Pets swim
/// left and right with pauses and mirror themselves to face their way; a draggable item follows
/// the finger inside the band between its borders and, when it has a ground, falls back to the
/// sand after the drop. Positions are saved in the tank's local units (from its centre) under
/// name + "X" / "Y" / "Moved" / "gravityActive". Siblings are drawn lowest last, so a lower item
/// covers the ones above it. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/ui/EventHandlers.h"

class DecoSceneItem : public ComponentOf<DecoSceneItem>,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler
{
public:
    /// Falling speed after a drop, in tank units per second (the tank is about 1536 wide).
    static constexpr float kFallSpeed = 900.0f;
    /// An item this close above the ground has landed (tank units).
    static constexpr float kLandedDistance = 0.05f;

    Ref<SkeletonGraphic> skeletonGraphics;
    /// Local x limits of the swimming (tank units).
    float leftBorder = 0.0f;
    float rightBorder = 0.0f;
    /// Local y limits for dragging and falling (tank units); the bottom is the sand.
    float bottomBorder = 0.0f;
    float topBorder = 0.0f;
    /// Seconds of swimming per stretch and of pause between stretches.
    float moveTime = 0.0f;
    float idleTime = 0.0f;
    /// Tank units per second.
    float moveSpeed = 0.0f;
    bool canDrag = true;
    bool canMove = false;
    /// Falls to the ground after a drag.
    bool hasGround = false;
    bool randomHeight = false;

    bool IsDragging = false;
    bool gravityActive = false;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    /// Orders the siblings by height: the highest first, each lower one drawn over it (stable).
    void UpdateSortingOrder();
    bool IsMovingRight() const { return _isMovingRight; }
    bool IsMoving() const { return _isMoving; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Place();
    void SavePosition();
    std::string Key(std::string_view suffix) const;

    float _currentTime = 0.0f;
    bool _isMoving = true;
    bool _isMovingRight = false;
    Vector2 _initScale{1.0f, 1.0f};
};
