/*
 * Turns digit shapes into recognition templates and renders them as JSON content. MakeDigitContent
 * takes the sample distance from the field settings, lets BuildDigitGlyphSet normalise, resample
 * and round the shapes, puts the handwritten templates after them and renders the texts.
 * WriteDigitContent calls it first and touches the disk only when it succeeds. The functions that
 * return bool report failure as false, with a message in the caller's string. The rest read a
 * style selection into a catalogue, locate the content folder and draw a glyph as text.
 */
#include "tools/digit-templates/DigitTemplates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <system_error>

#include "platform/storage/Files.h"
#include "recognition/assets/DrawInputSettings.h"
#include "recognition/assets/GlyphAssets.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphNumberExtension.h"

namespace DigitTemplates
{

using namespace Scrivio::InkMatch;

namespace
{

float RoundCoordinate(float v)
{
    // With four decimals the scale is 10000: 0.12346 becomes 1234.6, rounds to 1235 and gives
    // 0.1235. A value such as -0.00003 rounds to negative zero, which compares equal to 0.
    const float scale = std::pow(10.0f, static_cast<float>(kCoordinateDecimals));
    const float r = std::round(v * scale) / scale;
    return r == 0.0f ? 0.0f : r; // no "-0"
}

void AppendFloat(std::string& out, float v)
{
    char buffer[32];
    // std::to_chars gives the shortest text that reads back as the same float and ignores the
    // locale, so the decimal separator is a point, as JSON needs.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    out.append(buffer, result.ptr);
}

std::string Quoted(const std::string& text)
{
    // Template names are plain identifiers (checked when the set is built).
    return "\"" + text + "\"";
}

// Accepts lower-case ASCII letters, digits and underscores. Quoted escapes nothing and relies on
// this: a quote or backslash in a name would break the JSON.
bool IsIdentifier(const std::string& name)
{
    if (name.empty())
        return false;
    for (char ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return false;
    return true;
}

/// Writes text to path with the atomic writer, so a failed write leaves the old file.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const Status written = Files::WriteAtomic(path, text, 0666);
    if (!written)
        error = written.Error();
    return static_cast<bool>(written);
}

} // namespace

GlyphPtr RoundedGlyph(const Glyph& glyph)
{
    StrokeArray strokes;
    for (const StrokePtr& stroke : glyph.strokes)
    {
        std::vector<Vec2> points(stroke->points);
        for (Vec2& p : points)
            p = {RoundCoordinate(p.x), RoundCoordinate(p.y)};
        strokes.push_back(std::make_shared<Stroke>(std::move(points)));
    }
    return std::make_shared<Glyph>(std::move(strokes), glyph.name);
}

std::shared_ptr<GlyphSet> BuildDigitGlyphSet(const DigitCatalogue& catalogue, float sampleDistance)
{
    GlyphArray slots;
    std::set<std::string> names;
    for (const DigitShape& shape : catalogue.Shapes())
    {
        // The insert doubles as the duplicate test: second is false when the name is already
        // taken.
        if (!IsIdentifier(shape.name) || !names.insert(shape.name).second)
            return nullptr; // an authoring fault: every template needs its own plain name
        StrokeArray strokes;
        for (const Polyline& line : shape.strokes)
            strokes.push_back(std::make_shared<Stroke>(line));
        GlyphPtr normalised = Glyph::CreateGlyph(strokes, sampleDistance);
        // Rounding follows CreateGlyph, because normalising and resampling compute new coordinates
        // and would undo an earlier rounding.
        for (const StrokePtr& stroke : normalised->strokes)
            for (Vec2& p : stroke->points)
                p = {RoundCoordinate(p.x), RoundCoordinate(p.y)};
        slots.push_back(std::make_shared<GlyphNumberExtension>(normalised->strokes, shape.name, shape.digit));
    }
    return std::make_shared<GlyphSet>(std::move(slots), "digits");
}

std::string GlyphFileText(const GlyphSet& set)
{
    std::string out = "{\"glyphs\": [\n";
    for (int k = 0; k < set.Length(); ++k)
    {
        const auto* glyph = dynamic_cast<const GlyphNumberExtension*>(set[k].get());
        if (!glyph)
            continue;
        out += "{\"name\": " + Quoted(glyph->name) + ", \"kind\": \"number\", \"numberRepresentation\": " +
               std::to_string(glyph->numberRepresentation) + ", \"strokes\": [";
        for (int s = 0; s < glyph->Length(); ++s)
        {
            // The separator precedes each element but the first: a stroke from (0, 0.5) to (0.1,
            // -0.5) becomes [[0, 0.5], [0.1, -0.5]].
            out += s == 0 ? "[" : ", [";
            const Stroke& stroke = *(*glyph)[s];
            for (int i = 0; i < stroke.Length(); ++i)
            {
                out += i == 0 ? "[" : ", [";
                AppendFloat(out, stroke[i].x);
                out += ", ";
                AppendFloat(out, stroke[i].y);
                out += "]";
            }
            out += "]";
        }
        out += k + 1 < set.Length() ? "]},\n" : "]}\n";
    }
    out += "]}\n";
    return out;
}

std::string GlyphSetFileText(const GlyphSet& set, bool withDrawn)
{
    // The set file lies in glyphsets/, so paths relative to the content folder need a leading ../,
    // as in ../glyphs/digits.json.
    std::string out = "{\"name\": " + Quoted(set.name) + ",\n \"glyphFiles\": [\"../" + std::string(kGlyphFile) +
                      (withDrawn ? "\", \"../" + std::string(kDrawnGlyphFile) : std::string()) + "\"],\n \"glyphs\": [\n";
    for (int k = 0; k < set.Length(); ++k)
        out += "  " + Quoted(set[k]->name) + (k + 1 < set.Length() ? ",\n" : "\n");
    out += " ]}\n";
    return out;
}

bool MakeDigitContent(const std::filesystem::path& contentDir, DigitContent& content, std::string& error,
                      const DigitCatalogue* catalogue, const GlyphArray* drawn)
{
    auto settings = LoadDrawInputSettings(contentDir / kFieldSettingsFile);
    if (!settings)
    {
        error = settings.Error();
        return false;
    }
    auto set = BuildDigitGlyphSet(catalogue ? *catalogue : BuildDigitCatalogue(), settings.Value().sampleDistance);
    if (!set)
    {
        error = "digit-templates: two shapes share a name, or a name is not a plain identifier";
        return false;
    }
    GlyphArray kept;
    // A null drawn keeps what the content folder already has, while an empty array means no drawn
    // templates, which makes WriteDigitContent remove their file.
    if (!drawn)
    {
        const std::filesystem::path drawnPath = contentDir / kDrawnGlyphFile;
        if (std::filesystem::exists(drawnPath))
        {
            auto glyphs = LoadGlyphs(drawnPath);
            if (!glyphs)
            {
                error = glyphs.Error();
                return false;
            }
            kept = std::move(glyphs.Value());
        }
        drawn = &kept;
    }
    // Rendered before the drawn templates join the set, so they stay out of this file.
    // drawnGlyphFile is cleared because content may be reused and an empty text means there are
    // none.
    content.glyphFile = GlyphFileText(*set);
    content.drawnGlyphFile.clear();
    if (!drawn->empty())
    {
        content.drawnGlyphFile = GlyphFileText(GlyphSet(*drawn, set->name));
        GlyphArray slots(set->begin(), set->end());
        slots.insert(slots.end(), drawn->begin(), drawn->end());
        set = std::make_shared<GlyphSet>(std::move(slots), set->name);
    }
    content.glyphSetFile = GlyphSetFileText(*set, !drawn->empty());
    content.templates = set->Length();
    return true;
}

bool WriteDigitContent(const std::filesystem::path& contentDir, DigitContent& content, std::string& error,
                       const DigitCatalogue* catalogue, const GlyphArray* drawn)
{
    if (!MakeDigitContent(contentDir, content, error, catalogue, drawn) || !WriteFile(contentDir / kGlyphFile, content.glyphFile, error))
        return false;
    if (content.drawnGlyphFile.empty())
    {
        // A drawn file left behind would be loaded again by the next MakeDigitContent call that
        // passes no drawn array.
        std::error_code ec;
        std::filesystem::remove(contentDir / kDrawnGlyphFile, ec);
    }
    else if (!WriteFile(contentDir / kDrawnGlyphFile, content.drawnGlyphFile, error))
        return false;
    // Comes last, so the set is replaced only after the glyph files it names are written.
    return WriteFile(contentDir / kGlyphSetFile, content.glyphSetFile, error);
}

bool ReadListFile(const std::filesystem::path& path, const char* expected, std::string& error,
                  const std::function<bool(const std::string& line)>& read)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        // rfind from position 0 tests only the line's start, so an indented comment still goes to
        // read.
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        if (!read(line))
        {
            error = path.string() + ": line " + std::to_string(number) + ": expected " + expected;
            return false;
        }
    }
    return true;
}

