#pragma once
/// Frame-stepped routines: C++20 coroutines started on a component with
/// Component::StartCoroutine. A routine runs at once up to its first wait and
/// is then resumed by the engine once per frame when its wait is over:
///
///     Routine Blink()                       // a member function of a component
///     {
///         co_await WaitForSeconds(0.5f);    // scaled time
///         co_await WaitForFrame();          // the next frame
///         co_await WaitWhile([this] { return _busy; });
///         co_await Fade();                  // runs another routine to its end
///     }
///
/// A routine ends when it returns, when it is stopped by its handle, or when
/// its component's object is deactivated or destroyed; its frame (locals
/// included) is destroyed then, so no routine runs after its owner is gone.
///
/// Rules that keep routines sound under g++ 12 (see docs/architecture.md):
/// every awaitable here has a user-declared constructor and no destructor;
/// wait predicates may capture only `this`, pointers and references (checked
/// at compile time); coroutine parameters are taken by value; a capturing
/// lambda that is a coroutine must outlive its routine (never call one on a
/// temporary).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

/// What a suspended routine waits for.
enum class RoutineWait : std::uint8_t
{
    None,          // runnable (or finished)
    NextFrame,     // the routine stage of a later frame
    ScaledSeconds, // scaled game time reaching `deadline`
    RealSeconds,   // real time reaching `deadline`
    EndOfFrame,    // the end-of-frame stage (after rendering)
    While,         // the predicate turning false
    Until,         // the predicate turning true
    Child,         // another routine finishing
};

/// A condition checked once per frame by WaitWhile/WaitUntil: a copy of a
/// small, trivially copyable callable (a lambda capturing `this`, pointers or
/// references). Kept without a destructor so awaiters stay trivially
/// destructible.
class RoutinePredicate
{
public:
    static constexpr std::size_t kCapacity = 4 * sizeof(void*);

    RoutinePredicate() noexcept = default;
    template <class F>
    explicit RoutinePredicate(const F& f) noexcept
    {
        static_assert(std::is_trivially_destructible_v<F> && std::is_trivially_copyable_v<F>,
                      "a wait predicate may capture only this, pointers and references");
        static_assert(sizeof(F) <= kCapacity && alignof(F) <= alignof(std::max_align_t),
                      "a wait predicate captures too much; capture this or one pointer");
        static_assert(std::is_invocable_r_v<bool, const F&>, "a wait predicate is called as bool()");
        ::new (static_cast<void*>(_storage)) F(f);
        _call = [](const void* storage) -> bool { return (*std::launder(static_cast<const F*>(storage)))(); };
    }

    bool operator()() const { return _call ? _call(_storage) : false; }
    explicit operator bool() const { return _call != nullptr; }

private:
    alignas(std::max_align_t) unsigned char _storage[kCapacity] = {};
    bool (*_call)(const void*) = nullptr;
};

/// The coroutine type of a routine. Move-only; owns its frame until it is
/// handed to StartCoroutine or awaited by another routine.
class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type
    {
        RoutineWait wait = RoutineWait::None;
        int waitFrame = 0;            // frame count when the wait began
        bool waitPastEndOfFrame = false; // began at or after that frame's end-of-frame stage
        double deadline = 0.0;        // seconds of scaled or real time
        RoutinePredicate predicate;
        Handle child;                 // owned while waiting for another routine
        promise_type* parent = nullptr; // the routine that awaits this one
        bool stopped = false;         // set on the outermost routine when stopped

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        /// Logs the exception as an error; the routine ends.
        void unhandled_exception() noexcept;
        /// True when this routine or one that awaits it has been stopped.
        bool IsStopped() const noexcept;
        ~promise_type();
    };

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// True when this holds a routine that has not been handed over.
    bool valid() const noexcept { return static_cast<bool>(_handle); }
    /// Gives up ownership of the frame.
    Handle Release() noexcept { return std::exchange(_handle, {}); }

    class Awaiter;
    /// `co_await SomeRoutine()` runs that routine at once up to its first wait
    /// and resumes the caller when it has finished.
    Awaiter operator co_await() && noexcept;

private:
    explicit Routine(Handle handle) noexcept : _handle(handle) {}
    void Reset() noexcept
    {
        if (_handle)
            std::exchange(_handle, {}).destroy();
    }
    Handle _handle;
};

class Routine::Awaiter
{
public:
    explicit Awaiter(Handle child) noexcept : _child(child) {}
    bool await_ready() const noexcept { return !_child; }
    /// Hands the child to the caller's promise and runs its first step;
    /// returns false (no suspension) when the child finished at once.
    bool await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    Handle _child;
};

inline Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter(Release()); }

/// Identifies a started routine; 0 (the default) names none.
struct RoutineHandle
{
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// Waits until the next frame's routine stage.
class WaitForFrame
{
public:
    WaitForFrame() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (never ends while the time scale is 0).
/// Resumes in the routine stage of the first later frame whose Time::time()
/// reaches the deadline.
class WaitForSeconds
{
public:
    explicit WaitForSeconds(float seconds) noexcept : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    float _seconds;
};

/// Waits `seconds` of real time (unaffected by the time scale).
class WaitForSecondsRealtime
{
public:
    explicit WaitForSecondsRealtime(float seconds) noexcept : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    float _seconds;
};

/// Waits for the end-of-frame stage (after rendering) of the current frame,
/// or of the next frame when awaited at or after that stage or between frames.
class WaitForEndOfFrame
{
public:
    WaitForEndOfFrame() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits while the predicate holds. Checked at once (no wait when already
/// false), then in the routine stage of every later frame.
class WaitWhile
{
public:
    template <class F>
    explicit WaitWhile(const F& predicate) noexcept : _predicate(predicate)
    {
    }
    bool await_ready() const { return !_predicate(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    RoutinePredicate _predicate;
};

/// Waits until the predicate holds; checked like WaitWhile.
class WaitUntil
{
public:
    template <class F>
    explicit WaitUntil(const F& predicate) noexcept : _predicate(predicate)
    {
    }
    bool await_ready() const { return _predicate(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    RoutinePredicate _predicate;
};

// Awaiters must stay trivially destructible (see the g++ 12 rules above).
static_assert(std::is_trivially_destructible_v<Routine::Awaiter>);
static_assert(std::is_trivially_destructible_v<WaitForFrame>);
static_assert(std::is_trivially_destructible_v<WaitForSeconds>);
static_assert(std::is_trivially_destructible_v<WaitForSecondsRealtime>);
static_assert(std::is_trivially_destructible_v<WaitForEndOfFrame>);
static_assert(std::is_trivially_destructible_v<WaitWhile>);
static_assert(std::is_trivially_destructible_v<WaitUntil>);
