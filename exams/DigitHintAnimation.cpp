/*
 * Animates how a digit is written: strokes read from JSON are drawn out over time while a finger
 * follows the pen. Update advances a looping clock, and ShowAt rebuilds the ink, pen and finger
 * for a given time from scratch, so a frame depends only on the clock and the strokes. The strokes
 * come from a table that is loaded once and shared by the instances. BuildOver assembles the
 * guide, ink and finger objects and leaves them hidden until a caller activates them.
 */
#include "exams/DigitHintAnimation.h"

#include <array>
#include <cmath>

#include "exams/HintStrokeGraphic.h"
#include "exams/Palette.h"
#include "exams/ScreenParts.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "recognition/components/GlyphDrawInput.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

using Scrivio::InkMatch::Stroke;
using Scrivio::InkMatch::StrokeArray;
using Scrivio::InkMatch::Vec2;

namespace
{
using HintSet = std::array<std::shared_ptr<const StrokeArray>, 10>;

// Malformed points are skipped, but one stroke with fewer than two usable points rejects the whole
// glyph, so the drawing code can read a stroke's first point without a check.
std::shared_ptr<const StrokeArray> ReadStrokes(const JsonValue& glyph)
{
    const JsonValue* strokes = Json::Find(glyph, "strokes");
    if (strokes == nullptr || !strokes->is_array() || strokes->empty())
        return nullptr;
    auto array = std::make_shared<StrokeArray>();
    for (const JsonValue& stroke : *strokes)
    {
        std::vector<Vec2> points;
        if (stroke.is_array())
            for (const JsonValue& point : stroke)
                if (point.is_array() && point.size() == 2)
                    points.emplace_back(Json::AsFloat(point[0]), Json::AsFloat(point[1]));
        if (points.size() < 2)
            return nullptr;
        array->push_back(std::make_shared<Stroke>(std::move(points)));
    }
    return array;
}

HintSet LoadHints()
{
    // The entries start out null, so the early returns below mean no hint for any digit.
    HintSet hints;
    Expected<std::string> names = Resources::LoadText("glyphs/digit-hints");
    Expected<std::string> glyphs = Resources::LoadText("glyphs/digits");
    if (!names.HasValue() || !glyphs.HasValue())
    {
        Log::Warning("digit hints: cannot read glyphs/digit-hints.json or glyphs/digits.json; no writing hints");
        return hints;
    }
    Expected<JsonValue> nameDoc = ParseJson(names.Value(), "glyphs/digit-hints.json");
    Expected<JsonValue> glyphDoc = ParseJson(glyphs.Value(), "glyphs/digits.json");
    const JsonValue* list = glyphDoc.HasValue() ? Json::Find(glyphDoc.Value(), "glyphs") : nullptr;
    if (!nameDoc.HasValue() || list == nullptr || !list->is_array())
    {
        Log::Warning("digit hints: " + (nameDoc.HasValue() ? std::string("glyphs/digits.json has no glyph list") : nameDoc.Error())
                     + "; no writing hints");
        return hints;
    }
    for (int digit = 0; digit < 10; ++digit)
    {
        const std::string name = Json::GetString(nameDoc.Value(), std::to_string(digit));
        // The search runs to the end of the list, so of several glyphs with the same name the last
        // one counts.
        for (const JsonValue& glyph : *list)
            if (Json::GetString(glyph, "name") == name)
                hints[static_cast<std::size_t>(digit)] = ReadStrokes(glyph);
        if (!hints[static_cast<std::size_t>(digit)])
            Log::Warning("digit hints: no strokes for " + std::to_string(digit) + " (template \"" + name + "\")");
    }
    return hints;
}

float Length(const Stroke& s)
{
    float length = 0.0f;
    for (int k = 1; k < s.Length(); ++k)
        length += (s[k] - s[k - 1]).Length();
    return length;
}

/// The part of `s` from its start to distance `distance`, ending exactly there; `end` gets
/// that point.
std::shared_ptr<Stroke> Partial(const Stroke& s, float distance, Vec2* end)
{
    // Whole segments are used up first, then the last one is cut. With segments of 0.3 and 0.4 and
    // a distance of 0.5, the first is kept, 0.2 remains, and the end lies halfway along the
    // second. A distance of 0 normally leaves just the start point.
    std::vector<Vec2> points{s[0]};
    *end = s[0];
    for (int k = 1; k < s.Length(); ++k)
    {
        const float segment = (s[k] - s[k - 1]).Length();
        if (distance >= segment)
        {
            points.push_back(s[k]);
            *end = s[k];
            distance -= segment;
            continue;
        }
        if (segment > 0.0f && distance > 0.0f)
        {
            *end = Vec2::Lerp(s[k - 1], s[k], distance / segment);
            points.push_back(*end);
        }
        break;
    }
    return std::make_shared<Stroke>(std::move(points));
}
} // namespace

