#pragma once
/// Ref<T>: a non-owning reference to a GameObject or Component that reads as
/// none once its target is destroyed (at the end of the frame of Destroy, or
/// at DestroyImmediate). Cheap to copy (one shared control block per target),
/// comparable, usable as an authored field. Refs held by components inside a
/// subtree copied by Object::Instantiate are redirected to the copies.

#include "platform/engine/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace EngineInternal
{
/// The untyped part of a Ref; it also takes part in Instantiate's remapping.
class RefBase
{
public:
    /// The referenced object, or null when none or destroyed.
    Object* GetObject() const { return _token ? _token->target : nullptr; }

protected:
    RefBase() = default;
    explicit RefBase(std::shared_ptr<LifeToken> token) : _token(std::move(token)) { Track(); }
    RefBase(const RefBase& other) : _token(other._token) { Track(); }
    RefBase(RefBase&& other) noexcept : _token(std::move(other._token))
    {
        other.Untrack();
        Track();
    }
    RefBase& operator=(const RefBase& other)
    {
        _token = other._token;
        Track();
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept
    {
        if (this != &other)
        {
            _token = std::move(other._token);
            other.Untrack();
            Track();
        }
        return *this;
    }
    ~RefBase() { Untrack(); }

    const std::shared_ptr<LifeToken>& Token() const { return _token; }

private:
    friend class CloneContext;
    // While Instantiate copies components, every Ref copied into the copy is
    // recorded so it can be redirected once the whole subtree exists.
    void Track();
    void Untrack() noexcept;

    std::shared_ptr<LifeToken> _token;
};
} // namespace EngineInternal

template <class T>
class Ref : public EngineInternal::RefBase
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target` (null gives an empty Ref).
    Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->_token : nullptr) {}
    /// A Ref to a derived type converts to a Ref to its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }

    /// The target, or null when none or destroyed.
    T* get() const
    {
        Object* object = GetObject();
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    /// True while the target exists.
    explicit operator bool() const { return GetObject() != nullptr; }
    /// Forgets the target.
    void Reset() { *this = Ref(); }

    /// Two Refs are equal when they name the same target, or both are none
    /// (a Ref to a destroyed object equals none).
    friend bool operator==(const Ref& a, const Ref& b) { return a.GetObject() == b.GetObject(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
};

template <class T>
Ref(T*) -> Ref<T>;
