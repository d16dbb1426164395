/*
 * Rebuilds templates from recorded handwriting and chooses which drawings are worth keeping.
 * ReadData loads the samples with their digits and writers; DrawnGlyph then feeds one sample at a
 * time through a single GlyphDrawCore that StartField has prepared, and rounds the result.
 * BuildDrawnTemplates does this for a given list and ReadDataDrawings for the writers a callback
 * accepts. PickDrawings works on finished glyphs and returns indices into them. Lists of picks are
 * kept as text that is also valid C++ initialiser lines.
 */
#include "tools/digit-templates/DrawnTemplates.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>

#include "platform/storage/Files.h"
#include "recognition/core/GlyphDrawCore.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "tools/digit-templates/DigitTemplates.h"
#include "tools/inkmatch/Labels.h"
#include "tools/inkmatch/SampleFeeder.h"
#include "tools/inkmatch/Unipen.h"

namespace DigitTemplates
{

using namespace Scrivio::InkMatch;

bool ReadDrawnList(const std::filesystem::path& path, std::vector<DrawnTemplate>& list, std::string& error)
{
    return ReadListFile(path, "{sample, writer, digit},", error, [&](const std::string& line) {
        DrawnTemplate t;
        int end = 0;
        // The %n is not counted in sscanf's result and is stored only once the closing brace and
        // comma have matched. So {12, 3, 7} without its comma converts three numbers but leaves
        // end at 0, and is refused.
        if (std::sscanf(line.c_str(), " {%d, %d, %d},%n", &t.sample, &t.writer, &t.digit, &end) != 3 || end == 0 || t.sample < 0 ||
            t.digit < 0 || t.digit > 9)
            return false;
        list.push_back(t);
        return true;
    });
}

const std::vector<DrawnTemplate>& GameDrawnTemplates()
{
    // Built on the first call and shared afterwards. The included lines have the form
    // WriteDrawnList writes: its entries are brace initialisers with trailing commas, and its
    // heading lines are C++ comments.
    static const std::vector<DrawnTemplate> list = {
#include "tools/digit-templates/DrawnTemplates.inc"
    };
    return list;
}

bool WriteDrawnList(const std::filesystem::path& path, const std::vector<DrawnTemplate>& list, std::string& error)
{
    std::string text = "// Drawings of the handwriting data made templates of the game's set: {sample index in the\n"
                       "// file, writer, digit}, picked by digit-templates --pick-drawn. Regenerate the content after editing.\n";
    for (const DrawnTemplate& t : list)
        text += "{" + std::to_string(t.sample) + ", " + std::to_string(t.writer) + ", " + std::to_string(t.digit) + "},\n";
    const Status written = Files::WriteAtomic(path, text, 0666);
    if (!written)
        error = written.Error();
    return static_cast<bool>(written);
}

namespace
{

/// The data file's samples and their digits and writers.
struct Data
{
    // Holds a failure until ReadData has run. After that, one index addresses the same sample in
    // file, digits and writers.
    InkMatchTool::UnipenReadResult file = InkMatchTool::UnipenReadResult::Failure("not read");
    std::vector<int> digits;
    std::vector<int> writers;
};

bool ReadData(const std::string& dataPath, Data& data, std::string& error)
{
    data.file = InkMatchTool::ReadUnipenFile(dataPath);
    if (!data.file.HasValue())
    {
        error = data.file.Error();
        return false;
    }
    // DigitLabels returns a message on failure and nothing on success, so a value here means an
    // error.
    if (auto labels = InkMatchTool::DigitLabels(data.file.Value(), dataPath, data.digits))
    {
        error = *labels;
        return false;
    }
    for (const InkMatchTool::UnipenSample& sample : data.file.Value())
    {
        // from_chars leaves the value alone when the text does not begin with a number, so such a
        // writer stays -1. Every sample gets an entry, which keeps the indices aligned.
        int writer = -1;
        std::from_chars(sample.writer.data(), sample.writer.data() + sample.writer.size(), writer);
        data.writers.push_back(writer);
    }
    return true;
}

/// The sample as a field builds it, as a number glyph named after its place in the file.
GlyphPtr DrawnGlyph(GlyphDrawCore& field, const Data& data, const DrawnTemplate& t, const std::string& dataPath, std::string& error)
{
    // The index is not checked here; callers pass one that lies within the file.
    const auto index = static_cast<std::size_t>(t.sample);
    if (auto tooLarge = InkMatchTool::CheckSampleSize(data.file.Value()[index], dataPath))
    {
        error = *tooLarge;
        return nullptr;
    }
    field.ClearInput();
    InkMatchTool::FeedSample(field, data.file.Value()[index]);
    // The field is reused from sample to sample. Resetting the pointer before Cast keeps an
    // earlier sample's glyph from passing for this one's.
    field.castedGlyph = nullptr;
    field.Cast();
    if (!field.castedGlyph)
    {
        error = dataPath + ": sample " + std::to_string(t.sample) + " gives no drawing";
        return nullptr;
    }
    const GlyphPtr rounded = RoundedGlyph(*field.castedGlyph);
    const std::string name = "drawn_" + std::to_string(t.digit) + "_w" + std::to_string(t.writer) + "_s" + std::to_string(t.sample);
    return std::make_shared<GlyphNumberExtension>(rounded->strokes, name, t.digit);
}

void StartField(GlyphDrawCore& field, const DrawInputSettings& settings)
{
    settings.ApplyTo(field);
    // No target set is needed, because the field only builds glyphs here; comparing them is left
    // to PickDrawings.
    field.targetGlyphSet = nullptr;
    field.Start();
}

} // namespace

bool BuildDrawnTemplates(const DrawInputSettings& settings, const std::string& dataPath, const std::vector<DrawnTemplate>& list,
                         GlyphArray& out, std::string& error)
{
    Data data;
    if (!ReadData(dataPath, data, error))
        return false;
    GlyphDrawCore field;
    StartField(field, settings);
    for (const DrawnTemplate& t : list)
    {
        const auto index = static_cast<std::size_t>(t.sample);
        // The range test must come first, since it guards the two lookups after it. A negative
        // sample turns into a huge unsigned index and fails it too. Comparing writer and digit
        // catches a list made for a different data file.
        if (index >= data.file.Value().size() || data.writers[index] != t.writer || data.digits[index] != t.digit)
        {
            error = dataPath + ": no sample " + std::to_string(t.sample) + " of writer " + std::to_string(t.writer) + " and digit " +
                    std::to_string(t.digit) + " (another data file?)";
            return false;
        }
        GlyphPtr glyph = DrawnGlyph(field, data, t, dataPath, error);
        if (!glyph)
            return false;
        out.push_back(std::move(glyph));
    }
    return true;
}

bool ReadDataDrawings(const DrawInputSettings& settings, const std::string& dataPath, const std::function<bool(int writer)>& keep,
                      std::vector<DrawnTemplate>& list, GlyphArray& glyphs, std::string& error)
{
    Data data;
    if (!ReadData(dataPath, data, error))
        return false;
    GlyphDrawCore field;
    StartField(field, settings);
    for (std::size_t s = 0; s < data.file.Value().size(); ++s)
    {
        // Tested before the glyph is built, so a sample that gives no drawing causes no failure
        // when its writer is not wanted.
        if (!keep(data.writers[s]))
            continue;
        const DrawnTemplate t{static_cast<int>(s), data.writers[s], data.digits[s]};
        GlyphPtr glyph = DrawnGlyph(field, data, t, dataPath, error);
        if (!glyph)
            return false;
        // Both arrays grow only after the glyph exists, so entry i of one describes entry i of the
        // other.
        list.push_back(t);
        glyphs.push_back(std::move(glyph));
    }
    return true;
}

std::vector<std::size_t> PickDrawings(const GlyphArray& drawings, const std::vector<int>& writers, bool edit, int every,
                                      const GlyphSet* agreeWith)
{
    auto digitOf = [](const GlyphPtr& glyph) {
        const auto* number = dynamic_cast<const GlyphNumberExtension*>(glyph.get());
        return number ? number->numberRepresentation : -1;
    };
    // Per writer: every other writer's drawings.
    std::map<int, std::shared_ptr<GlyphArray>> others;
    // Leaving out the writer's own drawings keeps a drawing from matching itself or the same hand.
    // The pools are filled before any choice is made, so a dropped drawing still counts as a
    // neighbour and the order does not affect the edit.
    if (edit)
        for (int writer : writers)
            if (!others.count(writer))
            {
                auto array = std::make_shared<GlyphArray>();
                for (std::size_t d = 0; d < drawings.size(); ++d)
                    if (writers[d] != writer)
                        array->push_back(drawings[d]);
                others[writer] = std::move(array);
            }
    SqrDistanceMatchingMethod method(StrokeToStrokeMatchingMethod::defaultThreshold);
    const auto templates = agreeWith ? std::make_shared<GlyphArray>(agreeWith->begin(), agreeWith->end()) : nullptr;
    std::vector<std::size_t> chosen;
    int left = 0;
    for (std::size_t d = 0; d < drawings.size(); ++d)
    {
        if (edit)
        {
            GlyphMatchPtr closest;
            const GlyphArrayPtr& pool = others[writers[d]];
            const int at = method.MultiMatch(drawings[d], pool, closest);
            // The index refers to the pool, not to drawings. A negative one means no match was
            // found, and the drawing is dropped as well.
            if (at < 0 || digitOf((*pool)[static_cast<std::size_t>(at)]) != digitOf(drawings[d]))
                continue;
        }
        if (templates)
        {
            GlyphMatchPtr closest;
            const int at = method.MultiMatch(drawings[d], templates, closest);
            if (at < 0 || digitOf((*templates)[static_cast<std::size_t>(at)]) != digitOf(drawings[d]))
                continue;
        }
        // Counts the drawings that passed, not their positions, and needs every to be at least 1.
        // With every = 2 and drawing 2 dropped, 0, 1, 3, 4 and 5 pass, and 0, 3 and 5 are kept.
        if (left++ % every == 0)
            chosen.push_back(d);
    }
    return chosen;
}

} // namespace DigitTemplates
