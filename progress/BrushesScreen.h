#pragma once
/// The brushes screen's builder: a full-window page over the main screen with the star balance
/// and one card per brush (a sample stroke drawn with the brush itself, its name, the lock badge
/// with the price, the check mark of the selected one), and the paintbrush button that opens it.
/// Objects are named for the robot and tests: "Brushes Screen", "Brush <name>", "Brushes Button",
/// "Brushes Back". It also installs the drawers' scene brush source, so every drawing field
/// draws with the selected brush.

#include <vector>

#include "platform/engine/Vector2.h"
#include "progress/BrushList.h"

class GameObject;
class PanelBrush;
class ShapeTextures;

namespace BrushesScreen
{
struct Built
{
    PanelBrush* panel = nullptr;
    GameObject* root = nullptr;
    /// The paintbrush button under `buttonParent` that opens the screen.
    GameObject* openButton = nullptr;
};

/// Builds the screen under `canvas` (hidden until its button is tapped) with `brushes`, and its
/// open button on `buttonParent` at `buttonPosition` (reference units from the point `anchor`).
Built Build(GameObject* canvas, ShapeTextures& shapes, GameObject* buttonParent, Vector2 anchor, Vector2 buttonPosition,
    const std::vector<BrushInfo>& brushes = BrushList::Load());
} // namespace BrushesScreen
