#pragma once
// The engine's internal state and the helpers its sources share. Not part of
// the public interface: include only from platform/engine sources.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace EngineInternal
{

/// The clocks behind Time.
struct TimeState
{
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
};
TimeState& Clock();
/// Deadlines count as reached within this margin, so that sums of fixed
/// steps (1/60 s does not add up exactly in binary) end on the expected frame.
constexpr double kDeadlineEpsilonSeconds = 1e-6;

/// Routines of every component, resumed once per frame. While any routine
/// runs, stopping only marks it; frames are destroyed after the outermost
/// resume returns, so a routine never destroys the frame it is running in.
class RoutineScheduler
{
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const Component* owner, RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(const Component* owner, RoutineHandle handle) const;
    /// Resumes the routines whose wait ends in `stage` (Routines or EndOfFrame).
    void Step(FrameStage stage);
    /// Stops every routine and destroys the frames (engine shutdown).
    void StopEverything();
    /// Runs one step of a routine (used for a routine's first step and for a
    /// routine awaited by another).
    void Resume(Routine::Handle handle);
    std::size_t count() const { return _entries.size(); }
    /// True while a routine step is running.
    bool running() const { return _depth > 0; }

private:
    struct Entry
    {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle handle;
    };
    /// Returns true when `handle` has finished.
    bool Advance(Routine::Handle handle, FrameStage stage);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
    int _depth = 0;
    bool _sweepPending = false;
};

/// Delayed calls by operation name.
class InvokeQueue
{
public:
    void Add(Component* owner, std::string name, float delaySeconds);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    bool Has(const Component* owner, std::string_view name) const;
    bool HasAny(const Component* owner) const;
    /// Calls every due entry (added before this frame) in due order.
    void RunDue();
    void Clear() { _entries.clear(); }

private:
    struct Entry
    {
        std::uint64_t seq;
        Component* owner;
        std::string name;
        double due;
        int frame;
    };
    std::vector<Entry> _entries;
    std::uint64_t _nextSeq = 1;
};

struct AsyncLoad
{
    std::string name;
    std::shared_ptr<AsyncOperation::State> operation;
    int requestFrame = 0;
    int builtFrame = 0;
    std::unique_ptr<Scene> built;
};

struct TimedDestroy
{
    Ref<GameObject> target;
    double due;
};

struct EngineState
{
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::unordered_map<std::string, SceneBuilder> builders;
    std::deque<AsyncLoad> asyncLoads;
    std::optional<std::string> pendingLoad;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<TimedDestroy> timedDestroys;
    RoutineScheduler routines;
    InvokeQueue invokes;
    std::function<void()> inputStage;
    std::function<void()> renderStage;
    FrameStage stage = FrameStage::Idle;
    bool paused = false;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
};

/// The current engine's state, or null.
EngineState* CurrentState();

/// Records the Refs copied while Instantiate copies a subtree.
class CloneContext
{
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;
    static CloneContext* Current();
    void Track(RefBase* ref) { _refs.insert(ref); }
    void Untrack(RefBase* ref) { _refs.erase(ref); }
    /// Redirects every recorded Ref whose target has a copy in `map`.
    void Remap(const CloneMap& map);

private:
    CloneContext* _previous;
    std::unordered_set<RefBase*> _refs;
};

/// Private access for the engine's own sources.
struct LifecycleAccess
{
    static bool IsLive(const GameObject& object);
    /// Live, active in the hierarchy and not being destroyed.
    static bool ShouldRun(const GameObject& object);

    /// Brings the lifecycle of the trees under `roots` up to date with their
    /// flags: OnDisable (reverse hierarchy order, routines stopped), then
    /// Awake for every component not yet created, then OnEnable (hierarchy order).
    static void Sync(const std::vector<GameObject*>& roots);
    /// OnEnable/OnDisable of one component to match its state.
    static void SyncComponent(Component& component);
    /// True when the component is due its Awake (live, active in the hierarchy, not yet created).
    static bool CanAwake(const Component& component);
    /// Awake, then OnEnable, of a component attached to a running object.
    static void Awaken(Component& component);

    /// Destruction now, with OnDisable then OnDestroy, children first.
    static void DestroyNow(GameObject& object);
    static void DestroyNow(Component& component);
    /// Queues a deferred destruction (processed at the end of the frame).
    static void QueueDestroy(Object* object);
    /// Runs queued and due timed destructions until none is left.
    static void ProcessDestroys(EngineState& state);

    /// Every component of the loaded scenes in order (persistent scene first).
    static void CollectComponents(std::vector<Ref<Component>>& out, bool includeInactive);
    static void CollectComponents(const GameObject& object, std::vector<Ref<Component>>& out, bool includeInactive);

    static void SetScene(GameObject& object, Scene* scene);
    /// Makes a built scene the active, live scene (after moving its
    /// DontDestroyOnLoad roots) and runs its creation and activation.
    static void MakeLive(EngineState& state, std::unique_ptr<Scene> scene);
    static void UnloadActive(EngineState& state);
    static std::unique_ptr<Scene> Build(EngineState& state, const std::string& name);
    static void LoadNow(EngineState& state, const std::string& name);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map);
    static GameObject* Instantiate(const GameObject& original, GameObject* parent, CloneMap& map);
    static void DontDestroyOnLoad(GameObject* object);
    /// Appends a root to a scene (its lifecycle is the caller's business).
    static GameObject* AddRoot(Scene& scene, std::unique_ptr<GameObject> root);

    // Lifecycle calls; an exception escaping a component is logged, not propagated.
    static void CallAwake(Component& c);
    static void CallOnEnable(Component& c);
    static void CallStart(Component& c);
    static void CallUpdate(Component& c);
    static void CallLateUpdate(Component& c);
    static void CallOnDisable(Component& c);
    static void CallOnDestroy(Component& c);
    static void CallOnApplicationPause(Component& c, bool paused);
    static bool CanUpdate(const Component& c);
    static bool NeedsStart(const Component& c);
    static void CallInvokable(Component& c, const std::string& name);
    static void KillRefs(Object& object) { object.KillRefs(); }
    static void MarkLoaded(Scene& scene) { scene._loaded = true; }
    static std::vector<std::unique_ptr<GameObject>>& RootsOf(Scene& scene) { return scene._roots; }
    static void MarkStarted(Component& c) { c._started = true; }
    static bool ReceivesPause(const Component& c) { return c._awoken && !c._destroyed && !c._destroyPending; }
};

} // namespace EngineInternal
