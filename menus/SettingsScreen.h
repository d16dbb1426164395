#pragma once
/// The settings screen's builder: a card with the sound and music switches, the age line
/// (its change button appears once an age panel exists) and the customer-support button,
/// on a page of the main screen (between its title band and its tab bar).

#include <string>

class GameObject;
class SettingsPanel;
class ShapeTextures;

namespace SettingsScreen
{
/// The content file ("ui/support.json") naming the support address: {"supportAddress": "mailto:..."}.
inline constexpr const char* kSupportFile = "ui/support";
/// Used when the content file is missing or does not name a usable address.
inline constexpr const char* kDefaultSupportAddress = "mailto:help@inkfish.org?subject=Inkfish%20Math";

/// The support address of the content (the default, with one warning, when it is unusable).
std::string LoadSupportAddress();

/// Builds the screen on `parent`, a tab page, which it hides until the tab is selected (the
/// card stays inside the page at any window shape). The panel is not yet initialised: the
/// main screen calls Initialize when it is created.
SettingsPanel* Build(GameObject* parent, ShapeTextures& shapes);
} // namespace SettingsScreen