std::shared_ptr<const StrokeArray> DigitHintAnimation::StrokesOf(int digit)
{
    // Loaded on the first call and kept for the life of the program; a failed load is kept too and
    // not tried again.
    static const HintSet hints = LoadHints();
    if (digit < 0 || digit > 9)
        return nullptr;
    return hints[static_cast<std::size_t>(digit)];
}

void DigitHintAnimation::SetDigit(int digit)
{
    // Setting the digit already shown lets the running animation go on instead of restarting it.
    if (digit == _digit && _strokes)
        return;
    _digit = digit;
    _strokes = StrokesOf(digit);
    _time = 0.0f;
    // The guide gets the complete strokes once per digit, while the ink gets a new partial set
    // from each ShowAt.
    if (auto* g = guide.get())
        g->SetStrokes(_strokes);
    ShowAt(0.0f);
}

float DigitHintAnimation::RoundSeconds() const
{
    if (!_strokes || _strokes->empty())
        return 0.0f;
    // There is one lift fewer than strokes. The check above matters here: with no strokes the
    // unsigned size() - 1 would wrap to a huge number.
    float seconds = kStartPauseSeconds + kEndPauseSeconds + kLiftSeconds * static_cast<float>(_strokes->size() - 1);
    for (const auto& stroke : *_strokes)
        seconds += Length(*stroke) / kPenSpeed;
    return seconds;
}

void DigitHintAnimation::OnEnable()
{
    _time = 0.0f;
    ShowAt(0.0f);
}

void DigitHintAnimation::Update()
{
    _time += Time::deltaTime();
    const float round = RoundSeconds();
    // The remainder keeps the time past the end, even after a frame longer than a round: 9.5 s in
    // a round of 4 s becomes 1.5 s. A round of 0 would make fmod return NaN.
    if (round > 0.0f && _time >= round)
        _time = std::fmod(_time, round);
    ShowAt(_time);
}

void DigitHintAnimation::ShowAt(float seconds)
{
    auto shown = std::make_shared<StrokeArray>();
    _inkPoints = 0;
    if (!_strokes || _strokes->empty())
    {
        if (auto* i = ink.get())
            i->ClearStrokes();
        if (GameObject* f = finger.get())
            f->SetActive(false);
        return;
    }
    // The timeline: a pause on the first start, then per stroke its drawing, then the lift to
    // the next start; the finished digit rests at the end.
    float t = seconds - kStartPauseSeconds;
    // During the start pause t is not positive and the loop is skipped, so the finger waits here
    // with no ink shown.
    Vec2 pen = (*_strokes)[0]->operator[](0);
    for (std::size_t i = 0; i < _strokes->size() && t > 0.0f; ++i)
    {
        const Stroke& stroke = *(*_strokes)[i];
        const float drawSeconds = Length(stroke) / kPenSpeed;
        // A finished stroke is capped at its full length; Partial also moves the pen to the tip of
        // the drawn part.
        shown->push_back(Partial(stroke, std::min(t, drawSeconds) * kPenSpeed, &pen));
        _inkPoints += shown->back()->Length();
        // What remains belongs to the lift and the later strokes: with t = 1.2 and a stroke that
        // takes 1 s, the lift is 0.2 s old. After the last stroke the rest is the end pause and
        // the pen stays put.
        t -= drawSeconds;
        if (t > 0.0f && i + 1 < _strokes->size())
        {
            const Vec2 next = (*(*_strokes)[i + 1])[0];
            const float share = std::min(t / kLiftSeconds, 1.0f);
            pen = Vec2::Lerp(pen, next, share);
            t -= kLiftSeconds;
        }
    }
    _pen = pen;
    if (auto* i = ink.get())
        i->SetStrokes(std::shared_ptr<const StrokeArray>(shown));
    if (GameObject* f = finger.get())
    {
        f->SetActive(true);
        const auto* graphic = ink.get();
        const Vector2 size = graphic ? Vector2{graphic->gameObject()->transform().rect().width, graphic->gameObject()->transform().rect().height}
                                     : Vector2{0.0f, 0.0f};
        // The anchors are at the centre, so pen coordinates are shares of the box measured from
        // its middle: x = 0.25 in a box 200 wide puts the fingertip 50 units right of centre.
        // Without an ink graphic the finger stays in the centre.
        f->transform().anchoredPosition = Vector2{pen.x * size.x, pen.y * size.y};
    }
}

