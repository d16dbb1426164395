#pragma once
/// Turns the authored digit shapes into the game's templates and writes them as content:
/// the glyph file content/glyphs/digits.json and the set content/glyphsets/digits.json.

#include <filesystem>
#include <functional>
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
/// The templates made of recorded handwriting (DrawnTemplates.h), when the set has any.
inline constexpr const char* kDrawnGlyphFile = "glyphs/digits-drawn.json";
/// The digit fields' settings; the templates are resampled at their sampleDistance.
inline constexpr const char* kFieldSettingsFile = "recognition/digit-field.json";
/// Decimals kept per coordinate: 1e-4 of a glyph is far below any sample spacing and keeps
/// the files readable.
inline constexpr int kCoordinateDecimals = 4;

/// One number glyph per shape, in catalogue order: normalised (centred, larger side 1),
/// resampled at sampleDistance, coordinates rounded to kCoordinateDecimals.
std::shared_ptr<Scrivio::InkMatch::GlyphSet> BuildDigitGlyphSet(const DigitCatalogue& catalogue, float sampleDistance);

/// The glyph with every coordinate rounded to kCoordinateDecimals, as a template is written.
Scrivio::InkMatch::GlyphPtr RoundedGlyph(const Scrivio::InkMatch::Glyph& glyph);

/// The glyph file's text: {"glyphs": [...]}, one glyph per line.
std::string GlyphFileText(const Scrivio::InkMatch::GlyphSet& set);
/// The set file's text, naming the glyph file (and the drawn glyph file when `withDrawn`) and
/// every glyph in slot order.
std::string GlyphSetFileText(const Scrivio::InkMatch::GlyphSet& set, bool withDrawn = false);

/// The two files' texts for the content folder, as written by WriteDigitContent.
struct DigitContent
{
    std::string glyphFile;
    std::string glyphSetFile;
    std::string drawnGlyphFile; ///< empty when the set has no drawn templates
    int templates = 0;
};

/// Reads the sample distance from the field settings in contentDir and builds the texts of
/// the catalogue (the game's selection when none is given). Returns false with a one-line
/// message naming the file on failure.
/// `drawn` templates (DrawnTemplates.h) follow the catalogue's, in their order; without
/// `drawn`, those of the content folder's drawn glyph file are kept (none when it is absent),
/// so the authored part can be made again without the handwriting they were made from.
bool MakeDigitContent(const std::filesystem::path& contentDir, DigitContent& content, std::string& error,
                      const DigitCatalogue* catalogue = nullptr, const Scrivio::InkMatch::GlyphArray* drawn = nullptr);
/// MakeDigitContent, then writes the files (each replaced only once completely written; the
/// drawn glyph file removed when the set has no drawn templates).
bool WriteDigitContent(const std::filesystem::path& contentDir, DigitContent& content, std::string& error,
                       const DigitCatalogue* catalogue = nullptr, const Scrivio::InkMatch::GlyphArray* drawn = nullptr);

/// Calls `read` with every line of a list file but empty ones and // comments; false with a
/// message naming the file, the line and what was `expected` on the first line it refuses, or
/// when the file cannot be read.
bool ReadListFile(const std::filesystem::path& path, const char* expected, std::string& error,
                  const std::function<bool(const std::string& line)>& read);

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
