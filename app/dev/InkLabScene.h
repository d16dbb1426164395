#pragma once
/// The developer's ink scene (`--scene ink-lab`): three answer fields ("answer0" to "answer2")
/// and one large free field ("free"), each with a drawer and a number label and each casting
/// 0.5 s after the finger lifts; a switch between the five matching methods; and a readout of
/// the last cast. It logs the rectangle of every field at start and one line per cast:
///
///     ink-lab field <name> rect <x> <y> <width> <height>      (reference-canvas units, lower-left, y up)
///     ink-lab cast field=<name> index=<i> number=<n> cost=<c> threshold=<t> verdict=<verdict>
///
/// A cast that matched no template logs cost=none and the field's threshold.

#include <filesystem>
#include <string>
#include <vector>

#include "exams/NumberDrawnListener.h"
#include "exams/RecognizeNumber.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "recognition/components/GlyphDrawInput.h"

class Scene;

/// The lab's colours (screenshot tests look for them).
namespace InkLabPalette
{
inline constexpr Color kBackground = Color::FromBytes(250, 246, 236);
inline constexpr Color kFieldColor = Color::FromBytes(226, 236, 246);
inline constexpr Color kInkColor = Color::FromBytes(30, 60, 140);      ///< the child's ink
inline constexpr Color kTemplateColor = Color::FromBytes(20, 130, 90); ///< the morph and the template
inline constexpr Color kLabelColor = Color::FromBytes(210, 80, 40);    ///< the recognised number
inline constexpr Color kTextColor = Color::FromBytes(40, 40, 60);
inline constexpr Color kButtonColor = Color::FromBytes(255, 255, 255);
inline constexpr Color kSelectedButtonColor = Color::FromBytes(255, 214, 120);
} // namespace InkLabPalette

/// The lab's controller: records each field's casts, logs them and shows the readout.
class InkLab : public ComponentOf<InkLab, NumberDrawnListener>
{
public:
    struct Field
    {
        std::string name;
        Ref<Scrivio::InkMatch::GlyphDrawInput> input;
        Ref<RecognizeNumber> recognizer;
        int lastIndex = -1;                          ///< slot of the last cast
        Scrivio::InkMatch::GlyphMatchPtr lastMatch;  ///< its match, null when none
    };

    std::vector<Field> fields;
    Ref<Text> readout;                 ///< the last cast: template, cost, threshold, verdict
    std::vector<Ref<Button>> methodButtons; ///< one per method, in Matching_Method order 0…4

    /// Adds a field; its input's casts are recorded from now on (add before the recogniser
    /// subscribes, so the record is there when the verdict arrives).
    void WatchField(std::string fieldName, Scrivio::InkMatch::GlyphDrawInput* input, RecognizeNumber* recognizer);
    /// Switches every field to the method (the Legendre method uses the plain series unless a
    /// generator is set) and marks its button.
    void SelectMethod(Scrivio::InkMatch::Matching_Method method);

    /// Logs the cast line and updates the readout at once, then waits `waitTime`.
    Routine OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number,
        float waitTime) override;

    /// "ink-lab field <name> rect <x> <y> <width> <height>" for a field's transform.
    static std::string FieldRectLine(const std::string& fieldName, const RectTransform& rect);

protected:
    void Start() override;
};

/// Where the lab takes its templates and field values from.
struct InkLabOptions
{
    /// The digit-field settings; when empty or unreadable, content/recognition/digit-field.json,
    /// then the placeholder set content/ink/placeholder-field.json.
    std::filesystem::path settingsFile;
};

/// Builds the ink lab into `scene` (canvas, event system, fields, method switch, readout).
void BuildInkLabScene(Scene& scene, const InkLabOptions& options);
/// The scene builder registered as "ink-lab".
void BuildInkLabScene(Scene& scene);
