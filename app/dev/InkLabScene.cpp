/*
 * Puts a drawing test screen on one canvas and reports what is recognised in it. The builder loads
 * templates and brush once and shares them among four fields. A cast first reaches the listener
 * set up by WatchField, which stores its index and match in the lab's field entry; the recogniser
 * then runs OnDrawn, which finds that entry again and writes the log line and readout. That order
 * matters, because OnDrawn receives neither the match nor its cost. The method buttons call
 * SelectMethod, which changes every field at once.
 */
#include "app/dev/InkLabScene.h"

#include <array>
#include <sstream>

#include "exams/DrawingField.h"
#include "exams/ScreenParts.h"
#include "platform/engine/Scene.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "recognition/assets/DrawInputSettings.h"
#include "recognition/components/PointerPressEvents.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/StrokeGraphic.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphMatch.h"

using namespace Scrivio::InkMatch;
using ScreenParts::AddLabel;
using ScreenParts::Box;

namespace
{

// Layout in reference-canvas units (1536 × 2048, y up): lower-left corner and size.
constexpr float kMargin = 118.0f;
// Three fields of 400 and two gaps of 50 make 1300, the width of the free field, and 118 + 1300 +
// 118 fills the canvas width of 1536. Change these values together or the right edges no longer
// line up.
constexpr float kAnswerSide = 400.0f;
constexpr float kAnswerGap = 50.0f;
constexpr float kAnswerBottom = 1250.0f;
constexpr float kFreeBottom = 300.0f;
constexpr float kFreeHeight = 880.0f;
constexpr float kFreeWidth = 1300.0f;
constexpr float kButtonBottom = 120.0f;
constexpr float kButtonHeight = 120.0f;
constexpr float kButtonGap = 25.0f;
constexpr float kRelativeInkWidth = 0.035f; // ribbon width as a share of the glyph box diagonal

using namespace InkLabPalette;

// Indexed by the numeric value of Matching_Method, as are the button texts below, so both arrays
// must keep the order of the enumerators.
constexpr std::array<const char*, 5> kMethodNames = {"SqrDistanceDTWMatchingMethod", "SqrDTWMatchingMemoryCostMethod",
    "SqrDistanceMatchingMethod", "SqrMemoryMatchingMethod", "LegendreMatchingMethod"};
constexpr std::array<const char*, 5> kMethodButtonTexts = {"DTW", "DTW memory", "Distance", "Memory", "Legendre"};

std::string Number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

const char* MethodName(Matching_Method method)
{
    const int i = static_cast<int>(method);
    // The range is checked on the signed value, so a negative method yields "None" instead of
    // turning into a huge index.
    return i >= 0 && i < static_cast<int>(kMethodNames.size()) ? kMethodNames[static_cast<std::size_t>(i)] : "None";
}

/// A centred child of `size` in the parent's units.
GameObject* CreateCentred(GameObject* parent, std::string name, Vector2 size)
{
    GameObject* child = parent->CreateChild(std::move(name));
    RectTransform& t = child->transform();
    t.anchorMin = t.anchorMax = t.pivot = Vector2{0.5f, 0.5f};
    t.anchoredPosition = Vector2{0.0f, 0.0f};
    t.sizeDelta = size;
    return child;
}

/// The field values and templates: the given settings, else the game's digit field, else the
/// placeholder digits. Every failure is logged and the next source tried; with none the
/// fields draw but never cast.
DrawingField::Content LoadContent(const InkLabOptions& options)
{
    std::vector<std::filesystem::path> candidates;
    if (!options.settingsFile.empty())
        candidates.push_back(options.settingsFile);
    const std::filesystem::path content = Resources::ContentFolder();
    // Without this check an empty folder would leave relative paths, which would be looked up in
    // the working directory.
    if (!content.empty())
    {
        candidates.push_back(content / "recognition" / "digit-field.json");
        candidates.push_back(content / "ink" / "placeholder-field.json");
    }
    // Paths that do not exist are removed before the loader runs; those left keep their order of
    // preference, and the list may end up empty.
    std::erase_if(candidates, [](const std::filesystem::path& path) { return !std::filesystem::exists(path); });
    DrawingField::Content loaded = DrawingField::LoadContent(candidates, "ink-lab");
    if (loaded.glyphSet)
        Log::Info("ink-lab templates " + loaded.source.string() + " (" + std::to_string(loaded.glyphSet->Length())
            + " slots)");
    else
        Log::Warning("ink-lab: no digit templates found; the fields draw but do not cast");
    return loaded;
}

std::shared_ptr<const AnimatorController> NumberAnimationController()
{
    // The digit pops in: from 30 % to 120 % of its size, settling at full size.
    AnimationCurve pop({Keyframe(0.0f, 0.3f), Keyframe(0.15f, 1.2f), Keyframe(0.3f, 1.0f)});
    // The clip length equals the time of the last key, 0.3 s, so the curve plays to its end at
    // full size. The state takes its name from the recogniser's constant, which keeps the two in
    // step.
    auto clip = AnimationClip::Builder(RecognizeNumber::kNumberAnimationState, 0.3f).Scale("", pop).Build();
    return AnimatorController::Builder().State("Idle", nullptr).State(RecognizeNumber::kNumberAnimationState, clip).Build();
}

/// One drawing field with its ink, drawer, number label and recogniser.
void BuildField(InkLab& lab, GameObject* parent, const std::string& name, float x, float y, float width, float height,
    const DrawingField::Content& content, const Material& brush)
{
    GameObject* field = Box(parent, name, x, y, width, height);
    field->AddComponent<Image>()->color = kFieldColor;

    // The ribbon share shrinks for wide fields: a square answer field keeps 0.035, while the free
    // field gets 0.035 × 880 / 1300, about 0.024.
    const DrawingField::Ink ink = DrawingField::AddInk(field, Vector2{width, height}, content, brush,
        DrawingField::InkLook{kRelativeInkWidth * std::min(1.0f, height / width), kTemplateColor, kInkColor});

    GameObject* labelObject = CreateCentred(field, "DrawnNumber", Vector2{width, height});
    // The font size follows the shorter side: 320 for an answer field of 400 × 400, 704 for the
    // free field of 1300 × 880.
    Text* label = AddLabel(labelObject, "", static_cast<int>(std::min(width, height) * 0.8f), TextAnchor::MiddleCenter,
        kLabelColor);
    labelObject->AddComponent<Animator>()->SetController(NumberAnimationController());

    auto* recognizer = field->AddComponent<RecognizeNumber>();
    recognizer->glyphDrawInput = ink.input;
    recognizer->drawnNumber = label;
    recognizer->numberDrawnListener = &lab;
    // The lab records the match first, so the verdict routine finds it.
    lab.WatchField(name, ink.input, recognizer);
    // Bound last, once the recogniser has its input, label and listener.
    recognizer->BindTo(*ink.press);
}

} // namespace

