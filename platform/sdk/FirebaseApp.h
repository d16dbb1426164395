#pragma once
/// The services' dependency check. On this platform every dependency is
/// built in, so the check answers Available, unless `--services-fail
/// dependency` asks it not to.

#include <functional>

namespace Sdk
{

enum class DependencyStatus
{
    Available,
    /// Something the services need is missing and cannot be fixed.
    UnavailableOther,
};

class FirebaseApp
{
public:
    /// Checks the dependencies; `done` runs once, on the main thread at the
    /// start of the next frame.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
};

} // namespace Sdk
