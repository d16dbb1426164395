/*
 * Moves one decoration of the tank and keeps its place in the settings store. Awake restores or
 * chooses the place; afterwards Update runs either the fall to the ground or the cycle of swimming
 * and resting. A drag suspends Update through IsDragging, and its end can start a fall. Dragging,
 * falling and swimming each finish by re-sorting the tank's children by height.
 */
#include "progress/DecoSceneItem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/engine/util/Random.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"

// The object's name is the identity of the saved state: two items with one name would share a
// place, and a renamed item loses its own.
std::string DecoSceneItem::Key(std::string_view suffix) const
{
    return gameObject()->name + std::string(suffix);
}

void DecoSceneItem::Awake()
{
    _isMovingRight = Random::Value() > 0.5f;
    _currentTime = moveTime;
    // Must be read before the first swim: Update mirrors the item by negating the x scale, and
    // this value is its unmirrored base.
    _initScale = {transform().localScale.x, transform().localScale.y};
    Place();
    UpdateSortingOrder();
}

void DecoSceneItem::Place()
{
    SettingsStore& store = SettingsStore::Current();
    RectTransform& t = transform();
    if (store.GetInt(Key(SaveKeys::ItemMovedSuffix), 0) == 1)
    {
        const float x = store.GetFloat(Key(SaveKeys::ItemXSuffix), 0.0f);
        const float y = store.GetFloat(Key(SaveKeys::ItemYSuffix), 0.0f);
        const Rect tank = t.parentRect();
        // The height may miss the borders by one unit; with borders -400 and 300, a saved y of 301
        // is accepted and 302 is not. The check counts for draggable items only, as the next
        // condition shows.
        const bool inside = std::isfinite(x) && std::isfinite(y) && x >= tank.x && x <= tank.x + tank.width &&
                            y >= bottomBorder - 1.0f && y <= std::max(topBorder, bottomBorder) + 1.0f;
        if (inside || !canDrag)
        {
            t.anchoredPosition = {x, y};
            // The flag is stored at the drop and no position is saved until landing, so a restart
            // in mid-fall repeats the fall from the drop height.
            gravityActive = store.GetInt(Key(SaveKeys::ItemGravityActiveSuffix), 0) == 1;
            return;
        }
        Log::Warning("aquarium: the saved place of " + gameObject()->name +
                     " lies outside the tank; it is placed as on its first day");
    }
    if (!canDrag)
        return;
    float y = t.anchoredPosition.y;
    if (randomHeight)
        y = Random::Range(bottomBorder, topBorder);
    // The flag is shared by all items and used up by the first draggable one that gets here, even
    // if its height is not random. A random-height item then goes to the middle: borders -400 and
    // 300 give -50.
    if (store.GetInt(SaveKeys::FirstFish, 1) == 1)
    {
        if (randomHeight)
            y = (bottomBorder + topBorder) * 0.5f;
        store.SetInt(SaveKeys::FirstFish, 0);
    }
    t.anchoredPosition.y = y;
    // Saving at once makes the random height a single draw: the next start finds the moved flag
    // and restores this place.
    SavePosition();
}

void DecoSceneItem::SavePosition()
{
    SettingsStore& store = SettingsStore::Current();
    SettingsStore::Batch batch(store);
    store.SetFloat(Key(SaveKeys::ItemXSuffix), transform().anchoredPosition.x);
    store.SetFloat(Key(SaveKeys::ItemYSuffix), transform().anchoredPosition.y);
    store.SetInt(Key(SaveKeys::ItemMovedSuffix), 1);
}