bool ReadSelectionFile(const std::filesystem::path& path, std::vector<std::pair<std::string, WritingStyle>>& selection,
                       std::string& error)
{
    return ReadListFile(path, "{\"family\", slant, width, waist},", error, [&](const std::string& line) {
        char family[128] = {};
        float slant = 0, width = 0, waist = 0;
        // The limit of 127 leaves room for the terminating null, and the bracket set needs at
        // least one character, so an empty family is refused. A line that lacks waist converts
        // three fields, not four.
        if (std::sscanf(line.c_str(), " {\"%127[^\"]\", %ff, %ff, %ff},", family, &slant, &width, &waist) != 4)
            return false;
        selection.push_back({family, {slant, width, waist}});
        return true;
    });
}

DigitCatalogue CatalogueOfSelection(const std::vector<std::pair<std::string, WritingStyle>>& selection)
{
    // The callback ignores the styles offered for a family and returns those selected under its
    // name, in selection order. Two entries give two styles; a family without an entry gets an
    // empty list.
    return BuildDigitCatalogue([&](const std::string& name, const std::vector<WritingStyle>&) {
        std::vector<WritingStyle> styles;
        for (const auto& [selected, style] : selection)
            if (selected == name)
                styles.push_back(style);
        return styles;
    });
}

std::filesystem::path ContentFolderBesideExecutable()
{
    std::error_code ec;
    // On Linux this link names the running program's file, so the result does not depend on the
    // working directory, unlike the fallback.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("content") : exe.parent_path() / "content";
}

