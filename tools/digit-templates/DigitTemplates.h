#pragma once
/// Turns the authored digit shapes into the game's templates and writes them as content:
/// the glyph file content/glyphs/digits.json and the set content/glyphsets/digits.json.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "recognition/core/GlyphSet.h"
#include "tools/digit-templates/DigitCatalogue.h"

namespace DigitTemplates
{

/// Where the files go, relative to the content folder.
inline constexpr const char* kGlyphFile = "glyphs/digits.json";
inline constexpr const char* kGlyphSetFile = "glyphsets/digits.json";
/// The digit fields' settings; the templates are resampled at their sampleDistance.
inline constexpr const char* kFieldSettingsFile = "recognition/digit-field.json";
/// Decimals kept per coordinate: 1e-4 of a glyph is far below any sample spacing and keeps
/// the files readable.
inline constexpr int kCoordinateDecimals = 4;

/// One number glyph per shape, in catalogue order: normalised (centred, larger side 1),
/// resampled at sampleDistance, coordinates rounded to kCoordinateDecimals.
std::shared_ptr<Scrivio::InkMatch::GlyphSet> BuildDigitGlyphSet(const DigitCatalogue& catalogue, float sampleDistance);

/// The glyph file's text: {"glyphs": [...]}, one glyph per line.
std::string GlyphFileText(const Scrivio::InkMatch::GlyphSet& set);
/// The set file's text, naming the glyph file and every glyph in slot order.
std::string GlyphSetFileText(const Scrivio::InkMatch::GlyphSet& set);

/// The two files' texts for the content folder, as written by WriteDigitContent.
struct DigitContent
{
    std::string glyphFile;
    std::string glyphSetFile;
    int templates = 0;
};

/// Reads the sample distance from the field settings in contentDir and builds the texts of
/// the catalogue (the game's selection when none is given). Returns false with a one-line
/// message naming the file on failure.
bool MakeDigitContent(const std::filesystem::path& contentDir, DigitContent& content, std::string& error,
                      const DigitCatalogue* catalogue = nullptr);
/// MakeDigitContent, then writes both files (each replaced only once completely written).
bool WriteDigitContent(const std::filesystem::path& contentDir, DigitContent& content, std::string& error,
                       const DigitCatalogue* catalogue = nullptr);

/// Reads a selection file as digit-template-tuner --write writes it (one line per family and
/// style: {"family", slant, width, waist},); comment lines start with //. Returns false with
/// a message naming the file and line on a line it cannot read.
bool ReadSelectionFile(const std::filesystem::path& path, std::vector<std::pair<std::string, WritingStyle>>& selection,
                       std::string& error);
/// Every family drawn in the styles the selection gives it.
DigitCatalogue CatalogueOfSelection(const std::vector<std::pair<std::string, WritingStyle>>& selection);

/// The content folder beside the running executable (the build links it to the repository's
/// content/), or "content" when the executable's path cannot be read.
std::filesystem::path ContentFolderBesideExecutable();

/// A text picture of a glyph on a square grid of side cells, for reviewing shapes.
std::string PreviewGlyph(const Scrivio::InkMatch::Glyph& glyph, int side = 24);

} // namespace DigitTemplates
