/*
 * Runs the frame loop and owns the moment at which scenes change. Step advances the shared clock,
 * runs posted work, moves an asynchronous load on, and then walks the stages over one list of
 * components collected near the start of the frame. Component code may destroy or disable others
 * at any point, so the list holds Refs that are resolved and tested again before each call. Code
 * elsewhere in the engine finds the running instance through CurrentState, which is null when
 * there is none.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Time.h"
#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <string>

using namespace EngineInternal;

namespace
{
Engine* s_current = nullptr;

// Weight of the newest frame in the smoothed frame time.
constexpr float kSmoothingWeight = 0.2f;

void AdvanceTime(float deltaSeconds)
{
    TimeState& t = Clock();
    // Infinity is treated like NaN and negative values: the frame still counts, but no time
    // passes.
    const float real = std::isfinite(deltaSeconds) && deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    ++t.frameCount;
    // The cap applies before scaling, and realtime ignores both. With a maximum of 0.1 and a
    // timeScale of 2, a 0.5 s frame adds 0.1 to unscaledTime, 0.2 to time and 0.5 to realtime.
    t.unscaledDeltaTime = std::min(real, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    // The first frame seeds the average so it does not climb from zero. After that, a smoothed
    // 0.010 followed by a frame of 0.020 gives 0.012.
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime
                                          : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * kSmoothingWeight;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    t.realtime += real;
}

void AdvanceAsyncLoad(EngineState& state)
{
    if (state.asyncLoads.empty())
        return;
    // Only the front load progresses; later ones wait their turn. A load at the front with
    // requestFrame 5 is built in frame 6 and goes live in frame 7, so building and switching never
    // share a frame.
    AsyncLoad& load = state.asyncLoads.front();
    const int frame = Clock().frameCount;
    if (!load.built)
    {
        if (frame > load.requestFrame)
        {
            load.built = LifecycleAccess::Build(state, load.name);
            load.builtFrame = frame;
            load.operation->progress = 0.9f;
        }
        return;
    }
    if (frame > load.builtFrame)
    {
        // Everything still needed is taken out first, because pop_front ends the life of load.
        std::unique_ptr<Scene> scene = std::move(load.built);
        auto operation = load.operation;
        state.asyncLoads.pop_front();
        LifecycleAccess::UnloadActive(state);
        LifecycleAccess::MakeLive(state, std::move(scene));
        operation->progress = 1.0f;
        // Set last, so whoever polls the operation sees it done only after the new scene is live.
        operation->isDone = true;
    }
}
} // namespace

EngineState* EngineInternal::CurrentState() { return s_current ? &s_current->state() : nullptr; }

Engine::Engine() : _state(std::make_unique<EngineState>())
{
    // Logged ahead of the assert, which may abort; with NDEBUG defined the log is the only sign.
    if (s_current)
        Log::Error("Engine: a second engine was created while one exists; the new one takes over");
    assert(!s_current && "only one Engine may exist at a time");
    s_current = this;
    Clock() = TimeState{};
    _state->persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    EngineInternal::LifecycleAccess::MarkLoaded(*_state->persistent);
}

Engine::~Engine()
{
    _state->stage = FrameStage::Destroy;
    LifecycleAccess::UnloadActive(*_state);
    std::vector<Ref<GameObject>> roots;
    for (GameObject* r : _state->persistent->GetRootGameObjects())
        roots.emplace_back(r);
    // Destroying one root can run code that destroys another, so the roots are held as Refs and
    // looked up again one by one.
    for (const auto& r : roots)
        if (GameObject* o = r.get())
            LifecycleAccess::DestroyNow(*o);
    _state->asyncLoads.clear();
    _state->routines.StopEverything();
    _state->invokes.Clear();
    // Freed while s_current is still set, because the Component destructor reaches the schedulers
    // through CurrentState.
    _state->persistent.reset();
    _state->stage = FrameStage::Idle;
    s_current = nullptr;
    Clock() = TimeState{};
}

Engine* Engine::Current() { return s_current; }

void Engine::SetInputStage(std::function<void()> stage) { _state->inputStage = std::move(stage); }

void Engine::SetRenderStage(std::function<void()> stage) { _state->renderStage = std::move(stage); }

bool Engine::paused() const { return _state->paused; }

FrameStage Engine::stage() const { return _state->stage; }

void Engine::Post(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(_state->postMutex);
    _state->posted.push_back(std::move(work));
}

void Engine::SetPaused(bool paused)
{
    if (_state->paused == paused)
        return;
    // Stored before the callbacks, so paused() already gives the new value inside them.
    _state->paused = paused;
    std::vector<Ref<Component>> components;
    LifecycleAccess::CollectComponents(components, false);
    for (const auto& ref : components)
        if (Component* c = ref.get(); c && LifecycleAccess::ReceivesPause(*c))
            LifecycleAccess::CallOnApplicationPause(*c, paused);
}

void Engine::Step(float deltaSeconds)
{
    EngineState& s = *_state;
    // A nested Step would advance time and rerun stages in the middle of the outer frame.
    if (s.stage != FrameStage::Idle)
    {
        Log::Error("Engine: Step was called from inside a frame; ignored");
        return;
    }

    s.stage = FrameStage::TimeAdvance;
    AdvanceTime(deltaSeconds);
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(s.postMutex);
        // The lock covers only the swap. Work can therefore call Post itself without deadlocking,
        // and what it adds waits for the next frame.
        posted.swap(s.posted);
    }
    for (auto& work : posted)
    {
        // Caught per item, so one failure does not cost the remaining work its turn.
        try
        {
            work();
        }
        catch (const std::exception& e)
        {
            Log::Error(std::string("Engine: posted work failed: ") + e.what());
        }
    }
    AdvanceAsyncLoad(s);

    // The frame's component list: components enabled later in the frame
    // start and update from the next frame on.
    s.stage = FrameStage::Start;
    std::vector<Ref<Component>> components;
    LifecycleAccess::CollectComponents(components, false);
    for (const auto& ref : components)
        if (Component* c = ref.get(); c && LifecycleAccess::NeedsStart(*c))
        {
            // Marked first, so the component already counts as started while its own Start runs.
            LifecycleAccess::MarkStarted(*c);
            LifecycleAccess::CallStart(*c);
        }

    s.stage = FrameStage::Input;
    if (s.inputStage)
        s.inputStage();

    s.stage = FrameStage::Update;
    for (const auto& ref : components)
        if (Component* c = ref.get(); c && LifecycleAccess::CanUpdate(*c))
            LifecycleAccess::CallUpdate(*c);

    s.stage = FrameStage::Routines;
    s.routines.Step(FrameStage::Routines);

    s.stage = FrameStage::DelayedCalls;
    s.invokes.RunDue();

    s.stage = FrameStage::LateUpdate;
    // Asked again, since Update, routines or delayed calls may have disabled or destroyed the
    // component since the Update pass.
    for (const auto& ref : components)
        if (Component* c = ref.get(); c && LifecycleAccess::CanUpdate(*c))
            LifecycleAccess::CallLateUpdate(*c);

    s.stage = FrameStage::Render;
    if (s.renderStage)
        s.renderStage();

    s.stage = FrameStage::EndOfFrame;
    s.routines.Step(FrameStage::EndOfFrame);

    s.stage = FrameStage::Destroy;
    if (s.pendingLoad)
    {
        // The request is cleared before loading, so one made during the load is kept for the next
        // frame.
        const std::string name = *std::exchange(s.pendingLoad, std::nullopt);
        LifecycleAccess::LoadNow(s, name);
    }
    LifecycleAccess::ProcessDestroys(s);
    s.stage = FrameStage::Idle;
}
