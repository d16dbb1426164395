#pragma once
/// The first scene: the services object (GameInterface, FirebaseSystem) and
/// the loader layer (background, the octopus logo, the privacy popup). Both
/// survive the load of the game scene; the loader layer removes itself when
/// that load is done.

#include <string>

class GameObject;
class Scene;

namespace HyperCasual
{

/// The name the app registers the loader scene under.
inline constexpr const char* kLoaderSceneName = "loader";

/// Object names a player robot or a test looks for.
inline constexpr const char* kPrivacyToggleName = "PrivacyToggle";
inline constexpr const char* kPrivacyAcceptButtonName = "PrivacyAcceptButton";
inline constexpr const char* kPrivacyPolicyLinkName = "PrivacyPolicyLink";

/// Adds the services object ("Services": GameInterface and FirebaseSystem)
/// as a root of `scene`; it survives later scene loads.
GameObject* CreateServicesObject(Scene& scene);

/// Builds the loader scene; after the logo (and the popup on a first start)
/// it loads `sceneToLoad`.
void BuildLoaderScene(Scene& scene, const std::string& sceneToLoad);

} // namespace HyperCasual
