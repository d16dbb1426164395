/*
 * Rebuilds a subtree by taking two snapshots of its active objects, parents first and children
 * first, and running four passes over them. Measuring uses the children-first list because a
 * group's totals depend on its children's; placing uses the parents-first list because a child's
 * rectangle must be final before it divides it among its own children. The lists hold raw pointers
 * through all four passes, so layout callbacks must not destroy objects of the subtree.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutInterfaces.h"

#include <vector>

namespace
{
// An inactive object cuts off its whole branch, active descendants included.
void CollectPreOrder(GameObject& object, std::vector<GameObject*>& out)
{
    if (!object.activeSelf())
        return;
    out.push_back(&object);
    for (int i = 0; i < object.childCount(); ++i)
        CollectPreOrder(*object.GetChild(i), out);
}

void CollectPostOrder(GameObject& object, std::vector<GameObject*>& out)
{
    if (!object.activeSelf())
        return;
    for (int i = 0; i < object.childCount(); ++i)
        CollectPostOrder(*object.GetChild(i), out);
    out.push_back(&object);
}

// Calls `f` on each enabled component that also implements T, in component order.
template <class T, class F>
void ForEachEnabled(GameObject& object, F f)
{
    for (int i = 0; i < object.componentCount(); ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (!component->enabled())
            continue;
        if (auto* t = dynamic_cast<T*>(component))
            f(*t);
    }
}

void SetLayout(const std::vector<GameObject*>& preOrder, bool horizontal)
{
    for (GameObject* object : preOrder)
    {
        // An object's own size (fitter) is settled before it places its children (group).
        ForEachEnabled<ILayoutSelfController>(*object, [&](ILayoutSelfController& c) {
            horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
        });
        ForEachEnabled<ILayoutController>(*object, [&](ILayoutController& c) {
            // Self controllers are ILayoutControllers too, so this loop meets them again; without
            // the check they would run twice.
            if (dynamic_cast<ILayoutSelfController*>(&c))
                return;
            horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
        });
    }
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
    GameObject* top = root.gameObject();
    if (!top)
        return;
    std::vector<GameObject*> preOrder, postOrder;
    CollectPreOrder(*top, preOrder);
    CollectPostOrder(*top, postOrder);
    // Empty only when the root itself is inactive.
    if (preOrder.empty())
        return;
    for (GameObject* object : postOrder)
        ForEachEnabled<ILayoutElement>(*object, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    SetLayout(preOrder, true);
    for (GameObject* object : postOrder)
        ForEachEnabled<ILayoutElement>(*object, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    SetLayout(preOrder, false);
}
