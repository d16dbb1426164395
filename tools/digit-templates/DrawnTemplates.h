#pragma once
/// Templates made of recorded handwriting: drawings of a labelled data file that the tuner
/// picked (--drawn-candidates), listed by their place in the file, and rebuilt from it exactly
/// as a digit field builds a drawing. The data file is read at run time, never kept.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recognition/assets/DrawInputSettings.h"
#include "recognition/core/GlyphSet.h"

namespace DigitTemplates
{

/// One picked drawing: its index among the samples of the data file, its writer and digit
/// (both checked against the file when it is rebuilt).
struct DrawnTemplate
{
    int sample = 0;
    int writer = 0;
    int digit = 0;
};

/// The drawings of the game's set (DrawnTemplates.inc), of ../shared/data/pendigits-train.unipen.
const std::vector<DrawnTemplate>& GameDrawnTemplates();

/// Reads a list as WriteDrawnList writes it (one "{sample, writer, digit}," per line, // starts
/// a comment line). Returns false with a message naming the file and line.
bool ReadDrawnList(const std::filesystem::path& path, std::vector<DrawnTemplate>& list, std::string& error);

/// Writes the list in the form ReadDrawnList reads (replaced only once completely written).
bool WriteDrawnList(const std::filesystem::path& path, const std::vector<DrawnTemplate>& list, std::string& error);

/// The listed drawings of the data file as number glyphs named drawn_<digit>_w<writer>_s<sample>,
/// built as a field with `settings` builds them, coordinates rounded as every template's are.
/// Returns false with a one-line message when the file cannot be read or does not hold a
/// listed sample with its writer and digit.
bool BuildDrawnTemplates(const Scrivio::InkMatch::DrawInputSettings& settings, const std::string& dataPath,
                         const std::vector<DrawnTemplate>& list, Scrivio::InkMatch::GlyphArray& out, std::string& error);

/// Every drawing of the data file whose writer `keep` accepts, in file order, as a field with
/// `settings` builds it (coordinates rounded): `list` names them, `glyphs` holds them, named as
/// BuildDrawnTemplates names them. Returns false with a one-line message on a file it cannot use.
bool ReadDataDrawings(const Scrivio::InkMatch::DrawInputSettings& settings, const std::string& dataPath,
                      const std::function<bool(int writer)>& keep, std::vector<DrawnTemplate>& list,
                      Scrivio::InkMatch::GlyphArray& glyphs, std::string& error);

/// The drawings to keep as templates, in order: with `edit`, a drawing whose closest drawing by
/// another writer (squared distance) is of another digit is dropped (a shape another number is
/// written in would read that number's drawings wrong); with `agreeWith`, one whose closest
/// template of that set is of another digit; of those left, every `every`-th is kept.
/// `writers` gives each drawing's writer.
std::vector<std::size_t> PickDrawings(const Scrivio::InkMatch::GlyphArray& drawings, const std::vector<int>& writers, bool edit,
                                      int every, const Scrivio::InkMatch::GlyphSet* agreeWith = nullptr);

} // namespace DigitTemplates