void InkLab::WatchField(std::string fieldName, GlyphDrawInput* input, RecognizeNumber* recognizer)
{
    // The listener keeps the slot number, not a pointer to the entry, because a later push_back
    // may move the vector's storage. Entries must therefore not be removed or reordered once
    // watched.
    const std::size_t slot = fields.size();
    fields.push_back(Field{std::move(fieldName), input, recognizer, -1, nullptr});
    // A field without an input still gets an entry, but its index stays -1 and its match null.
    if (input)
        input->OnGlyphCast().AddListener([this, slot](int index, GlyphMatchPtr match) {
            fields[slot].lastIndex = index;
            fields[slot].lastMatch = std::move(match);
        });
}

void InkLab::SelectMethod(Matching_Method method)
{
    for (Field& field : fields)
    {
        GlyphDrawInput* input = field.input.get();
        if (!input)
            continue;
        // The generator is filled in before the method is switched, and only when there is none.
        // It stays set when another method is chosen later.
        if (method == Matching_Method::LegendreMatchingMethod && input->SeriesGenerator() == Series_Generator::None)
            input->core.generator = Series_Generator::LegendreSeries;
        input->SetMethod(method);
    }
    // A button's position in the list is compared with the method's value, so exactly the matching
    // one is highlighted and the others go back to the plain colour. A value outside the list
    // leaves them all plain.
    for (std::size_t i = 0; i < methodButtons.size(); ++i)
        if (Button* button = methodButtons[i].get())
            if (Graphic* graphic = button->targetGraphic.get())
                graphic->color = static_cast<int>(i) == static_cast<int>(method) ? kSelectedButtonColor : kButtonColor;
    Log::Info(std::string("ink-lab method ") + MethodName(method));
    if (Text* text = readout.get())
    {
        text->text = std::string("method ") + MethodName(method);
        text->SetVerticesDirty();
    }
}

std::string InkLab::FieldRectLine(const std::string& fieldName, const RectTransform& rect)
{
    // World space below a canvas is window pixels; dividing by the canvas scale gives canvas
    // units, which are reference-canvas units under the default scaler.
    float scale = 1.0f;
    if (GameObject* object = rect.gameObject())
        if (Canvas* canvas = object->GetComponentInParent<Canvas>(true))
        {
            // The canvas is updated before its scale and the corners are read, so both belong to
            // the current window size. With a scale of 0.5, a left edge at pixel 59 is reported as
            // 118. Without a canvas the scale stays 1 and world units are printed.
            canvas->UpdateCanvas(CurrentWindowSize());
            scale = canvas->scaleFactor();
        }
    // Corners 0 and 2 are opposite each other, so their difference gives width and height as long
    // as the rectangle is not rotated.
    const std::array<Vector2, 4> corners = rect.GetWorldCorners();
    const Vector2 lowerLeft = corners[0] / scale;
    const Vector2 upperRight = corners[2] / scale;
    return "ink-lab field " + fieldName + " rect " + Number(lowerLeft.x) + " " + Number(lowerLeft.y) + " "
        + Number(upperRight.x - lowerLeft.x) + " " + Number(upperRight.y - lowerLeft.y);
}

