/*
 * Remembers the player's own digit drawings in a JSON file and mixes them into the shipped glyph
 * sets. The constructor loads the file; `Learn` and `Forget` change the templates in memory, then
 * refresh the combined sets still in use, then update the disk. A file that fails any check is
 * refused as a whole and moved aside, and learning starts from nothing.
 */
#include "exams/PersonalHandwriting.h"

#include <cmath>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/Stroke.h"

using namespace Scrivio::InkMatch;
using nlohmann::json;

namespace
{
// Written by `Save` and compared for equality on load: raising it without reading the older form
// makes existing stores count as damaged.
constexpr int kFormatVersion = 1;
/// Far above what the store writes (60 digits × strokes × about 80 points).
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr double kMaxCoordinate = 1000.0;

/// The templates of a parsed file, or an empty message and false on the first fault.
bool ReadTemplates(const json& root, PersonalTemplates& out, std::string& problem)
{
    // The object test comes first because `value` throws on other JSON types; a missing version
    // reads as 0 and is refused.
    if (!root.is_object() || root.value("version", 0) != kFormatVersion || !root.contains("templates") ||
        !root["templates"].is_array())
    {
        problem = "not a store of version " + std::to_string(kFormatVersion) + " templates";
        return false;
    }
    for (const json& entry : root["templates"])
    {
        if (!entry.is_object() || !entry.contains("digit") || !entry["digit"].is_number_integer() ||
            !entry.contains("strokes") || !entry["strokes"].is_array())
        {
            problem = "a template without a digit or strokes";
            return false;
        }
        StrokeArray strokes;
        for (const json& stroke : entry["strokes"])
        {
            if (!stroke.is_array())
            {
                problem = "a stroke that is not a list of points";
                return false;
            }
            // A coordinate beyond 1000 in either direction refuses the whole file, while exactly
            // 1000 still passes.
            std::vector<Vec2> points;
            for (const json& point : stroke)
            {
                // A cast drawing lies within a few units of the origin.
                if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number() ||
                    !(std::abs(point[0].get<double>()) <= kMaxCoordinate) ||
                    !(std::abs(point[1].get<double>()) <= kMaxCoordinate))
                {
                    problem = "a point that is not two numbers of a drawing";
                    return false;
                }
                points.push_back({static_cast<float>(point[0].get<double>()), static_cast<float>(point[1].get<double>())});
            }
            strokes.push_back(std::make_shared<Stroke>(std::move(points)));
        }
        // `Learn` has the last word on whether the strokes are a usable digit. Templates accepted
        // before a refusal stay in `out`, so the caller must drop it on failure.
        if (!out.Learn(std::make_shared<Glyph>(std::move(strokes)), entry["digit"].get<int>()))
        {
            problem = "a template that is no drawing of a digit";
            return false;
        }
    }
    return true;
}

std::filesystem::path AsideName(const std::filesystem::path& file)
{
    // Finds the first free name, so earlier damaged files are kept: "x.damaged", then
    // "x.damaged-1", "x.damaged-2". If the check itself fails, `exists` returns false and the
    // search stops there.
    std::filesystem::path aside = file.string() + ".damaged";
    std::error_code code;
    for (int n = 1; std::filesystem::exists(aside, code); ++n)
        aside = file.string() + ".damaged-" + std::to_string(n);
    return aside;
}
} // namespace

std::filesystem::path PersonalHandwriting::DefaultFile()
{
    return DataFolder::Path() / kFileName;
}

PersonalHandwriting& PersonalHandwriting::Shared()
{
    // Built on the first call, which is also when the default file is read.
    static PersonalHandwriting shared(DefaultFile());
    return shared;
}

PersonalHandwriting::PersonalHandwriting(std::filesystem::path storeFile) : file(std::move(storeFile))
{
    Load();
}

