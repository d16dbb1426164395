#pragma once
/// The brushes screen's builder: the page of the main screen's brushes tab, with the star
/// balance and one card per brush (a sample stroke drawn with the brush itself, its name, the
/// lock badge with the price, the check mark of the selected one). Objects are named for the
/// robot and tests: "Brushes Screen", "Brush <name>". It also installs the drawers' scene brush
/// source, so every drawing field draws with the selected brush.

#include <vector>

#include "progress/BrushList.h"

class GameObject;
class PanelBrush;
class ShapeTextures;

namespace BrushesScreen
{
struct Built
{
    PanelBrush* panel = nullptr;
    /// "Brushes Screen", filling `page`.
    GameObject* root = nullptr;
};

/// Builds the screen with `brushes` filling `page`, the tab's page, which it hides: the tab
/// shows it (and each showing offers an interstitial).
Built Build(GameObject* page, ShapeTextures& shapes, const std::vector<BrushInfo>& brushes = BrushList::Load());
} // namespace BrushesScreen