std::string PreviewGlyph(const Glyph& glyph, int side)
{
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '.'));
    for (int s = 0; s < glyph.Length(); ++s)
    {
        const Stroke& stroke = *glyph[s];
        for (int i = 0; i < stroke.Length(); ++i)
        {
            // The normalised frame spans [-0.5, 0.5]; y grows upward, rows downward.
            const int col = std::clamp(static_cast<int>((stroke[i].x + 0.5f) * static_cast<float>(side - 1) + 0.5f), 0, side - 1);
            // With side 24, y = 0.5 lands in row 0 and y = 0 in row 12. The last 0.5 rounds to the
            // nearest cell, and clamping moves points outside the frame to the border.
            const int row = std::clamp(static_cast<int>((0.5f - stroke[i].y) * static_cast<float>(side - 1) + 0.5f), 0, side - 1);
            char& cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            // A stroke's first point overwrites the cell, while later points fill only empty ones
            // and so never hide a start. Stroke 0 shows as A and 1, stroke 1 as B and 2.
            cell = i == 0 ? static_cast<char>('A' + s) : (cell == '.' ? static_cast<char>('1' + s) : cell);
        }
    }
    std::string out;
    for (const std::string& row : rows)
        out += row + "\n";
    return out;
}

} // namespace DigitTemplates
