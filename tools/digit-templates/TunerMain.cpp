// digit-template-tuner: picks the game's digit templates from the pool of authored shapes in
// a grid of writing styles, judged on labelled handwriting (UNIPEN text form).
//
//   digit-template-tuner DATA.unipen [--content DIR] [--start selected|authored|empty]
//       [--wrong PERCENT | --threshold T [--penalty P] [--margin M]] [--max N] [--min-gain N] [--min-writers N] [--groups N] [--prune-harmful] [--no-removals] [--holdout odd|even|K/N] [--threads N]
//       [--keep] [--write FILE]
//
// --holdout picks on the writers of one parity and reports the others as unseen writers;
// --holdout K/N holds out the writers whose number leaves K divided by N.
// --write FILE writes the picked set as a selection file (SelectedTemplates.inc).
// --margin M (with --threshold) judges the drawings as the margin method reads them.
// --drawn-candidates adds every drawing of the writers picked on as a candidate (never matched
// with its own writer's drawings); --write-drawn FILE lists the picked ones for
// digit-templates --drawn FILE --data DATA.unipen.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "platform/storage/Files.h"
#include "recognition/assets/DrawInputSettings.h"
#include "recognition/core/GlyphDrawCore.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "tools/digit-templates/DigitTemplates.h"
#include "tools/digit-templates/DrawnTemplates.h"
#include "tools/digit-templates/TemplateTuner.h"
#include "tools/inkmatch/Labels.h"
#include "tools/inkmatch/SampleFeeder.h"
#include "tools/inkmatch/Unipen.h"

using namespace DigitTemplates;
using namespace Scrivio::InkMatch;

namespace
{

int Usage()
{
    std::cerr << "usage: digit-template-tuner DATA.unipen [--content DIR] [--start selected|authored|empty]\n"
                 "           [--wrong PERCENT | --threshold T [--penalty P] [--margin M]] [--max N] [--min-gain N] [--min-writers N] [--groups N] [--prune-harmful] [--no-removals] [--holdout odd|even|K/N] [--threads N] [--method 0-3] [--alpha A] [--sample-distance D] [--small-grid] [--drawn-candidates] [--keep] [--write FILE] [--write-drawn FILE]\n";
    return 2;
}

// The whole text must be a number: an empty text or "3x" fails. "nan" and "inf" may parse and are
// left to the range checks of the callers.
bool ParseNumber(const std::string& text, double& out)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Rejected is what correct and wrong leave of 100, so an empty group prints as 100 % rejected.
// Number cells take seven characters in the heading and the rate rows, which keeps the columns
// aligned.
void PrintFigures(const char* title, const TuneFigures& f)
{
    std::printf("%s: %d drawings, correct %.2f %%, wrong %.2f %%, rejected %.2f %%, top1 %.2f %%, threshold %.4f\n", title,
                f.drawings, f.CorrectRate(), f.WrongRate(), 100.0 - f.CorrectRate() - f.WrongRate(),
                f.drawings ? 100.0 * f.top1 / f.drawings : 0.0, static_cast<double>(f.threshold));
    std::printf("   digit");
    for (int d = 0; d < 10; ++d)
        std::printf("  %5d", d);
    std::printf("\n correct");
    for (int d = 0; d < 10; ++d)
        std::printf(" %5.1f%%", f.drawingsPerDigit[d] ? 100.0 * f.correctPerDigit[d] / f.drawingsPerDigit[d] : 0.0);
    std::printf("\n   wrong");
    for (int d = 0; d < 10; ++d)
        std::printf(" %5.1f%%", f.drawingsPerDigit[d] ? 100.0 * f.wrongPerDigit[d] / f.drawingsPerDigit[d] : 0.0);
    std::printf("\n");
}

/// "odd", "even" or "K/N" (0 <= K < N <= 100): the writers held out are those whose number
/// leaves K divided by N.
bool ParseHoldout(const std::string& text, int& remainder, int& modulus)
{
    if (text == "odd" || text == "even")
    {
        // Both words are shorthand for a modulus of 2: odd is 1/2 and even is 0/2.
        remainder = text == "odd" ? 1 : 0;
        modulus = 2;
        return true;
    }
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    double k = 0.0, n = 0.0;
    // 2/5 holds out writers 2, 7, 12 and so on. The comparison with the truncated value refuses
    // fractions such as 1.5/4, and N below 2 is refused because 0/1 would hold out everyone.
    if (!ParseNumber(text.substr(0, slash), k) || !ParseNumber(text.substr(slash + 1), n) || n < 2.0 || n > 100.0 || k < 0.0 || k >= n ||
        k != static_cast<int>(k) || n != static_cast<int>(n))
        return false;
    remainder = static_cast<int>(k);
    modulus = static_cast<int>(n);
    return true;
}

// The second f in the format is a plain letter: 0.1 becomes 0.10f, a C++ float literal for the
// selection file. Finer digits are rounded away.
std::string Number(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2ff", static_cast<double>(v));
    return buffer;
}

} // namespace

