#pragma once
/// How the local stand-ins of the outside services behave in this run: the
/// remote database's address, which steps are made to fail (to try the
/// game's failure paths), the dynamic link delivered after sign-in, and the
/// hand-over of completions to the main thread. Set by the app from its
/// flags and by tests; main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk
{

/// A step of the services that `--services-fail` can make fail.
enum class SdkStep
{
    /// The dependency check answers "not available".
    Dependency,
    /// Anonymous sign-in ends faulted.
    SignIn,
    /// Anonymous sign-in ends cancelled.
    SignInCancel,
    /// Every remote database read ends faulted.
    Database,
};

/// The step named by a `--services-fail` value ("dependency", "signin",
/// "signin-cancel", "database"), or none.
std::optional<SdkStep> ParseSdkStep(std::string_view name);

/// How an asynchronous call ended.
enum class TaskStatus
{
    Completed,
    Canceled,
    Faulted,
};

class SdkOptions
{
public:
    /// The database address from `--database-url`, which replaces the one in
    /// the content; empty restores the content's.
    static void SetDatabaseUrlOverride(std::string url);
    static const std::string& DatabaseUrlOverride();

    /// Makes `step` fail (or work again) from now on.
    static void SetFailing(SdkStep step, bool failing = true);
    static bool IsFailing(SdkStep step);

    /// A dynamic link to deliver once to the first link listener (`--link`).
    static void SetPendingLink(std::string url);
    /// The pending link, now no longer pending; empty when there is none.
    static std::string TakePendingLink();

    /// Forgets every option (tests).
    static void Reset();

    /// Runs `work` on the main thread at the start of the next frame of the
    /// current engine, the way a vendor SDK's completion is handed over; with
    /// no engine it runs at once.
    static void PostToMainThread(std::function<void()> work);
};

} // namespace Sdk
