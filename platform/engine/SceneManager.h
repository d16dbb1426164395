#pragma once
/// SceneManager: named scenes built by functions the app registers. All calls
/// act on the current Engine.
///
/// Loading a scene unloads the active scene (its objects are destroyed:
/// OnDisable, then OnDestroy), runs the builder on a new scene (objects are
/// made and their fields set; no lifecycle yet), then makes it live: first
/// Awake for every component of every active object in hierarchy order, then
/// OnEnable in the same order. Start follows at the next Start stage.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Scene;

/// Builds a scene's objects; called with the new, not yet loaded scene.
using SceneBuilder = std::function<void(Scene&)>;

/// A scene load that completes over frames; poll it once per frame.
class AsyncOperation
{
public:
    struct State
    {
        bool isDone = false;
        float progress = 0.0f;
        bool failed = false;
    };

    AsyncOperation() : _state(std::make_shared<State>()) {}
    explicit AsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

    /// True once the new scene is live (or the load failed).
    bool isDone() const { return _state->isDone; }
    /// 0 when requested, 0.9 once built, 1 when live.
    float progress() const { return _state->progress; }
    /// True when the scene name was not registered.
    bool failed() const { return _state->failed; }

private:
    std::shared_ptr<State> _state;
};

class SceneManager
{
public:
    /// Registers (or replaces) the builder of the scene `name`.
    static void Register(std::string name, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);

    /// Loads `name` now when called between frames, or at the end of the
    /// current frame when called during one (or from a routine started
    /// between frames: then at the end of the next frame). Returns false (and logs an
    /// error, changing nothing) when no such scene is registered.
    static bool LoadScene(std::string_view name);
    /// Loads `name` over frames: the builder runs in the first stage of the
    /// next frame (progress 0.9), the scene goes live in the first stage of
    /// the frame after (isDone, progress 1). An unknown name logs an error and
    /// gives an operation that is done and failed.
    static AsyncOperation LoadSceneAsync(std::string_view name);

    /// The scene loaded last, or null before any load.
    static Scene* GetActiveScene();
    /// The scene of the objects marked DontDestroyOnLoad.
    static Scene* GetPersistentScene();
};
