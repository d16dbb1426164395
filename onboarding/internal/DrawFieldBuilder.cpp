/*
 * Makes the square fields a child writes digits in, with their corner digit, finger hint and pop
 * animation. LoadFieldContent reads the recognition settings, glyphs and brush once, and Build
 * uses that content for as many fields as a screen needs. CornerDigit and Hint then take the
 * object Build returned and add to it. PopIn scales a whole panel body with the same curve that
 * the digits' animation uses.
 */
#include "onboarding/internal/DrawFieldBuilder.h"

#include <algorithm>
#include <filesystem>

#include "exams/DigitHintAnimation.h"
#include "exams/DrawingField.h"
#include "exams/HintStrokeGraphic.h"
#include "exams/ScreenParts.h"
#include "exams/internal/ShapeTextures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/StrokeGraphic.h"

using namespace Scrivio::InkMatch;
using ScreenParts::AddImage;
using ScreenParts::AddLabel;
using ScreenParts::Stretched;

namespace
{
constexpr Color kField = Color::FromBytes(255, 255, 255);
constexpr Color kFieldShadow = Color::FromBytes(6, 40, 80, 90);
// Passed for both colours of the ink look below.
constexpr Color kFieldInk = Color::FromBytes(24, 56, 140);
constexpr Color kCoral = Color::FromBytes(255, 127, 80);
// A field of 480 units gets a radius of about 62, one of 420 about 55, so both sizes look alike.
constexpr float kRadiusShare = 0.13f;       // corner radius as a share of the side
constexpr float kShadowDrop = 12.0f;        // reference units
constexpr float kInkRelativeWidth = 0.045f; // ribbon width as a share of the glyph box diagonal

/// The pop: from nothing past full size, settling at full size.
AnimationCurve PopCurve()
{
    // Reaches 110 % after 0.15 seconds, then eases back to 100 %. PopIn::kSeconds must stay above
    // 0.15 or the keys would be out of order.
    return AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(0.15f, 1.1f), Keyframe(PopIn::kSeconds, 1.0f)});
}
} // namespace

DrawFieldBuilder::FieldContent DrawFieldBuilder::LoadFieldContent(std::string_view screen)
{
    FieldContent content;
    DrawingField::Content loaded = DrawingField::LoadContent(
        {Resources::ContentFolder() / "recognition" / "digit-field.json"}, screen);
    // The loaded content is a local that ends here, so its parts are moved and not copied.
    content.settings = std::move(loaded.settings);
    content.glyphSet = std::move(loaded.glyphSet);
    content.brush = DrawingField::LoadBrush(screen);
    return content;
}

DrawFieldBuilder::DrawField DrawFieldBuilder::Build(ShapeTextures& shapes, GameObject* parent, std::string name,
    Vector2 anchor, Vector2 position, float side, const FieldContent& content)
{
    // Used for the shadow and the field, so the two can differ only by the offset. With both
    // anchors on one point, sizeDelta is the real size.
    const auto place = [&](GameObject* object, Vector2 offset) {
        RectTransform& t = object->transform();
        t.anchorMin = t.anchorMax = anchor;
        t.pivot = Vector2{0.5f, 0.5f};
        t.anchoredPosition = position + offset;
        t.sizeDelta = Vector2{side, side};
    };
    // Made first to lie behind the field, and before the name is moved away.
    GameObject* shadow = parent->CreateChild(name + " Shadow");
    place(shadow, {0.0f, -kShadowDrop});
    shapes.RoundedRect(AddImage(shadow, kFieldShadow), side * kRadiusShare);
    GameObject* field = parent->CreateChild(std::move(name));
    place(field, {0.0f, 0.0f});
    shapes.RoundedRect(AddImage(field, kField, true), side * kRadiusShare);

    // Filled from the shared content, which stays untouched for the next field.
    DrawingField::Content fieldContent;
    fieldContent.settings = content.settings;
    fieldContent.glyphSet = content.glyphSet;
    const DrawingField::Ink ink = DrawingField::AddInk(field, Vector2{side, side}, fieldContent, content.brush,
        DrawingField::InkLook{kInkRelativeWidth, kFieldInk, kFieldInk});
    // The press events go back along with the input, so a caller can follow the finger as well as
    // the recognised digit.
    return {field, ink.input, ink.press};
}

Text* DrawFieldBuilder::CornerDigit(GameObject* field)
{
    // Build must have set the size already. With a side of 480 the box is 192 wide, its centre
    // lies 96 in from the top right corner, so it just touches both edges, and the text size is
    // 172.
    const float side = field->transform().sizeDelta.x;
    GameObject* object = field->CreateChild("DrawnNumber");
    RectTransform& t = object->transform();
    t.anchorMin = t.anchorMax = Vector2{1.0f, 1.0f};
    t.pivot = Vector2{0.5f, 0.5f};
    t.sizeDelta = Vector2{side * 0.4f, side * 0.4f};
    t.anchoredPosition = Vector2{-side * 0.2f, -side * 0.2f};
    Text* label = AddLabel(object, "0", static_cast<int>(side * 0.36f), TextAnchor::MiddleCenter, kCoral);
    label->font = FontId::Bold;
    AddPopAnimation(object, "Number Animation");
    // Hidden until there is a digit to show; the "0" is only a placeholder.
    object->SetActive(false);
    return label;
}

GameObject* DrawFieldBuilder::Hint(GameObject* field, std::string name, int digit)
{
    // The hint becomes part of the field, so it moves and hides with it.
    DigitHintAnimation* animation = DigitHintAnimation::BuildOver(field, std::move(name), "tutorial");
    animation->SetDigit(digit);
    return animation->gameObject();
}

void DrawFieldBuilder::AddPopAnimation(GameObject* object, const char* state)
{
    // The clip lasts as long as PopIn, so digits and panels pop at the same pace.
    auto clip = AnimationClip::Builder(state, PopIn::kSeconds).Scale("", PopCurve()).Build();
    // Idle has no clip, so the object keeps its size until the named state is played.
    object->AddComponent<Animator>()->SetController(
        AnimatorController::Builder().State("Idle", nullptr).State(state, clip).Build());
}

// Restarts the pop at each activation. Setting the scale to zero right here keeps the body from
// flashing at full size before the first Update.
void PopIn::OnEnable()
{
    _time = 0.0f;
    transform().localScale = Vector3(0.0f, 0.0f, 1.0f);
}

void PopIn::Update()
{
    // Once finished the scale is left alone, so later changes to it aren't overwritten.
    if (_time >= kSeconds)
        return;
    // Capped at the end, so even one very long frame lands on the last key and leaves the scale at
    // exactly 1.
    _time = std::min(kSeconds, _time + Time::deltaTime());
    // Built at the first call and shared by the PopIn objects, as the curve is the same for them.
    static const AnimationCurve curve = PopCurve();
    const float s = curve.Evaluate(_time);
    transform().localScale = Vector3(s, s, 1.0f);
}
