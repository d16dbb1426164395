#pragma once
/// Engine: the frame loop of one game (one instance at a time; tests make one
/// per test). It owns the scenes, the routine scheduler, the delayed calls and
/// the deferred destructions. Everything runs on the main thread; other
/// threads hand work over with Post.
///
/// One Step(dt) runs one frame, in this order:
///   1. time advances; posted work runs; an asynchronous scene load moves on
///   2. Start of components activated since the last frame
///   3. the input stage (installed by the UI layer)
///   4. Update
///   5. routines resumed (next frame, scaled/real seconds, wait while/until)
///   6. delayed calls (Invoke) that are due
///   7. LateUpdate
///   8. the render stage (installed by the backend)
///   9. routines waiting for the end of the frame
///  10. a scene load requested during the frame, then deferred destructions

#include <functional>
#include <memory>

namespace EngineInternal
{
struct EngineState;
}

/// Where the engine is inside Step (Idle between frames).
enum class FrameStage
{
    Idle,
    TimeAdvance,
    Start,
    Input,
    Update,
    Routines,
    DelayedCalls,
    LateUpdate,
    Render,
    EndOfFrame,
    Destroy,
};

class Engine
{
public:
    /// Becomes the current engine; only one may exist at a time.
    Engine();
    /// Destroys every scene (OnDisable/OnDestroy run) and stops all routines.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that exists now, or null.
    static Engine* Current();

    /// Runs one frame of `deltaSeconds` of real time (negative or NaN counts as 0).
    void Step(float deltaSeconds);

    /// The hook called in the input stage of every frame (empty to remove).
    void SetInputStage(std::function<void()> stage);
    /// The hook called in the render stage of every frame (empty to remove).
    void SetRenderStage(std::function<void()> stage);

    /// Delivers OnApplicationPause(paused) to every created component of an
    /// active object; a call that does not change the state does nothing.
    void SetPaused(bool paused);
    bool paused() const;

    /// The stage being run.
    FrameStage stage() const;

    /// Queues `work` to run on the main thread at the start of the next frame.
    /// The only engine call that is safe from another thread.
    void Post(std::function<void()> work);

    /// Internal state shared by the engine's own sources.
    EngineInternal::EngineState& state() { return *_state; }

private:
    std::unique_ptr<EngineInternal::EngineState> _state;
};