namespace
{
// A faint blue path to follow, opaque: overlaps of a translucent ribbon show as stripes.
constexpr Color kHintGuide = Color::FromBytes(206, 222, 244);
constexpr Color kHintInk = Palette::kCoral;                     // coral ink behind the finger
constexpr float kHintWidth = 0.08f;  // ribbon width as a share of the glyph box diagonal
constexpr float kFingerSide = 0.42f; // the finger, as a share of the glyph box
} // namespace

DigitHintAnimation* DigitHintAnimation::BuildOver(GameObject* field, std::string name, std::string_view screen)
{
    const auto* input = field->GetComponent<Scrivio::InkMatch::GlyphDrawInput>();
    const float normalized = input ? input->core.normalizedGlyphSize : 0.8f;
    // Matches the hint box to the part of the field that a normalised glyph fills: a field 300
    // wide at 0.8 gives 240. It reads sizeDelta, so the field needs a fixed width rather than
    // stretched anchors.
    const float side = field->transform().sizeDelta.x * normalized;
    GameObject* hint = field->CreateChild(std::move(name));
    RectTransform& t = hint->transform();
    t.anchorMin = t.anchorMax = t.pivot = Vector2{0.5f, 0.5f};
    t.sizeDelta = Vector2{side, side};
    auto* animation = hint->AddComponent<DigitHintAnimation>();
    for (const bool isGuide : {true, false})
    {
        GameObject* object = ScreenParts::Stretched(hint, isGuide ? "Guide" : "Ink");
        auto* graphic = object->AddComponent<HintStrokeGraphic>();
        // The guide is 0.1 wide against 0.08 for the ink, so a rim of it stays visible beside the
        // ink.
        graphic->relativeWidth = kHintWidth * (isGuide ? 1.25f : 1.0f);
        graphic->color = isGuide ? kHintGuide : kHintInk;
        // The ribbons lie over the field the child writes in, so they must not take its pointer
        // input.
        graphic->raycastTarget = false;
        (isGuide ? animation->guide : animation->ink) = graphic;
    }
    GameObject* finger = hint->CreateChild("Finger");
    RectTransform& f = finger->transform();
    f.anchorMin = f.anchorMax = Vector2{0.5f, 0.5f};
    f.pivot = Vector2{0.36f, 0.97f}; // the fingertip of the picture
    f.sizeDelta = Vector2{side * kFingerSide, side * kFingerSide};
    Image* image = ScreenParts::AddImage(finger, Palette::kCoral);
    ScreenParts::SetPicture(image, "pictures/figures/finger", f.sizeDelta, screen);
    image->preserveAspect = true;
    animation->finger = finger;
    // On activation OnEnable sets the clock back to 0, so each showing begins with the start
    // pause.
    hint->SetActive(false);
    return animation;
}
