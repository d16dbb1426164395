/*
 * Measures how well a configured field recognises labelled drawings. Arguments, field, output
 * paths and data are checked before the first cast, so bad input ends the run early. Each sample
 * then goes through clear, feed, cast and record in file order; a listener on the field hands the
 * match back through two locals, and EvalStats gathers the records for the text, JSON or picture
 * output. With --adapt the order of samples matters, because what a writer's earlier drawings
 * taught changes the set used for the later ones.
 */
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

#include "platform/storage/Files.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/PersonalTemplates.h"
#include "tools/inkmatch/Commands.h"
#include "tools/inkmatch/ConfusionImage.h"
#include "tools/inkmatch/EvalStats.h"
#include "tools/inkmatch/FieldSetup.h"
#include "tools/inkmatch/Labels.h"
#include "tools/inkmatch/SampleFeeder.h"
#include "tools/inkmatch/Unipen.h"

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

namespace
{

// FieldOptionsHelp() is printed straight after this text, so the shared field options are not
// listed here.
const char* kEvalHelp =
    "usage: inkmatch eval --set SET.json [--method M] [--alpha A] [--sobolev-mu MU]\n"
    "                     [--threshold T] DATA.unipen [--json] [--confusion OUT.png]\n"
    "       inkmatch eval --game-defaults [--threshold T] DATA.unipen [--json] ...\n"
    "       inkmatch eval ... [--adapt] [--mirror] DATA.unipen\n"
    "\n"
    "Reads labelled digits in UNIPEN text form, draws every sample into a square\n"
    "drawing field (its bounding box centred and scaled so its larger side spans the\n"
    "field's glyph square), replays each stroke as begin-drag, drag and end-drag\n"
    "events, casts, and counts: correct (a valid match of the right number), wrong\n"
    "(a valid match of another number), rejected (the best match is above its\n"
    "threshold), no match (no template could be matched). top1 counts how often the\n"
    "best template is of the right number whatever its cost. Prints overall and\n"
    "per-digit rates, the confusion matrix, the worst writers and the median and\n"
    "99th-percentile time of a cast in microseconds.\n"
    "\n"
    "options:\n"
    "  --json               print one JSON object instead of the text report\n"
    "  --confusion OUT.png  also draw the confusion matrix as a picture\n"
    "  --verdicts OUT.tsv   also write one line per drawing (sample, template slot and\n"
    "                       name, number, cost to 9 digits, valid, read mirrored): two\n"
    "                       runs read the same when their files are equal\n"
    "  --adapt              learn each writer's handwriting as a digit field does: every\n"
    "                       drawing read right becomes a personal template of its digit,\n"
    "                       matched with the set for that writer's later drawings (in\n"
    "                       file order); also reports each writer's second half\n"
    "  --mirror             mirror every drawing left to right before it is drawn\n";

/// The sample mirrored left to right (the placement centres it again).
UnipenSample Mirrored(const UnipenSample& sample)
{
    UnipenSample mirrored = sample;
    // Stroke and point order stay as they were, so a line drawn from x = 3 to x = 8 now runs from
    // -3 to -8, right to left.
    for (auto& stroke : mirrored.strokes)
        for (TabletPoint& p : stroke)
            p.x = -p.x;
    return mirrored;
}

} // namespace

