#pragma once
/// Builds the drawing fields of the onboarding panels the way the exam screen builds its answer
/// fields: a white rounded box with a GlyphDrawInput set from the digit-field settings, its
/// pointer press events, and a SampleGlyphDrawer that draws the child's ink with the selected
/// brush. Also the writing hint (a finger tracing the digit) and the pop-in of the panels.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/Material.h"
#include "recognition/assets/DrawInputSettings.h"
#include "recognition/components/GlyphDrawInput.h"

class GameObject;
class PointerPressEvents;
class ShapeTextures;
class Text;

namespace DrawFieldBuilder
{
/// What every onboarding field shares: the settings, the digit templates and the fallback brush.
struct FieldContent
{
    Scrivio::InkMatch::DrawInputSettings settings;
    std::shared_ptr<Scrivio::InkMatch::GlyphSet> glyphSet;
    Material brush;
};

/// Loads content/recognition/digit-field.json with its glyph set and the ink brush picture;
/// a missing piece is one warning naming `screen`, and the fields then draw without reading.
FieldContent LoadFieldContent(std::string_view screen);

struct DrawField
{
    GameObject* object = nullptr;
    Scrivio::InkMatch::GlyphDrawInput* input = nullptr;
    PointerPressEvents* press = nullptr;
};

/// A field of `side` reference units centred `position` from the point `anchor` of `parent`.
DrawField Build(ShapeTextures& shapes, GameObject* parent, std::string name, Vector2 anchor, Vector2 position,
    float side, const FieldContent& content);

/// A digit label in the upper right corner of `field` (coral, bold), popping in on its
/// "Number Animation"; built hidden.
Text* CornerDigit(GameObject* field);

/// A writing hint over `field`: the faint digit `digit`, the ink drawn behind a finger that
/// traces it in writing order. Built hidden; activation starts it from the beginning.
GameObject* Hint(GameObject* field, std::string name, int digit);

/// Adds an animator whose state `state` pops the object in (scale 0 → 1.1 → 1 in 0.25 s).
void AddPopAnimation(GameObject* object, const char* state);
} // namespace DrawFieldBuilder

/// Pops its object in whenever it becomes active: scale 0 → 1.1 → 1 over kSeconds (scaled time).
class PopIn : public ComponentOf<PopIn>
{
public:
    static constexpr float kSeconds = 0.25f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _time = kSeconds;
};
