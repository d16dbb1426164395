/*
 * Settles the dependency status at once but posts the answer, so the callback runs after this call
 * has returned, not inside it.
 */
#include "platform/sdk/FirebaseApp.h"

#include "platform/sdk/SdkOptions.h"

#include <utility>

namespace Sdk
{

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    const DependencyStatus status =
        SdkOptions::IsFailing(SdkStep::Dependency) ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
    SdkOptions::PostToMainThread([done = std::move(done), status] { done(status); });
}

} // namespace Sdk