int RunEval(const std::vector<std::string>& argv)
{
    // Looked for before parsing, so help is shown even when the other arguments are wrong or the
    // data file is not given.
    for (const std::string& a : argv)
        if (a == "--help" || a == "-h")
        {
            std::cout << kEvalHelp << FieldOptionsHelp();
            return kExitOk;
        }
    // Copies of the shared field options, extended with eval's own, so the shared sets stay
    // unchanged.
    std::set<std::string> valued = kFieldValueOptions;
    valued.insert("confusion");
    valued.insert("verdicts");
    std::set<std::string> flags = kFieldFlagOptions;
    flags.insert("json");
    flags.insert("adapt");
    flags.insert("mirror");
    ParsedArgs args = ParsedArgs::Parse(argv, valued, flags, "eval");
    if (args.error)
        return ReportError(args.error->message);
    if (args.Positional().size() != 1)
        return ReportError("inkmatch eval: expected one UNIPEN file, got " + std::to_string(args.Positional().size()) +
                           " (see inkmatch eval --help)");
    const std::string& dataPath = args.Positional().front();

    GlyphDrawCore field;
    FieldDescription description;
    if (auto error = ConfigureField(args, field, description))
        return ReportError(error->message);

    // A picture that could never be written is found before the long part.
    if (auto out = args.Value("confusion"))
        if (const Status writable = Files::CheckWritable(*out); !writable)
            return ReportError(PictureError(*out, writable));
    // Stays closed without --verdicts, which is_open() tests later. Opening empties an existing
    // file at once, even if reading the data then fails.
    std::ofstream verdicts;
    if (auto out = args.Value("verdicts"))
    {
        verdicts.open(*out);
        if (!verdicts)
            return ReportError("inkmatch eval: cannot write the verdicts to " + std::string(*out));
    }

    UnipenReadResult data = ReadUnipenFile(dataPath);
    if (!data.HasValue())
        return ReportError(data.Error());
    // Parallel to the samples: digits[s] is the label of sample s.
    std::vector<int> digits;
    if (auto error = DigitLabels(data.Value(), dataPath, digits))
        return ReportError(*error);
    if (auto sizeError = CheckSampleSizes(data.Value(), dataPath))
        return ReportError(*sizeError);

    // Written by the listener during Cast() and read right after it. The listener holds references
    // to both, so they must stay alive for as long as the field may cast.
    int bestIndex = -1;
    GlyphMatchPtr best;
    field.OnGlyphCast.AddListener([&](int index, GlyphMatchPtr match) {
        bestIndex = index;
        best = std::move(match);
    });

    // With --adapt every writer has personal templates, matched after the set's.
    const bool adapt = args.Has("adapt");
    const std::shared_ptr<GlyphSet> shipped = field.targetGlyphSet;
    // Starts with the shipped glyphs, or empty when there is no set. Without --adapt the field
    // never points to it and goes on matching the shipped set.
    const auto combined = std::make_shared<GlyphSet>(shipped ? shipped->Glyphs() : GlyphArray{}, "adapted");
    std::map<std::string, PersonalTemplates> personal;
    std::map<std::string, int> writerSamples;
    std::map<std::string, int> writerSeen;
    if (adapt)
    {
        field.targetGlyphSet = combined;
        for (const UnipenSample& sample : data.Value())
            ++writerSamples[sample.writer];
    }

    EvalStats stats;
    for (size_t s = 0; s < data.Value().size(); ++s)
    {
        const UnipenSample& sample = data.Value()[s];
        field.ClearInput();
        // Writers may alternate in the file, so the combined set is brought up to date for this
        // sample's writer before every cast. A writer met for the first time starts with no
        // personal templates.
        if (adapt)
            personal[sample.writer].UpdateCombined(shipped.get(), *combined);
        FeedSample(field, args.Has("mirror") ? Mirrored(sample) : sample);
        // Reset so that a cast which reports nothing counts as no match instead of repeating the
        // previous sample's answer. The clock starts after this, leaving feeding and template
        // updates out of the cast time.
        bestIndex = -1;
        best.reset();
        const auto start = std::chrono::steady_clock::now();
        field.Cast();
        const auto stop = std::chrono::steady_clock::now();

        CastRecord record;
        record.digit = digits[s];
        record.writer = sample.writer;
        record.castMicros = std::chrono::duration<double, std::micro>(stop - start).count();
        record.matched = bestIndex >= 0 && best != nullptr;
        if (record.matched)
        {
            record.valid = best->Valid();
            if (auto number = std::dynamic_pointer_cast<GlyphNumberExtension>(best->target))
            {
                record.hasNumber = true;
                record.number = number->numberRepresentation;
            }
        }
        stats.Add(record);
        if (verdicts.is_open())
        {
            // Unmatched drawings keep "-" as their cost. Nine significant digits are enough to
            // tell any two different single-precision values apart, so equal files mean equal
            // costs at that precision.
            char cost[32] = "-";
            if (record.matched)
                std::snprintf(cost, sizeof cost, "%.9g", static_cast<double>(best->Cost()));
            verdicts << s << '\t' << bestIndex << '\t' << (record.matched && best->target ? best->target->name : "-")
                     << '\t' << (record.hasNumber ? record.number : -1) << '\t' << cost << '\t' << record.valid << '\t'
                     << (record.matched && best->readMirrored) << '\n';
        }
        if (adapt)
        {
            // The count of earlier samples decides the half: with 5 samples the doubled counts are
            // 0, 2, 4, 6 and 8, so the last two qualify. The middle one of an odd number belongs
            // to the first half, and a writer's only sample is never included.
            if (2 * writerSeen[sample.writer]++ >= writerSamples[sample.writer])
                stats.AddSecondHalf(record);
            // Learning comes after the cast and its record, so no drawing is matched against a
            // template made from itself. Wrong and rejected drawings teach nothing. The casted
            // glyph must be taken now, before the next round clears the field.
            if (Classify(record) == Outcome::Correct)
                personal[sample.writer].Learn(PersonalTemplates::AsRead(field.castedGlyph, best), record.digit);
        }
    }

    if (auto out = args.Value("confusion"))
    {
        std::string error;
        if (!WritePng(*out, DrawConfusion(stats), error))
            return ReportError(error);
    }

    // Flushing brings out write errors still hidden by buffering. It comes before the report, so a
    // failed run prints no results to stdout.
    if (verdicts.is_open() && !verdicts.flush())
        return ReportError("inkmatch eval: cannot write the verdicts to " + std::string(*args.Value("verdicts")));
    if (args.Has("json"))
    {
        std::cout << stats.ToJson().dump() << "\n";
        return kExitOk;
    }
    char header[512];
    std::snprintf(header, sizeof header, "data: %s (%zu samples)\nset: %s (%d templates)\nmethod: %s, threshold %g\n\n",
                  dataPath.c_str(), data.Value().size(), description.setPath.c_str(), description.templates,
                  description.methodName.c_str(), static_cast<double>(description.threshold));
    std::cout << header << stats.ToText();
    // The status tells that the evaluation ran, not how well it went: low rates still end with
    // kExitOk.
    return kExitOk;
}

} // namespace InkMatchTool
