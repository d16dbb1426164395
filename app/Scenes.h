#pragma once
/// The scenes of the `inkfish` executable, registered by name.

#include <string>
#include <vector>

/// Registers every scene of the game with the SceneManager.
void RegisterScenes();
/// The names RegisterScenes registers, in the order the usage lists them.
std::vector<std::string> SceneNames();
