/*
 * Maps scene names to builders and turns load requests into an immediate load or an entry in the
 * engine state to be carried out later. Everything lives in that state, so without a running
 * engine the loads fail with a logged error, while the plain queries quietly return false or null.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

using namespace EngineInternal;

namespace
{
EngineState* RequireEngine(const char* operation)
{
    EngineState* state = CurrentState();
    if (!state)
        Log::Error(std::string("SceneManager: ") + operation + " needs a running engine");
    return state;
}

bool Known(EngineState& state, std::string_view name)
{
    if (state.builders.count(std::string(name)))
        return true;
    Log::Error("SceneManager: no scene named \"" + std::string(name) + "\" is registered");
    return false;
}
} // namespace

void SceneManager::Register(std::string name, SceneBuilder builder)
{
    // Registering a name again replaces its builder.
    if (EngineState* state = RequireEngine("Register"))
        state->builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name)
{
    EngineState* state = CurrentState();
    return state && state->builders.count(std::string(name));
}

bool SceneManager::LoadScene(std::string_view name)
{
    EngineState* state = RequireEngine("LoadScene");
    if (!state || !Known(*state, name))
        return false;
    if (state->stage != FrameStage::Idle || state->routines.running())
    {
        // Tearing scenes down in the middle of a frame (or of a routine step)
        // would pull objects from under the code that is using them.
        state->pendingLoad = std::string(name);
        return true;
    }
    LifecycleAccess::LoadNow(*state, std::string(name));
    return true;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name)
{
    auto operation = std::make_shared<AsyncOperation::State>();
    EngineState* state = RequireEngine("LoadSceneAsync");
    if (!state || !Known(*state, name))
    {
        // A rejected request is marked done as well as failed, so code waiting for isDone does not
        // wait forever.
        operation->isDone = true;
        operation->failed = true;
        return AsyncOperation(operation);
    }
    AsyncLoad load;
    load.name = std::string(name);
    // The queued load and the caller share this state, which is how progress made later reaches
    // the returned operation.
    load.operation = operation;
    load.requestFrame = Clock().frameCount;
    state->asyncLoads.push_back(std::move(load));
    return AsyncOperation(operation);
}

Scene* SceneManager::GetActiveScene()
{
    EngineState* state = CurrentState();
    return state ? state->active.get() : nullptr;
}

Scene* SceneManager::GetPersistentScene()
{
    EngineState* state = CurrentState();
    return state ? state->persistent.get() : nullptr;
}
