/*
 * Keeps the run's service options in one function-local state object, created at the first call,
 * that the setters write and the getters read. Failure switches are looked up by step, and Reset
 * replaces the whole state with a fresh one. Completions go to the current engine's queue when
 * there is one, otherwise they run inside the call.
 */
#include "platform/sdk/SdkOptions.h"

#include "platform/engine/Engine.h"

#include <array>
#include <utility>

namespace Sdk
{
namespace
{
struct State
{
    std::string databaseUrl;
    // One switch per SdkStep, indexed by the enumerator's value without a range check, so a new
    // step needs a larger array.
    std::array<bool, 4> failing{};
    std::string pendingLink;
};

State& Options()
{
    static State state;
    return state;
}

std::size_t Index(SdkStep step)
{
    return static_cast<std::size_t>(step);
}
} // namespace

std::optional<SdkStep> ParseSdkStep(std::string_view name)
{
    if (name == "dependency")
        return SdkStep::Dependency;
    if (name == "signin")
        return SdkStep::SignIn;
    if (name == "signin-cancel")
        return SdkStep::SignInCancel;
    if (name == "database")
        return SdkStep::Database;
    return std::nullopt;
}

void SdkOptions::SetDatabaseUrlOverride(std::string url)
{
    Options().databaseUrl = std::move(url);
}

const std::string& SdkOptions::DatabaseUrlOverride()
{
    return Options().databaseUrl;
}

void SdkOptions::SetFailing(SdkStep step, bool failing)
{
    Options().failing[Index(step)] = failing;
}

bool SdkOptions::IsFailing(SdkStep step)
{
    return Options().failing[Index(step)];
}

void SdkOptions::SetPendingLink(std::string url)
{
    Options().pendingLink = std::move(url);
}

std::string SdkOptions::TakePendingLink()
{
    // Empties the stored link in the same step, so a second call answers an empty string.
    return std::exchange(Options().pendingLink, {});
}

void SdkOptions::Reset()
{
    Options() = State{};
}

void SdkOptions::PostToMainThread(std::function<void()> work)
{
    if (Engine* engine = Engine::Current())
        engine->Post(std::move(work));
    else
        work();
}

} // namespace Sdk
