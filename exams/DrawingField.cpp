/*
 * Loads what the drawing fields of a screen share and turns a game object into such a field.
 * LoadContent and LoadBrush can run once per screen, and their results go into each AddInk call,
 * so the fields share one glyph set through its pointer. A failed load still returns default
 * values instead of an error, so a caller that needs recognition has to check glyphSet for null.
 */
#include "exams/DrawingField.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "recognition/components/GlyphDrawInput.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/StrokeGraphic.h"

using namespace Scrivio::InkMatch;

DrawingField::Content DrawingField::LoadContent(const std::vector<std::filesystem::path>& candidates,
    std::string_view screen)
{
    // Settings and templates are taken as a pair: when a file's settings load but its templates do
    // not, the whole file is passed over, so the result never mixes two files.
    for (const std::filesystem::path& path : candidates)
    {
        Expected<DrawInputSettings> settings = LoadDrawInputSettings(path);
        if (!settings)
        {
            Log::Warning(std::string(screen) + ": " + settings.Error());
            continue;
        }
        Expected<std::shared_ptr<GlyphSet>> set = settings.Value().LoadGlyphSetAsset();
        if (!set)
        {
            Log::Warning(std::string(screen) + ": " + set.Error());
            continue;
        }
        return {settings.Value(), set.Value(), path};
    }
    // Reached with no candidates or when each one failed; glyphSet is then null and source empty.
    return {};
}

Material DrawingField::LoadBrush(std::string_view screen)
{
    Material brush;
    brush.name = "Ink Brush";
    // A missing device gives the plain brush without a warning, while a missing picture is logged.
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device)
        return brush;
    Expected<std::filesystem::path> picture = Resources::FindPicture("ink/brush");
    if (!picture.HasValue())
    {
        Log::Warning(std::string(screen) + ": no brush picture; drawing plain ribbons");
        return brush;
    }
    brush.mainTexture = device->LoadPicture(picture.Value(), 64, 64);
    return brush;
}

DrawingField::Ink DrawingField::AddInk(GameObject* field, Vector2 size, const Content& content, const Material& brush,
    const InkLook& look)
{
    Ink ink;
    ink.input = field->AddComponent<GlyphDrawInput>();
    content.settings.ApplyTo(ink.input->core);
    ink.input->core.targetGlyphSet = content.glyphSet;
    ink.press = field->AddComponent<PointerPressEvents>();

    // Read only after ApplyTo, so that a glyph size set by the content counts here. At 0.5, a
    // field of 400 by 400 gets graphics of 200 by 200, centred in it.
    const float glyphSize = ink.input->core.normalizedGlyphSize;
    auto makeGraphic = [&](const char* name, Color color) {
        GameObject* object = field->CreateChild(name);
        RectTransform& t = object->transform();
        t.anchorMin = t.anchorMax = t.pivot = Vector2{0.5f, 0.5f};
        t.anchoredPosition = Vector2{0.0f, 0.0f};
        t.sizeDelta = size * glyphSize;
        auto* graphic = object->AddComponent<RepeatStrokeGraphic>();
        graphic->relativeWidth = look.relativeWidth;
        graphic->color = color;
        graphic->raycastTarget = false;
        return graphic;
    };
    StrokeGraphic* target = makeGraphic("TargetGlyph", look.templateColor);
    StrokeGraphic* current = makeGraphic("CurrentGlyph", look.inkColor);
    StrokeGraphic* stroke = makeGraphic("CurrentStroke", look.inkColor);

    ink.drawer = field->AddComponent<SampleGlyphDrawer>();
    ink.drawer->glyphInput = ink.input;
    ink.drawer->targetGlyphGraphic = target;
    ink.drawer->currentGlyphGraphic = current;
    ink.drawer->currentStrokeGraphic = stroke;
    ink.drawer->defaultBrush = brush;
    return ink;
}
