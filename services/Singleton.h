#pragma once
/// HyperCasual::Singleton<T>: the base of a single-instance service
/// component. The first T created registers itself as T::Instance(); a later
/// T (a second services object brought by another scene) marks itself
/// `doNotClear` and has its whole object destroyed at the end of the frame,
/// leaving the first one registered. Registrations are per concrete type.
/// Main thread only.
///
///     class GameInterface : public HyperCasual::Singleton<GameInterface>
///     {
///         void Awake() override { Singleton::Awake(); ... }   // base step first
///     };

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace HyperCasual
{

template <class T, class Base = Component>
class Singleton : public ComponentOf<T, Base>
{
public:
    /// The registered component of type T, or null (none created yet, or the
    /// registered one was destroyed).
    static T* Instance() { return s_instance.get(); }

protected:
    /// Set on a duplicate being destroyed so that its destroy step leaves the
    /// registration alone.
    bool doNotClear = false;

    /// Creation step: registers this component, or, when a live T is already
    /// registered, marks this one and destroys its object at the end of the
    /// frame. A derived Awake calls this first and still runs to its end.
    void Awake() override
    {
        if (T* registered = s_instance.get(); registered && registered != this)
        {
            doNotClear = true;
            Object::Destroy(this->gameObject());
            return;
        }
        doNotClear = false;
        s_instance = Ref<T>(static_cast<T*>(this));
    }

    /// Destroy step: a duplicate clears its mark; the registered instance
    /// clears the registration. Another component's registration is never
    /// cleared.
    void OnDestroy() override
    {
        if (doNotClear)
        {
            doNotClear = false;
            return;
        }
        if (s_instance.get() == this)
            s_instance.Reset();
    }

private:
    static inline Ref<T> s_instance;
};

} // namespace HyperCasual
