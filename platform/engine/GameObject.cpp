/*
 * Keeps the tree of scene objects: a parent owns its children through unique_ptr, a scene owns its
 * roots, and raw back pointers lead up to the parent and scene. Calls that change structure or
 * activity first bring the flags, pointers and owning list up to date and only then hand the
 * object to LifecycleAccess, so lifecycle code meets a consistent tree. Moving an object goes
 * through DetachFromParent, which passes ownership out of the old list before SetParent stores it
 * in the new one.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

#include <algorithm>

using EngineInternal::LifecycleAccess;

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject()
{
    // The token is cleared before anything is freed, so Refs to this object already read as none
    // while its children and components are destroyed. The base destructor would clear it only
    // after the members are gone. The explicit clears also put children before components; plain
    // member destruction would run the other way round.
    KillRefs();
    _children.clear();
    _components.clear();
}

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool value)
{
    // Setting the same value again ends here, so it triggers no lifecycle work.
    if (_activeSelf == value)
        return;
    _activeSelf = value;
    LifecycleAccess::Sync({this});
}

GameObject* GameObject::root()
{
    GameObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o;
}

GameObject* GameObject::CreateChild(std::string childName)
{
    return AdoptChild(std::make_unique<GameObject>(std::move(childName)));
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child)
{
    if (!child)
        return nullptr;
    GameObject* raw = child.get();
    // The parent link, the scene and the list entry are all set before Sync, so whatever it
    // triggers finds the child in its final place.
    raw->_parent = this;
    LifecycleAccess::SetScene(*raw, _scene);
    _children.push_back(std::move(child));
    LifecycleAccess::Sync({raw});
    return raw;
}

// Dereferences _scene when there is no parent, so callers must first rule out an object that has
// neither.
std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList()
{
    if (_parent)
        return _parent->_children;
    return LifecycleAccess::RootsOf(*_scene);
}

// Hands ownership to the caller, who must store the result: dropping it deletes this object.
// _parent is cleared but _scene is left as it was.
std::unique_ptr<GameObject> GameObject::DetachFromParent()
{
    if (!_parent && !_scene)
        return nullptr;
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    _parent = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays)
{
    if (!_parent && !_scene)
    {
        Log::Error("SetParent: \"" + name + "\" is a free-standing object; copy it with Instantiate instead");
        return;
    }
    // Walking up from the new parent must not meet this object; otherwise the subtree would own
    // itself and be cut off from its scene.
    for (const GameObject* o = newParent; o; o = o->_parent)
        if (o == this)
        {
            Log::Error("SetParent: \"" + name + "\" cannot become a child of itself or of its descendant");
            return;
        }
    // Reached by a child inside a free-standing tree: it has a parent to leave but no scene whose
    // roots could take it.
    if (!newParent && !_scene)
    {
        Log::Error("SetParent: \"" + name + "\" belongs to no scene and cannot become a root");
        return;
    }
    if (newParent == _parent)
        return;

    // Read before detaching, since these values are computed by walking up through the old
    // parents.
    const Vector2 worldPosition = _transform.position();
    const float worldRotation = _transform.worldRotation();
    const Vector2 worldScale = _transform.lossyScale();

    Scene* scene = _scene;
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (newParent)
    {
        _parent = newParent;
        LifecycleAccess::SetScene(*this, newParent->_scene);
        newParent->_children.push_back(std::move(self));
    }
    else
        LifecycleAccess::AddRoot(*scene, std::move(self));

    if (worldPositionStays)
    {
        const RectTransform* p = _transform.parent();
        const float parentRotation = p ? p->worldRotation() : 0.0f;
        const Vector2 parentScale = p ? p->lossyScale() : Vector2::one();
        // Local values are what remains after taking out the new parent's part: world rotation 90
        // under a parent at 30 gives 60, and world scale 2 under 0.5 gives 4. On an axis where the
        // parent scale is zero the world scale is kept, which avoids dividing by zero.
        _transform.localRotation = worldRotation - parentRotation;
        _transform.localScale.x = parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x;
        _transform.localScale.y = parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y;
        _transform.SetPosition(worldPosition);
    }
    LifecycleAccess::Sync({this});
}

GameObject* GameObject::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return _children[static_cast<std::size_t>(index)].get();
}

std::vector<GameObject*> GameObject::children() const
{
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (const auto& c : _children)
        out.push_back(c.get());
    return out;
}

int GameObject::GetSiblingIndex() const
{
    if (!_parent && !_scene)
        return 0;
    const auto& list = const_cast<GameObject*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    if (!_parent && !_scene)
        return;
    auto& list = SiblingList();
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to)
        return;
    // Erasing first closes the gap, so the target is the final index: moving A to 2 in A, B, C, D
    // leaves B, C, D and then B, C, A, D.
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

// The large index is clamped to the last valid one.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty() && current)
    {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "Panel//Title" and "Panel/Title/" both lead to Title.
        if (step.empty())
            continue;
        const GameObject* next = nullptr;
        for (const auto& c : current->_children)
            if (c->name == step)
            {
                // The first child of that name wins; a later namesake is not tried even if the
                // rest of the path fails.
                next = c.get();
                break;
            }
        current = next;
    }
    // A path with no real step never leaves this object and gives null, not the object itself.
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    if (!component)
        return nullptr;
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    // The owner pointer and list entry are already set here, so Awaken can rely on both. On an
    // object that is not live or not active, the component is only stored.
    if (LifecycleAccess::IsLive(*this) && activeInHierarchy())
        LifecycleAccess::Awaken(*raw);
    return raw;
}

Component* GameObject::GetComponentAt(int index) const
{
    if (index < 0 || index >= componentCount())
        return nullptr;
    return _components[static_cast<std::size_t>(index)].get();
}