void PersonalHandwriting::Load()
{
    std::error_code code;
    // No file is the normal state before anything is learned, so it gives no warning.
    if (!std::filesystem::exists(file, code))
        return;
    std::string problem;
    // Filled apart from the member, which is replaced only once the whole file has passed.
    PersonalTemplates read;
    Expected<std::string> bytes = Files::ReadAll(file, kMaxFileBytes);
    if (!bytes)
        problem = bytes.Error();
    else
    {
        // The `false` turns off parse exceptions; broken text yields a discarded value instead.
        const json root = json::parse(bytes.Value(), nullptr, false);
        if (root.is_discarded())
            problem = "not JSON";
        else
            ReadTemplates(root, read, problem);
    }
    if (problem.empty())
    {
        templates = std::move(read);
        return;
    }
    const std::filesystem::path aside = AsideName(file);
    // Gets the file out of the way of the next `Save`, which writes to the same path. If the
    // rename fails, the warning says so and that save replaces the file.
    std::filesystem::rename(file, aside, code);
    Log::Warning(file.string() + ": " + problem + "; " +
                 (code ? "could not move it aside (" + code.message() + ")" : "moved aside to " + aside.string()) +
                 ", learning the handwriting again");
}

void PersonalHandwriting::Save() const
{
    json list = json::array();
    for (const GlyphPtr& glyph : templates.Templates())
    {
        json strokes = json::array();
        for (const StrokePtr& stroke : *glyph)
        {
            json points = json::array();
            for (const Vec2& p : *stroke)
                points.push_back({p.x, p.y});
            strokes.push_back(std::move(points));
        }
        // An unchecked cast: each glyph in the templates must really be a `GlyphNumberExtension`.
        const auto& number = static_cast<const GlyphNumberExtension&>(*glyph);
        list.push_back({{"digit", number.numberRepresentation}, {"strokes", std::move(strokes)}});
    }
    const json root = {{"version", kFormatVersion}, {"templates", std::move(list)}};
    std::error_code code;
    // A bare file name has no parent folder to create. The error code is not looked at, since a
    // missing folder makes the write below fail, and that is logged.
    if (!file.parent_path().empty())
        std::filesystem::create_directories(file.parent_path(), code);
    if (Status written = Files::WriteAtomic(file, root.dump()); !written)
        Log::Warning("the handwriting templates were not saved: " + written.Error());
}

std::shared_ptr<GlyphSet> PersonalHandwriting::CombinedSet(const std::shared_ptr<GlyphSet>& shipped)
{
    for (const Combined& entry : combinedSets)
    {
        if (entry.shipped == shipped)
        {
            // Callers with the same shipped set share one combined set for as long as somebody
            // holds it.
            if (std::shared_ptr<GlyphSet> held = entry.combined.lock())
                return held;
        }
    }
    // Entries hold their combined set weakly, so dead ones are dropped before a new one is added;
    // otherwise the list would grow with every rebuilt set.
    std::erase_if(combinedSets, [](const Combined& entry) { return entry.combined.expired(); });
    auto set = std::make_shared<GlyphSet>(templates.CombinedWith(shipped.get()), shipped ? shipped->name : "");
    combinedSets.push_back({shipped, set});
    return set;
}

void PersonalHandwriting::RefreshCombinedSets()
{
    for (const Combined& entry : combinedSets)
    {
        // Updates the held set in place, so its users get the change without asking for a new set.
        if (std::shared_ptr<GlyphSet> held = entry.combined.lock())
            templates.UpdateCombined(entry.shipped.get(), *held);
    }
}

bool PersonalHandwriting::Learn(const GlyphPtr& drawing, int digit)
{
    // A refused drawing leaves the combined sets and the file untouched.
    if (!templates.Learn(drawing, digit))
        return false;
    RefreshCombinedSets();
    Save();
    return true;
}

void PersonalHandwriting::Forget()
{
    templates.Forget();
    RefreshCombinedSets();
    std::error_code code;
    // Removing a file that does not exist sets no error, so forgetting twice gives no warning.
    std::filesystem::remove(file, code);
    if (code)
        Log::Warning(file.string() + ": could not remove the handwriting templates (" + code.message() + ")");
}