void InkLab::Start()
{
    // The rectangle comes from the input's own transform; entries without an input are skipped.
    for (const Field& field : fields)
        if (GlyphDrawInput* input = field.input.get())
            Log::Info(FieldRectLine(field.name, input->transform()));
}

Routine InkLab::OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number, float waitTime)
{
    // The recogniser pointer is the key to the entry. A recogniser that was never watched leaves
    // this null: nothing is logged or shown, but the wait below still happens.
    const Field* field = nullptr;
    for (const Field& f : fields)
        if (f.recognizer.get() == recognizeNumber)
            field = &f;
    if (field)
    {
        const GlyphDrawInput* input = field->input.get();
        const GlyphMatch* match = field->lastMatch.get();
        const std::string cost = match ? Number(match->Cost()) : "none";
        // The match's own threshold comes first, then the input's when nothing matched, then 0
        // when there is no input either.
        const float threshold = match ? match->Threshold() : (input ? input->Threshold() : 0.0f);
        Log::Info("ink-lab cast field=" + field->name + " index=" + std::to_string(field->lastIndex) + " number="
            + std::to_string(number) + " cost=" + cost + " threshold=" + Number(threshold) + " verdict="
            + RecognitionTypeName(recognitionType));
        if (Text* text = readout.get())
        {
            const std::string templateName = match && match->target ? match->target->name : "none";
            text->text = field->name + ": " + templateName + "  cost " + cost + " / " + Number(threshold) + "  "
                + RecognitionTypeName(recognitionType);
            text->SetVerticesDirty();
        }
    }
    // The entry pointer is not used after this suspension, so fields added meanwhile cannot leave
    // it dangling here.
    co_await WaitForSeconds(waitTime);
}

void BuildInkLabScene(Scene& scene, const InkLabOptions& options)
{
    const DrawingField::Content content = LoadContent(options);
    const Material brush = DrawingField::LoadBrush("ink-lab");

    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();

    const Vector2 reference = CanvasScaler::kReferenceResolution;
    GameObject* background = Box(canvas, "Background", 0.0f, 0.0f, reference.x, reference.y);
    background->AddComponent<Image>()->color = kBackground;

    // Created before the fields and buttons, since their listeners hold this pointer.
    auto* lab = canvas->AddComponent<InkLab>();
    AddLabel(Box(canvas, "Title", kMargin, 1880.0f, kFreeWidth, 120.0f), "Ink lab", 90, TextAnchor::MiddleLeft,
        kTextColor);
    lab->readout = AddLabel(Box(canvas, "Readout", kMargin, 1700.0f, kFreeWidth, 140.0f),
        std::string("method ") + MethodName(content.settings.matchingMethod), 48, TextAnchor::MiddleLeft, kTextColor);

    // The left edges fall at 118, 568 and 1018; the last field ends at 1418, as the free field
    // does.
    for (int i = 0; i < 3; ++i)
        BuildField(*lab, canvas, "answer" + std::to_string(i), kMargin + static_cast<float>(i) * (kAnswerSide + kAnswerGap),
            kAnswerBottom, kAnswerSide, kAnswerSide, content, brush);
    BuildField(*lab, canvas, "free", kMargin, kFreeBottom, kFreeWidth, kFreeHeight, content, brush);

    // Four gaps separate five buttons: (1300 - 100) / 5 = 240 units each.
    const float buttonWidth = (kFreeWidth - 4.0f * kButtonGap) / 5.0f;
    for (int m = 0; m < 5; ++m)
    {
        GameObject* object = Box(canvas, std::string("Method ") + kMethodNames[static_cast<std::size_t>(m)],
            kMargin + static_cast<float>(m) * (buttonWidth + kButtonGap), kButtonBottom, buttonWidth, kButtonHeight);
        Image* face = object->AddComponent<Image>();
        // The first highlight comes from the loaded settings, as does the readout's text;
        // SelectMethod is not called while building, so no method line is logged.
        face->color = m == static_cast<int>(content.settings.matchingMethod) ? kSelectedButtonColor : kButtonColor;
        auto* button = object->AddComponent<Button>();
        button->targetGraphic = face;
        AddLabel(CreateCentred(object, "Label", Vector2{buttonWidth, kButtonHeight}),
            kMethodButtonTexts[static_cast<std::size_t>(m)], 40, TextAnchor::MiddleCenter, kTextColor);
        const auto method = static_cast<Matching_Method>(m);
        // The method is captured by value, so each button keeps its own after the loop moves on.
        button->onClick.AddListener([lab, method] { lab->SelectMethod(method); });
        // Appended in method order, which SelectMethod relies on to find the button to highlight.
        lab->methodButtons.push_back(button);
    }
}

void BuildInkLabScene(Scene& scene)
{
    BuildInkLabScene(scene, InkLabOptions{});
}