// Reads the command line, settings and data, builds drawings and candidate pool, matches them
// once, then picks, reports and writes. Reports go to standard output, progress and errors to
// standard error. Bad input or a failed write returns 2.
int main(int argc, char** argv)
{
    std::filesystem::path contentDir = ContentFolderBesideExecutable();
    std::string dataPath, start = "selected", holdout, writePath, writeDrawnPath;
    bool drawnCandidates = false;
    int heldRemainder = 0, heldModulus = 0;
    bool keep = false;
    bool smallGrid = false;
    int showDigit = -1; // print the drawings of this digit the set misses, and stop
    float alpha = -1.0f;
    int methodNumber = -2;    // -2: the field settings' method
    float sampleDistance = -1.0f; // < 0: the field settings' spacing // report (and write) the start set without changing it
    TuneOptions options;
    // hardware_concurrency may return 0 when the number is unknown.
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CLI::App app;
    // Without a name this removes the built-in help flag, so --help is an unknown option and ends
    // in Usage.
    app.set_help_flag();
    // The last of a repeated flag wins; a flag takes no value ("--keep=yes" is wrong).
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->disable_flag_override();
    // A name without dashes is positional. A missing path is no parse error; the empty dataPath is
    // caught below.
    app.add_option("data", dataPath);
    app.add_option("--content", contentDir);
    app.add_option("--start", start);
    app.add_option("--holdout", holdout);
    app.add_option("--write", writePath);
    app.add_flag("--small-grid", smallGrid);
    app.add_flag("--keep", keep);
    app.add_flag("--drawn-candidates", drawnCandidates);
    app.add_option("--write-drawn", writeDrawnPath);
    app.add_flag("--prune-harmful", options.pruneHarmful);
    bool noRemovals = false;
    app.add_flag("--no-removals", noRemovals);
    // A number within [low, high]; a bad one makes the whole command line bad.
    bool numbersGood = true;
    // The callback runs later, inside app.parse, so it holds its own copies of the limits and of
    // store; numbersGood is held by reference and has to live until then.
    const auto number = [&](const std::string& name, double low, double high, std::function<void(double)> store) {
        app.add_option_function<std::string>(name, [&numbersGood, low, high, store](const std::string& text) {
            double value = 0.0;
            if (ParseNumber(text, value) && value >= low && value <= high)
                store(value);
            else
                numbersGood = false;
        });
    };
    number("--show", 0.0, 9.0, [&](double v) { showDigit = static_cast<int>(v); });
    number("--method", 0.0, 3.0, [&](double v) { methodNumber = static_cast<int>(v); });
    number("--sample-distance", 0.01, 0.2, [&](double v) { sampleDistance = static_cast<float>(v); });
    number("--alpha", 0.0, 1.0, [&](double v) { alpha = static_cast<float>(v); });
    number("--wrong", 0.0, 100.0, [&](double v) { options.wrongLimit = v; });
    number("--max", 1.0, 5000.0, [&](double v) { options.maxTemplates = static_cast<int>(v); });
    // The cost table holds nothing from 0.2 up, so a higher threshold could not be judged.
    number("--threshold", 0.0, std::nextafter(0.2, 0.0), [&](double v) { options.threshold = static_cast<float>(v); });
    number("--margin", 0.0, 1.0, [&](double v) { options.margin = static_cast<float>(v); });
    number("--penalty", 0.0, 100.0, [&](double v) { options.penalty = v; });
    number("--min-writers", 1.0, 1000.0, [&](double v) { options.minWriters = static_cast<int>(v); });
    number("--groups", 1.0, 100.0, [&](double v) { options.groups = static_cast<int>(v); });
    number("--min-gain", 1.0, 1000.0, [&](double v) { options.minGain = static_cast<int>(v); });
    number("--threads", 1.0, 256.0, [&](double v) { options.threads = static_cast<int>(v); });
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError&)
    {
        return Usage();
    }
    // The callbacks throw nothing for a bad number, so a successful parse alone does not mean a
    // good command line.
    if (!numbersGood)
        return Usage();
    if (noRemovals)
        options.removals = false;
    // ParseHoldout also fills heldRemainder and heldModulus. Without --holdout the modulus stays 0
    // and must not be divided by.
    if (dataPath.empty() || (start != "selected" && start != "authored" && start != "empty") ||
        (!holdout.empty() && !ParseHoldout(holdout, heldRemainder, heldModulus)))
        return Usage();

    auto settings = LoadDrawInputSettings(contentDir / kFieldSettingsFile);
    if (!settings)
    {
        std::cerr << settings.Error() << "\n";
        return 2;
    }
    const InkMatchTool::UnipenReadResult data = InkMatchTool::ReadUnipenFile(dataPath);
    if (!data.HasValue())
    {
        std::cerr << data.Error() << "\n";
        return 2;
    }
    std::vector<int> digits;
    if (auto error = InkMatchTool::DigitLabels(data.Value(), dataPath, digits))
    {
        std::cerr << *error << "\n";
        return 2;
    }
    if (auto error = InkMatchTool::CheckSampleSizes(data.Value(), dataPath))
    {
        std::cerr << *error << "\n";
        return 2;
    }

    // Overrides go in before the field and the pool are built, so that drawings and templates are
    // sampled with the same spacing.
    if (sampleDistance > 0.0f)
        settings.Value().sampleDistance = sampleDistance;
    if (alpha >= 0.0f)
        settings.Value().alpha = alpha;
    if (methodNumber == -2)
        methodNumber = static_cast<int>(settings.Value().matchingMethod);

    // Every drawing as the game's digit field builds it.
    std::vector<TuneDrawing> drawings;
    {
        // One field serves the samples in turn. It has no target set, as the glyph it builds is
        // what is wanted here, not a reading.
        GlyphDrawCore field;
        settings.Value().ApplyTo(field);
        field.targetGlyphSet = nullptr;
        field.Start();
        for (std::size_t s = 0; s < data.Value().size(); ++s)
        {
            field.ClearInput();
            InkMatchTool::FeedSample(field, data.Value()[s]);
            // Cleared so that a sample that yields no glyph is noticed and skipped, instead of
            // being given the glyph of the sample before. Drawings can thus be fewer than samples,
            // which is why they carry their sample index.
            field.castedGlyph = nullptr;
            field.Cast();
            if (!field.castedGlyph)
                continue;
            // Stays -1 when the writer's name does not start with a number, so such samples share
            // one writer.
            int writer = -1;
            const std::string& w = data.Value()[s].writer;
            std::from_chars(w.data(), w.data() + w.size(), writer);
            drawings.push_back({digits[s], writer, field.castedGlyph, static_cast<int>(s)});
        }
    }

    std::vector<bool> all(drawings.size(), true), judged(drawings.size(), true), unseen(drawings.size(), false);
    if (!holdout.empty())
        for (std::size_t d = 0; d < drawings.size(); ++d)
        {
            // With 1/2, writer 7 is held out and writer 8 is picked on. A writer of -1 gives
            // remainder -1, which no K equals, so it stays on the judged side.
            unseen[d] = drawings[d].writer % heldModulus == heldRemainder;
            judged[d] = !unseen[d];
        }

    // The pool: every family in the grid of styles and in its authored ones.
    const DigitCatalogue poolCatalogue = BuildDigitCatalogue(smallGrid ? StyleChooser(SmallGridAndAuthoredStyles) : StyleChooser(GridAndAuthoredStyles));
    const auto pool = BuildDigitGlyphSet(poolCatalogue, settings.Value().sampleDistance);
    if (!pool)
    {
        std::cerr << "digit-template-tuner: two shapes share a name, or a name is not a plain identifier\n";
        return 2;
    }
    std::vector<TuneCandidate> candidates;
    std::map<std::string, int> byName;
    // Shape k becomes candidate k, which byName relies on. Drawn candidates are appended after the
    // shapes, so they do not shift these indices, and equal costs go to the authored shape.
    for (std::size_t k = 0; k < poolCatalogue.Shapes().size(); ++k)
    {
        const DigitShape& shape = poolCatalogue.Shapes()[k];
        byName[shape.name] = static_cast<int>(k);
        candidates.push_back({shape.family, shape.style, shape.digit, (*pool)[static_cast<int>(k)]});
    }
    // Held-out writers lend no candidates, or the figures for unseen writers would rest on their
    // own drawings.
    if (drawnCandidates)
        for (std::size_t d = 0; d < drawings.size(); ++d)
            if (judged[d])
                candidates.push_back({"drawn", {}, drawings[d].digit, RoundedGlyph(*drawings[d].glyph), drawings[d].writer,
                                      drawings[d].sample});
    std::fprintf(stderr, "%zu drawings, %zu candidates; matching...\n", drawings.size(), candidates.size());
    // The one matching run of the tuner; what follows reads the table. drawings and candidates
    // must not be changed after this point, since the table refers to them by index.
    const CostTable table = CostTable::Build(drawings, candidates, methodNumber, settings.Value().alpha, options.threads);


    std::vector<int> set;
    if (start != "empty")
    {
        const DigitCatalogue from = BuildDigitCatalogue(start == "selected" ? StyleChooser(SelectedStyles) : StyleChooser(AuthoredStyles));
        // A start shape whose name is not in the pool is left out without a message.
        for (const DigitShape& shape : from.Shapes())
            if (auto it = byName.find(shape.name); it != byName.end())
                set.push_back(it->second);
    }
    TemplateTuner tuner(drawings, candidates, table, judged);
    // Figures reads the margin from this member while Select also gets it in the options, so the
    // two must agree.
    tuner.margin = options.margin;
    if (showDigit >= 0)
    {
        // For authoring: what the drawings the set misses look like, and what they met.
        const float at = options.threshold >= 0.0f ? options.threshold : settings.Value().threshold;
        const auto best = tuner.BestTemplates(set);
        for (std::size_t d = 0; d < drawings.size(); ++d)
        {
            if (drawings[d].digit != showDigit)
                continue;
            const int c = best[d].first;
            // An unmatched drawing has c = -1, which must not index candidates; it counts as
            // missed and prints "none".
            const bool right = c >= 0 && candidates[static_cast<std::size_t>(c)].digit == showDigit;
            // What remains is read as another digit at any cost, read correctly but above the
            // threshold, or not matched.
            if (right && best[d].second <= at)
                continue;
            std::printf("writer %d, %d strokes, best %s (%d) cost %.3f\n%s\n", drawings[d].writer, drawings[d].glyph->Length(),
                        c >= 0 ? (candidates[static_cast<std::size_t>(c)].family + "_" + candidates[static_cast<std::size_t>(c)].style.Tag()).c_str() : "none",
                        c >= 0 ? candidates[static_cast<std::size_t>(c)].digit : -1, static_cast<double>(best[d].second),
                        PreviewGlyph(*drawings[d].glyph, 16).c_str());
        }
        // Listing ends the run: no figures, no selection and no files.
        return 0;
    }
    const float judgeAt = options.threshold >= 0.0f ? options.threshold : -1.0f;
    PrintFigures("start, judged", tuner.Figures(set, judged, judgeAt, options.wrongLimit));
    if (!holdout.empty())
        PrintFigures("start, unseen writers", tuner.Figures(set, unseen, judgeAt, options.wrongLimit));
    if (!keep)
        set = tuner.Select(set, options, true);
    // Select returns a sorted set, but a start set kept with --keep is in catalogue order. Sorting
    // gives the written file the order of the pool.
    std::sort(set.begin(), set.end());

    std::printf("%zu templates\n", set.size());
    // Its threshold is reused below, so that held-out writers are measured with a value they had
    // no part in choosing.
    const TuneFigures picked = tuner.Figures(set, judged, judgeAt, options.wrongLimit);
    PrintFigures("picked, judged", picked);
    if (!holdout.empty())
    {
        PrintFigures("unseen writers at the judged threshold", tuner.Figures(set, unseen, picked.threshold, options.wrongLimit));
        // A threshold derived from the unseen drawings themselves. The distance to the figures
        // printed before shows how much the choice of threshold costs on new writers.
        PrintFigures("unseen writers at their own best threshold", tuner.Figures(set, unseen, -1.0f, options.wrongLimit));
    }
    PrintFigures("all writers at the judged threshold", tuner.Figures(set, all, picked.threshold, options.wrongLimit));
    // The templates behind the wrong readings at the judged threshold, commonest first.
    {
        const std::vector<bool>& which = holdout.empty() ? all : unseen;
        const auto best = tuner.BestTemplates(set);
        // The key names the digit meant, the template and the writer, so one template misreading
        // two writers gives two rows.
        std::map<std::string, int> wrongBy;
        for (std::size_t d = 0; d < drawings.size(); ++d)
        {
            const int c = best[d].first;
            if (!which[d] || c < 0 || best[d].second > picked.threshold || candidates[static_cast<std::size_t>(c)].digit == drawings[d].digit)
                continue;
            const TuneCandidate& t = candidates[static_cast<std::size_t>(c)];
            ++wrongBy[std::to_string(drawings[d].digit) + " read by " + t.family + "_" + t.style.Tag() + " (writer " +
                      std::to_string(drawings[d].writer) + ")"];
        }
        std::vector<std::pair<int, std::string>> ranked;
        for (const auto& [what, count] : wrongBy)
            ranked.push_back({count, what});
        // Sorting through reverse iterators puts the highest count first; equal counts are in
        // falling order of their text. The list ends after 25 rows.
        std::sort(ranked.rbegin(), ranked.rend());
        for (std::size_t k = 0; k < ranked.size() && k < 25; ++k)
            std::printf("wrong %3d: %s\n", ranked[k].first, ranked[k].second.c_str());
    }
    // The unseen writers' figures over a range of thresholds, to choose the shipped one.
    for (float t = 0.124f; t < 0.1561f; t += 0.002f)
    {
        // Thresholds from 0.124 to 0.156 in steps of 0.002 make 17 rows. The loop limit of 0.1561
        // lets the last step in despite float rounding.
        const TuneFigures f = tuner.Figures(set, holdout.empty() ? all : unseen, t, options.wrongLimit);
        std::printf("%s at %.3f: correct %.2f %%, wrong %.2f %%\n", holdout.empty() ? "all writers" : "unseen writers",
                    static_cast<double>(t), f.CorrectRate(), f.WrongRate());
    }

    if (!writePath.empty())
    {
        std::string text = "// The game's digit templates: one line per family and writing style (slant, width,\n"
                           "// waist), picked by digit-template-tuner. Regenerate the content after editing.\n";
        for (int c : set)
        {
            const TuneCandidate& t = candidates[static_cast<std::size_t>(c)];
            // Drawn candidates have no authored family and style to name, so they go to the
            // --write-drawn list and not into this file.
            if (t.writer >= 0)
                continue;
            // Slant 0.1, width 1 and waist 0.5 give the line {"name", 0.10f, 1.00f, 0.50f}, with
            // the family as name.
            text += "{\"" + t.family + "\", " + Number(t.style.slant) + ", " + Number(t.style.width) + ", " + Number(t.style.waist) + "},\n";
        }
        if (const Status written = Files::WriteAtomic(writePath, text, 0666); !written)
        {
            std::cerr << written.Error() << "\n";
            return 2;
        }
        std::fprintf(stderr, "wrote %s\n", writePath.c_str());
    }
    if (!writeDrawnPath.empty())
    {
        std::vector<DrawnTemplate> list;
        for (int c : set)
        {
            const TuneCandidate& t = candidates[static_cast<std::size_t>(c)];
            // Entries are the sample's index in the data file, its writer and the digit, so the
            // list fits that data file alone.
            if (t.writer >= 0)
                list.push_back({t.sample, t.writer, t.digit});
        }
        std::string error;
        if (!WriteDrawnList(writeDrawnPath, list, error))
        {
            std::cerr << error << "\n";
            return 2;
        }
        std::fprintf(stderr, "wrote %s\n", writeDrawnPath.c_str());
    }
    return 0;
}
