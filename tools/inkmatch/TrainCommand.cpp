/*
 * Turns a labelled UNIPEN file into a glyph set on disk. Arguments are checked first, then the
 * file is parsed and its labels and sample sizes are checked. One reused drawing field turns each
 * sample into a cast glyph, which is paired with its digit and handed to the trainer. The chosen
 * templates become number glyphs and are saved as one set. A failure at any of these checks ends
 * the run through ReportError, and apart from the help text nothing reaches stdout until the set
 * has been saved.
 */
#include <filesystem>
#include <limits>
#include <iostream>

#include "platform/storage/Files.h"
#include "recognition/assets/GlyphAssets.h"
#include "recognition/core/GlyphDrawCore.h"
#include "tools/inkmatch/Commands.h"
#include "tools/inkmatch/Labels.h"
#include "tools/inkmatch/Options.h"
#include "tools/inkmatch/SampleFeeder.h"
#include "tools/inkmatch/TemplateTrainer.h"
#include "tools/inkmatch/Unipen.h"

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

namespace
{

// The limits and defaults are typed into this text: 50 repeats kMaxPerDigit, 3 repeats
// TrainerSettings::perDigit, and 0.5 and 1 repeat the starting alpha and mu in RunTrain. Change
// them together.
const char* kTrainHelp =
    "usage: inkmatch train --out SET.json DATA.unipen [--per-digit K] [--method M]\n"
    "                      [--alpha A] [--sobolev-mu MU]\n"
    "\n"
    "Builds a glyph set from your own labelled handwriting (UNIPEN text form). Every\n"
    "sample is drawn into a drawing field as `eval` does and cast into a normalised\n"
    "glyph resampled at 0.05. For each digit and stroke count, K templates are chosen\n"
    "by k-medoids under the method's cost, preferring samples that lie far from the\n"
    "other digits' samples. The set is written as one self-contained file of number\n"
    "glyphs named d<digit>-s<strokes>-<rank>.\n"
    "\n"
    "options:\n"
    "  --out SET.json   the set to write (required)\n"
    "  --per-digit K    templates per digit and stroke count, 1 to 50 (default 3)\n"
    "  --method M       cost used to choose them: sqr-distance, sqr-memory, dtw,\n"
    "                   dtw-memory, legendre, legendre-sobolev (default dtw)\n"
    "  --alpha A        memory factor of sqr-memory and dtw-memory (default 0.5)\n"
    "  --sobolev-mu MU  derivative weight of legendre-sobolev (default 1)\n";

constexpr int kMaxPerDigit = 50;

} // namespace