void DecoSceneItem::Update()
{
    if (IsDragging)
        return;
    RectTransform& t = transform();
    const float dt = Time::deltaTime();
    if (gravityActive)
    {
        const float ground = bottomBorder;
        // The fall has constant speed, and the max stops a long frame from passing the ground.
        // Within kLandedDistance, or below the ground, the item snaps to it.
        if (t.anchoredPosition.y > ground + kLandedDistance)
            t.anchoredPosition.y = std::max(ground, t.anchoredPosition.y - kFallSpeed * dt);
        else
        {
            t.anchoredPosition.y = ground;
            gravityActive = false;
            SettingsStore& store = SettingsStore::Current();
            // The cleared flag and the ground position belong together: the flag alone would leave
            // the item hanging at its drop height after a restart.
            SettingsStore::Batch batch(store);
            store.SetInt(Key(SaveKeys::ItemGravityActiveSuffix), 0);
            SavePosition();
        }
        UpdateSortingOrder();
        return;
    }
    if (!canMove)
        return;
    if (!_isMoving)
    {
        if (SkeletonGraphic* pet = skeletonGraphics.get())
            pet->timeScale = 0.0f;
        // One timer serves both phases: it counts down the rest here and the swim further below,
        // and is refilled at each change.
        _currentTime -= dt;
        if (_currentTime < 0.0f)
        {
            _isMoving = true;
            _currentTime = moveTime;
        }
        return;
    }
    if (SkeletonGraphic* pet = skeletonGraphics.get())
        pet->timeScale = 1.0f;
    _currentTime -= dt;
    if (_currentTime < 0.0f)
    {
        _isMoving = false;
        _currentTime = idleTime;
    }
    // The pictures face left: facing right mirrors them.
    if (_isMovingRight)
    {
        t.localScale.x = -_initScale.x;
        t.anchoredPosition.x += moveSpeed * dt;
        // Only the direction changes; the position is not clamped. An item dropped beyond a border
        // therefore swims back in instead of jumping.
        if (t.anchoredPosition.x > rightBorder)
            _isMovingRight = false;
    }
    else
    {
        t.localScale.x = _initScale.x;
        t.anchoredPosition.x -= moveSpeed * dt;
        if (t.anchoredPosition.x < leftBorder)
            _isMovingRight = true;
    }
    // Swimming is not saved, so after a restart the item begins again from its last stored place.
    UpdateSortingOrder();
}

void DecoSceneItem::OnBeginDrag(PointerEventData& eventData)
{
    (void)eventData;
    if (!canDrag)
        return;
    IsDragging = true;
    gravityActive = false;
    if (SkeletonGraphic* pet = skeletonGraphics.get())
        pet->AnimationState().SetAnimation(0, "happy", true);
}

void DecoSceneItem::OnDrag(PointerEventData& eventData)
{
    if (!canDrag)
        return;
    const GameObject* tank = gameObject()->parent();
    Vector2 local;
    if (!tank || !RectTransformUtility::ScreenPointToLocalPointInRectangle(tank->transform(), eventData.position,
                     nullptr, local))
        return;
    // The tank's local space has its origin at the pivot (its centre), as the items' anchors.
    transform().anchoredPosition = {local.x, std::clamp(local.y, bottomBorder, std::max(bottomBorder, topBorder))};
    // Saved at each drag event, so the stored place follows the pointer without waiting for
    // OnEndDrag.
    SavePosition();
    UpdateSortingOrder();
}

void DecoSceneItem::OnEndDrag(PointerEventData& eventData)
{
    (void)eventData;
    if (!canDrag)
        return;
    IsDragging = false;
    if (SkeletonGraphic* pet = skeletonGraphics.get())
        pet->AnimationState().SetAnimation(0, canMove ? "swim" : "idle", true);
    if (hasGround)
    {
        // Update takes over from here and lowers the item; one without ground stays at the height
        // where it was dropped.
        gravityActive = true;
        SettingsStore::Current().SetInt(Key(SaveKeys::ItemGravityActiveSuffix), 1);
    }
}

void DecoSceneItem::UpdateSortingOrder()
{
    GameObject* tank = gameObject()->parent();
    if (!tank)
        return;
    std::vector<GameObject*> items = tank->children();
    // Higher items come first: heights 100, -50 and 20 are ordered 100, 20, -50. The stable sort
    // keeps items of equal height from swapping places between frames.
    std::stable_sort(items.begin(), items.end(), [](const GameObject* a, const GameObject* b) {
        return a->transform().anchoredPosition.y > b->transform().anchoredPosition.y;
    });
    // Going upwards, each move settles index i and shifts only later siblings, so the places
    // already set stay right.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->GetSiblingIndex() != static_cast<int>(i))
            items[i]->SetSiblingIndex(static_cast<int>(i));
}
