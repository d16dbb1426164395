#pragma once
/// What a screen with drawing fields needs for each of them: the field values and templates,
/// the ink brush, and the ink the child writes (the input, its pointer events, the three stroke
/// graphics and the drawer that shows them).

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/Material.h"
#include "recognition/assets/DrawInputSettings.h"
#include "recognition/core/GlyphSet.h"

class GameObject;
class PointerPressEvents;
class SampleGlyphDrawer;

namespace Scrivio::InkMatch
{
class GlyphDrawInput;
} // namespace Scrivio::InkMatch

namespace DrawingField
{
/// The values every field of a screen takes, and its templates.
struct Content
{
    Scrivio::InkMatch::DrawInputSettings settings;
    std::shared_ptr<Scrivio::InkMatch::GlyphSet> glyphSet;
    /// The settings file they came from.
    std::filesystem::path source;
};

/// The first of `candidates` whose settings and templates both load. Each failure is logged
/// as a warning that begins with `screen`; none: default values without templates (the fields
/// then draw but never cast).
Content LoadContent(const std::vector<std::filesystem::path>& candidates, std::string_view screen);

/// The ink brush (picture "ink/brush"); without a graphics device or the picture (a warning
/// beginning with `screen`) a brush without texture, which draws plain ribbons.
Material LoadBrush(std::string_view screen);

/// How the ink of a field looks.
struct InkLook
{
    /// Ribbon width as a share of the glyph box diagonal.
    float relativeWidth = 0.045f;
    /// Colour of the template the drawing morphs into.
    Color templateColor;
    /// Colour of the child's strokes.
    Color inkColor;
};

/// The parts AddInk made.
struct Ink
{
    Scrivio::InkMatch::GlyphDrawInput* input = nullptr;
    PointerPressEvents* press = nullptr;
    SampleGlyphDrawer* drawer = nullptr;
};

/// Makes `field` (of `size` reference units) a drawing field: the input with `content`, its
/// pointer events, and the drawer with `brush` over the target, finished and current stroke
/// graphics, which fill the glyph box (normalizedGlyphSize of the field, centred) so stroke
/// points in the field frame land where they were drawn.
Ink AddInk(GameObject* field, Vector2 size, const Content& content, const Material& brush, const InkLook& look);
} // namespace DrawingField