// argv holds only the words after the command, because main removes "train" before the call.
int RunTrain(const std::vector<std::string>& argv)
{
    // Scanned ahead of the parser, so that --help wins even beside a bad option or without a data
    // file.
    for (const std::string& a : argv)
        if (a == "--help" || a == "-h")
        {
            std::cout << kTrainHelp;
            return kExitOk;
        }
    ParsedArgs args = ParsedArgs::Parse(argv, {"out", "per-digit", "method", "alpha", "sobolev-mu"}, {}, "train");
    if (args.error)
        return ReportError(args.error->message);
    if (args.Positional().size() != 1)
        return ReportError("inkmatch train: expected one UNIPEN file, got " +
                           std::to_string(args.Positional().size()) + " (see inkmatch train --help)");
    auto outPath = args.Value("out");
    // An empty value, as in --out "", counts as a missing one.
    if (!outPath || outPath->empty())
        return ReportError("inkmatch train: --out SET.json is required (see inkmatch train --help)");

    // Fail before the long part when the set could never be written (no folder, or a folder,
    // device or other special file in the way).
    if (const Status writable = Files::CheckWritable(*outPath); !writable)
        return ReportError(writable.Error());

    // Shared by the number parsers below. It is dereferenced as soon as one of them returns
    // nothing, so they must fill it on each failure.
    std::optional<ToolError> error;
    TrainerSettings settings;
    if (auto text = args.Value("per-digit"))
    {
        auto k = ParseIntOption("per-digit", *text, 1, kMaxPerDigit, error);
        if (!k)
            return ReportError(error->message);
        settings.perDigit = *k;
    }
    // Dereferenced without a test: kDefaultMethodName must stay a name that FindMethod knows.
    MethodChoice choice = *FindMethod(kDefaultMethodName);
    if (auto name = args.Value("method"))
    {
        auto found = FindMethod(*name);
        if (!found)
            return ReportError("inkmatch: unknown method '" + *name + "' (one of " + MethodNameList() + ")");
        choice = *found;
    }
    // Both are range-checked whichever method was chosen, so --alpha 2 is refused even with plain
    // dtw.
    float alpha = 0.5f, mu = 1.0f;
    if (auto text = args.Value("alpha"))
    {
        auto v = ParseFloatOption("alpha", *text, 0.0f, 1.0f, error);
        if (!v)
            return ReportError(error->message);
        alpha = *v;
    }
    if (auto text = args.Value("sobolev-mu"))
    {
        auto v = ParseFloatOption("sobolev-mu", *text, 0.0f, std::numeric_limits<float>::max(), error);
        if (!v)
            return ReportError(error->message);
        mu = *v;
    }

    const std::string& dataPath = args.Positional().front();
    UnipenReadResult data = ReadUnipenFile(dataPath);
    if (!data.HasValue())
        return ReportError(data.Error());
    // Holds one digit per sample in file order; the loop below pairs digits[s] with sample s.
    std::vector<int> digits;
    if (auto labelError = DigitLabels(data.Value(), dataPath, digits))
        return ReportError(*labelError);
    if (auto sizeError = CheckSampleSizes(data.Value(), dataPath))
        return ReportError(*sizeError);

    // A field without a method or set still builds the cast glyph: normalised and resampled.
    GlyphDrawCore field;
    field.objectName = "inkmatch";
    field.Start();
    std::vector<LabelledGlyph> glyphs;
    for (size_t s = 0; s < data.Value().size(); ++s)
    {
        // Without this the strokes of the previous sample would still be in the field and join
        // this one.
        field.ClearInput();
        FeedSample(field, data.Value()[s]);
        // A sample that yields no glyph is skipped without a message. The digit is stored beside
        // its glyph, so a skipped sample does not shift the labels of later ones.
        if (field.Cast() && field.castedGlyph && field.castedGlyph->Length() > 0)
            glyphs.push_back({digits[s], field.castedGlyph});
    }
    if (glyphs.empty())
        return ReportError(dataPath + ": no sample left a stroke in the drawing field");

    std::unique_ptr<MatchingMethod> method = MakeMethod(choice, alpha, mu);
    std::vector<ChosenTemplate> chosen = ChooseTemplates(glyphs, *method, settings);
    GlyphArray templates;
    for (const ChosenTemplate& c : chosen)
        templates.push_back(MakeTemplate(c));
    GlyphSet set(templates, "trained");
    Status saved = SaveGlyphSet(*outPath, set, true);
    if (!saved)
        return ReportError(saved.Error());

    // The sample count is that of the cast glyphs, which can be lower than the number in the file.
    // With K = 3, a digit written with one stroke by some and two by others gives up to 6
    // templates.
    std::cout << "wrote " << *outPath << ": " << templates.size() << " templates from " << glyphs.size()
              << " samples (method " << choice.name << ", up to " << settings.perDigit
              << " per digit and stroke count)\n";
    // Runs in the order of the saved set; the group size tells how many samples a template was
    // chosen from.
    for (const ChosenTemplate& c : chosen)
        std::cout << "  d" << c.digit << "-s" << c.strokeCount << "-" << c.rank << "  (group of " << c.groupSize
                  << ")\n";
    return kExitOk;
}

} // namespace InkMatchTool
